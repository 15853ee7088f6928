// "Photos.kml", KML 2.2 for Google Earth and other globes: a placemark per
// photograph with its texts and the photo itself, and the path when asked.
#pragma once

#include <filesystem>
#include <string>

#include "writer_frame.h"

namespace rideridu {

inline constexpr const char* kKmlFileName = "Photos.kml";

// The document (named `title`, any bytes), one placemark per record with a
// time stamp when the moment is known in UTC (GpxTime), and with `show_path`
// a line joining the placemarks in written order.
class KmlWriter : public RecordWriter {
 public:
  KmlWriter(std::string title, bool show_path)
      : title_(std::move(title)), show_path_(show_path) {}
  std::string Head() override;
  std::string Record(const MarkerRecord& record) override;
  std::string Tail() override;

 private:
  std::string title_;
  bool show_path_;
  std::string path_coordinates_;
};

// Writes `file` atomically; no file without a marker. Throws FileError when
// the file cannot be written.
OutputResult WriteKmlFile(const PhotoSet& photos,
                          const std::filesystem::path& file,
                          const OutputOptions& options = {},
                          const SweepControl& control = {});

}  // namespace rideridu

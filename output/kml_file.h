// "Photos.kml", KML 2.2 for Google Earth and other globes: a placemark per
// photograph with its texts and the photo itself, the path when asked, and
// the track the photographs were taken along when one is given.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "geotag/track_point.h"

#include "writer_frame.h"

namespace rideridu {

inline constexpr const char* kKmlFileName = "Photos.kml";

// The document (named `title`, any bytes), one placemark per record with a
// time stamp when the moment is known in UTC (GpxTime), and with `show_path`
// a line joining the placemarks in written order. A track is one more
// placemark, "Track", with a line for each of its drawn lines
// (output/track_lines.h).
class KmlWriter : public RecordWriter {
 public:
  KmlWriter(std::string title, bool show_path,
            std::shared_ptr<const TrackPoints> track = {})
      : title_(std::move(title)),
        show_path_(show_path),
        track_(std::move(track)) {}
  std::string Head() override;
  std::string Record(const MarkerRecord& record) override;
  std::string Tail() override;
  void WriteTail(const std::function<void(std::string_view)>& write) override;

 private:
  // The line joining the placemarks, when asked; "" otherwise.
  std::string PathPlacemark() const;

  std::string title_;
  bool show_path_;
  std::shared_ptr<const TrackPoints> track_;
  std::string path_coordinates_;
};

// Writes `file` atomically; no file without a marker. Throws FileError when
// the file cannot be written.
OutputResult WriteKmlFile(const PhotoSet& photos,
                          const std::filesystem::path& file,
                          const OutputOptions& options = {},
                          const SweepControl& control = {});

}  // namespace rideridu

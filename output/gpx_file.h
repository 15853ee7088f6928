// The GPX 1.1 waypoint file "Data.gpx": one waypoint per photograph that
// carries a position, for GPS and mapping software, and the track the
// photographs were taken along when one is given.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "geotag/track_point.h"

#include "writer_frame.h"

namespace rideridu {

inline constexpr const char* kGpxFileName = "Data.gpx";

// The document around the waypoints and one waypoint, in whole lines ending
// in "\r\n"; every text is UTF-8 and XML-escaped. A track follows the
// waypoints as one trk with a trkseg for each line (output/track_lines.h),
// every point kept.
class GpxWriter : public RecordWriter {
 public:
  explicit GpxWriter(std::shared_ptr<const TrackPoints> track = {})
      : track_(std::move(track)) {}
  std::string Head() override;
  std::string Record(const MarkerRecord& record) override;
  std::string Tail() override;
  void WriteTail(const std::function<void(std::string_view)>& write) override;

 private:
  std::shared_ptr<const TrackPoints> track_;
};

// Writes `file` ("Data.gpx" in the photo folder by default) atomically; with
// no waypoint nothing is written (FinishOutput). The message is empty when the
// file was written and nothing was skipped. Throws FileError when the file
// cannot be written; an earlier file stays as it was.
OutputResult WriteGpxFile(const PhotoSet& photos,
                          const std::filesystem::path& file,
                          const OutputOptions& options = {},
                          const SweepControl& control = {});

}  // namespace rideridu

// The GPX 1.1 waypoint file "Data.gpx": one waypoint per photograph that
// carries a position, for GPS and mapping software.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "writer_frame.h"

namespace rideridu {

inline constexpr const char* kGpxFileName = "Data.gpx";

// The document around the waypoints and one waypoint, in whole lines ending
// in "\r\n"; every text is UTF-8 and XML-escaped.
class GpxWriter : public RecordWriter {
 public:
  std::string Head() override;
  std::string Record(const MarkerRecord& record) override;
  std::string Tail() override;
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

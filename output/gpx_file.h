// The GPX 1.1 waypoint file "Data.gpx": one waypoint per photograph that
// carries a position, for GPS and mapping software.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "exif/photo_position.h"
#include "exif/photo_reader.h"
#include "marker_sweep.h"
#include "output_result.h"

namespace rideridu {

inline constexpr const char* kGpxFileName = "Data.gpx";

// "2009-07-14T16:32:08+02:00" from the creation date-time "2009:07:14 16:32:08"
// and the offset "+02:00" (no zone when the offset is empty or malformed);
// nothing when the date-time is not a well-formed one.
std::optional<std::string> GpxTime(const std::string& datetime,
                                   const std::string& offset);

// The document around the waypoints, and one waypoint, in whole lines ending
// in "\r\n"; every text is UTF-8 and XML-escaped.
std::string GpxHead();
std::string GpxWaypoint(const std::string& name, const PhotoPosition& position);
std::string GpxTail();

// Writes "Data.gpx" in `folder` atomically; with no waypoint nothing is written
// (FinishOutput). The message is empty when the file was written and nothing
// was skipped. Throws
// FileError when the file cannot be written; an earlier file stays as it was.
OutputResult WriteGpxFile(const std::filesystem::path& folder,
                          const std::vector<std::string>& file_names,
                          PhotoReader& reader, PhotoPosition& position,
                          const SweepProgress& progress = {});

}  // namespace rideridu

// What the Google and Bing page writers share: the page written around the
// sweep into a temporary file, the result message, and the bare number check.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "exif/photo_position.h"
#include "exif/photo_reader.h"
#include "marker_sweep.h"
#include "output_result.h"

namespace rideridu {

using MarkerLineFn = std::function<std::string(
    int index, const std::string& name, const PhotoPosition& position)>;

// Writes head, one line per marker and tail to folder/file_name. With no marker
// nothing is written ("  No GPS data present\nCannot create <map_name> Map")
// and an earlier page stays as it was (FinishOutput).
OutputResult WriteMapPage(const std::filesystem::path& folder,
                          const std::string& file_name,
                          const std::vector<std::string>& file_names,
                          const std::string& head,
                          const MarkerLineFn& marker_line,
                          const std::string& tail, std::string_view map_name,
                          PhotoReader& reader, PhotoPosition& position,
                          const SweepProgress& progress);

// Appends one page line with its carriage return and line feed.
void AddLine(std::string& out, std::string_view line);
// The marker loop's line that adds the great-circle distance to the previous
// marker, and the haversine function it calls (radius 6371.071 km, whole
// metres): the same lines in the Google and the Bing page.
void AddRunningDistanceLine(std::string& out);
void AddHaversineFunction(std::string& out);

}  // namespace rideridu

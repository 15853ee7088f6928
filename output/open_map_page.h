// The Open map: one page, "OpenMap.htm" in the photographs' folder, that needs
// no key. Leaflet and the marker icons are inside the page; only the
// background tiles come from the network, and without them the markers, the
// photos in their popups and the path still work.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "exif/photo_position.h"
#include "exif/photo_reader.h"
#include "map_page_options.h"
#include "marker_sweep.h"
#include "output_result.h"

namespace rideridu {

inline constexpr const char* kOpenMapFileName = "OpenMap.htm";

// Above this many markers the page groups them into clusters.
inline constexpr int kOpenMapClusterAbove = 300;

// Empty when `url` is a tile template the page can use: http:// or https://,
// a host, {z}, {x} and {y}, no other placeholder than {s} and {r}, and only
// printable ASCII without spaces, quotes, backslashes or angle brackets.
// Otherwise the reason, for the user.
std::string TileTemplateProblem(std::string_view url);

// The creation date-time "2024:05:06 07:08:09" as the page shows and sorts it,
// "2024-05-06 07:08:09"; a text that is not a valid date-time stays as it is.
std::string OpenMapDateTime(const std::string& datetime);

// The pieces of the page in whole lines ending in "\r\n"; a marker's row
// starts with a comma after the first (`index` from 0). `title` is the
// photographs' folder name (any bytes; escaped here). The head throws
// std::invalid_argument when options.tile_url is not a usable template.
std::string OpenPageHead(const MapPageOptions& options,
                         const std::string& title);
std::string OpenMarkerLine(int index, const std::string& name,
                           const std::string& file_name,
                           const PhotoPosition& position);
std::string OpenPageTail(const MapPageOptions& options);

// Writes OpenMap.htm for `file_names` in `folder` the way the other pages are
// written (atomically, no page without a marker, unreadable photographs
// skipped and named in the message). Throws FileError when the page cannot be
// written, std::invalid_argument for a bad tile template.
OutputResult OpenMapSelect(const std::filesystem::path& folder,
                           const std::vector<std::string>& file_names,
                           const MapPageOptions& options, PhotoReader& reader,
                           PhotoPosition& position,
                           const SweepProgress& progress = {});

}  // namespace rideridu

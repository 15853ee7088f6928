// The Open map: one page, "OpenMap.htm" in the photographs' folder, that needs
// no key, with a folder "OpenMap_files" of thumbnails beside it (or inside the
// page). Leaflet and Supercluster are inside the page; only the background
// tiles come from the network, and without them the markers, the photos, the
// gallery and the path still work.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exif/photo_position.h"
#include "exif/photo_reader.h"
#include "map_page_options.h"
#include "marker_sweep.h"
#include "output_result.h"
#include "thumbnails.h"

namespace rideridu {

inline constexpr const char* kOpenMapFileName = "OpenMap.htm";

// Above this size a page with its thumbnails inside gets a warning.
inline constexpr uint64_t kOpenMapLargePageBytes = 50'000'000;

// Empty when `url` is a tile template the page can use: http:// or https://,
// a host, {z}, {x} and {y}, no other placeholder than {s} and {r}, and only
// printable ASCII without spaces, quotes, backslashes or angle brackets.
// Otherwise the reason, for the user.
std::string TileTemplateProblem(std::string_view url);

// The creation date-time "2024:05:06 07:08:09" as the page shows and sorts it,
// "2024-05-06 07:08:09"; a text that is not a valid date-time stays as it is.
std::string OpenMapDateTime(const std::string& datetime);

// One photograph on the page.
struct OpenMapPhoto {
  int64_t latitude_microdegrees = 0;
  int64_t longitude_microdegrees = 0;
  std::optional<int64_t> altitude_centimetres;
  std::string datetime;       // "2024:05:06 07:08:09", or empty
  std::string camera;         // any bytes
  std::string relative_path;  // from the page's folder, '/' between parts
  std::string thumbnail;      // its name in OpenMap_files, without ".jpg"
  // The thumbnail's JPEG bytes, for a page that carries its thumbnails.
  std::string thumbnail_jpeg;
  // Where the photograph's own thumbnail lies in its file, if it has one.
  std::optional<ThumbnailBytes> embedded_thumbnail;
};

// Writes the page for `photos` (in the order shown) in pieces to `write`.
// `title` is the photographs' folder name (any bytes; escaped here). Throws
// std::invalid_argument when options.tile_url is not a usable template.
void WriteOpenMapPage(const MapPageOptions& options, const std::string& title,
                      const std::vector<OpenMapPhoto>& photos,
                      const std::function<void(std::string_view)>& write);

// Writes OpenMap.htm and its thumbnails for `file_names` in `folder` the way
// the other pages are written (atomically, no page without a marker,
// unreadable photographs skipped and named in the message). Photographs
// outside options.dates are left out; with options.order_by_time the
// photographs with a date-time come first, oldest first. Throws FileError when
// the page or a thumbnail cannot be written, std::invalid_argument for a bad
// tile template.
OutputResult OpenMapSelect(const std::filesystem::path& folder,
                           const std::vector<std::string>& file_names,
                           const MapPageOptions& options, PhotoReader& reader,
                           PhotoPosition& position,
                           const SweepProgress& progress = {});

}  // namespace rideridu

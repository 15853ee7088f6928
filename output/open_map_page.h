// The Open map: one page, "OpenMap.htm" by default, that needs
// no key. Leaflet and the marker icons are inside the page; only the
// background tiles come from the network, and without them the markers, the
// photos in their popups and the path still work.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "map_page_options.h"
#include "writer_frame.h"

namespace rideridu {

inline constexpr const char* kOpenMapFileName = "OpenMap.htm";

// Above this many markers the page groups them into clusters.
inline constexpr int kOpenMapClusterAbove = 300;

// Empty when `url` is a tile template the page can use: http:// or https://,
// a host, {z}, {x} and {y}, no other placeholder than {s} and {r}, and only
// printable ASCII without spaces, quotes, backslashes or angle brackets.
// Otherwise the reason, for the user.
std::string TileTemplateProblem(std::string_view url);

// The date-time as the page shows and sorts it, "2024-05-06 07:08:09"; a
// text that is not a valid date-time stays as it is.
std::string OpenMapDateTime(const MarkerRecord& record);

// The page: Leaflet and its style sheets, the icon, one JSON row per marker
// (a comma before each after the first), and the script that draws them, in
// whole lines ending in "\r\n". `title` is the photographs' folder name (any
// bytes; escaped here). The constructor throws std::invalid_argument when
// options.tile_url is not a usable template.
class OpenMapWriter : public RecordWriter {
 public:
  OpenMapWriter(const MapPageOptions& options, bool order_by_time,
                std::string title);
  std::string Head() override;
  std::string Record(const MarkerRecord& record) override;
  std::string Tail() override;

 private:
  MapPageOptions options_;
  bool order_by_time_;
  std::string title_;
  std::string tiles_;
};

// Writes the page to `page` the way the other pages are written (atomically,
// no page without a marker, unreadable photographs skipped and named in the
// message). Throws FileError when the page cannot be written,
// std::invalid_argument for a bad tile template.
OutputResult OpenMapSelect(const PhotoSet& photos,
                           const std::filesystem::path& page,
                           const MapPageOptions& options,
                           const FrameOptions& frame = {},
                           const SweepControl& control = {});

}  // namespace rideridu

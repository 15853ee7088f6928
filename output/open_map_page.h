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

#include "map_page_options.h"
#include "thumbnails.h"
#include "writer_frame.h"

namespace rideridu {

inline constexpr const char* kOpenMapFileName = "OpenMap.htm";

// Above this size a page with its thumbnails inside gets a warning.
inline constexpr uint64_t kOpenMapLargePageBytes = 50'000'000;

// Empty when `url` is a tile template the page can use: http:// or https://,
// a host, {z}, {x} and {y}, no other placeholder than {s} and {r}, and only
// printable ASCII without spaces, quotes, backslashes or angle brackets.
// Otherwise the reason, for the user.
std::string TileTemplateProblem(std::string_view url);

// The date-time as the page shows and sorts it, "2024-05-06 07:08:09"; a
// text that is not a valid date-time stays as it is.
std::string OpenMapDateTime(const MarkerRecord& record);

// One photograph on the page.
struct OpenMapPhoto {
  int64_t latitude_microdegrees = 0;
  int64_t longitude_microdegrees = 0;
  std::optional<int64_t> altitude_centimetres;
  std::optional<DateTime> taken;  // none: no valid date-time
  std::string camera;             // any bytes
  std::string name;               // MarkerRecord::name
  // From the page's folder, '/' between parts, not yet percent-encoded
  // (MarkerRecord::link).
  std::string link;
  std::string thumbnail;  // its name in OpenMap_files, without ".jpg"
  // The thumbnail's JPEG bytes, for a page that carries its thumbnails.
  std::string thumbnail_jpeg;
  std::filesystem::path photo_path;  // where the photograph can be read
};

// Writes the page for `photos` (in the order shown) in pieces to `write`.
// `title` is the photographs' folder name (any bytes; escaped here). Throws
// std::invalid_argument when options.tile_url is not a usable template.
void WriteOpenMapPage(const MapPageOptions& options, const std::string& title,
                      const std::vector<OpenMapPhoto>& photos,
                      const std::function<void(std::string_view)>& write);

// The page as a record writer: the page's data are columns (every latitude,
// then every longitude, ...), so the records are kept and the page, with the
// thumbnails in OpenMap_files beside it brought up to date, is written as
// the tail. Head() throws std::invalid_argument for a bad tile template, so a
// bad option ends the run before the sweep.
class OpenMapWriter : public RecordWriter {
 public:
  OpenMapWriter(const MapPageOptions& options,
                const std::filesystem::path& page_folder, std::string title);
  std::string Head() override;
  std::string Record(const MarkerRecord& record) override;
  std::string Tail() override;

  // The page's size as the tail wrote it; 0 before.
  uint64_t page_bytes() const { return page_bytes_; }
  int photo_count() const { return static_cast<int>(photos_.size()); }

 private:
  MapPageOptions options_;
  std::filesystem::path page_folder_;
  std::string title_;
  std::vector<OpenMapPhoto> photos_;
  uint64_t page_bytes_ = 0;
};

// Writes the page to `page` and its thumbnails beside it the way the other
// pages are written (atomically, no page without a marker, unreadable
// photographs skipped and named in the message). Throws FileError when the
// page or a thumbnail cannot be written, std::invalid_argument for a bad tile
// template.
OutputResult OpenMapSelect(const PhotoSet& photos,
                           const std::filesystem::path& page,
                           const MapPageOptions& options,
                           const FrameOptions& frame = {},
                           const SweepControl& control = {});

}  // namespace rideridu

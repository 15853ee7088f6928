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
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "output/output_options.h"
#include "output/page_template.h"
#include "output/thumbnails.h"
#include "output/writer_frame.h"

namespace rideridu {

inline constexpr const char* kOpenMapFileName = "OpenMap.htm";

// Above this size a page with its thumbnails inside gets a warning.
inline constexpr uint64_t kOpenMapLargePageBytes = 50'000'000;

// Empty when `url` is a tile template the page can use: http:// or https://,
// a host, {z}, {x} and {y}, no other placeholder than {s} and {r}, and only
// printable ASCII without spaces, quotes, backslashes or angle brackets.
// Otherwise the reason, for the user.
std::string TileTemplateProblem(std::string_view url);

// Markers drawn in groups of their own, as the geotag preview draws its
// statuses: each group has a name, shown in the popups and a legend, and a
// marker icon (0 to 11); `of_record` gives each record's group.
struct MarkerGroups {
  std::vector<std::string> names;
  std::vector<int> marker_types;
  std::vector<int> of_record;
};

// Writes the page in pieces to `write`: `records` in the order shown, each
// with its thumbnail's name in OpenMap_files (`thumbnail_keys`, one per
// record or none) and, for a page that carries its thumbnails, their JPEG
// bytes (`thumbnail_jpegs`, one per record or none). `title` is the
// photographs' folder name (any bytes; escaped here). options.track is drawn
// beside the markers, and `groups`, when given, colour them. Throws
// std::invalid_argument when options.tile_url is not a usable template.
void WriteOpenMapPage(const OutputOptions& options, const std::string& title,
                      std::span<const MarkerRecord> records,
                      std::span<const std::string> thumbnail_keys,
                      std::span<const std::string> thumbnail_jpegs,
                      const PageSink& write,
                      const MarkerGroups* groups = nullptr);

// The page as a record writer: the page's data are columns (every latitude,
// then every longitude, ...), so the records are kept and the page, with the
// thumbnails in OpenMap_files beside it brought up to date, is written as
// the tail. Head() throws std::invalid_argument for a bad tile template, so a
// bad option ends the run before the sweep.
class OpenMapWriter : public RecordWriter {
 public:
  OpenMapWriter(const OutputOptions& options,
                const std::filesystem::path& page_folder, std::string title);
  std::string Head() override;
  std::string Record(const MarkerRecord& record) override;
  std::string Tail() override;

  // The page's size as the tail wrote it; 0 before.
  uint64_t page_bytes() const { return page_bytes_; }
  int photo_count() const { return static_cast<int>(records_.size()); }

 private:
  OutputOptions options_;
  std::filesystem::path page_folder_;
  std::string title_;
  std::vector<MarkerRecord> records_;
  uint64_t page_bytes_ = 0;
};

// Writes the page to `page` and its thumbnails beside it the way the other
// pages are written (atomically, no page without a marker, unreadable
// photographs skipped and named in the message). Throws FileError when the
// page or a thumbnail cannot be written, std::invalid_argument for a bad tile
// template.
OutputResult OpenMapSelect(const PhotoSet& photos,
                           const std::filesystem::path& file,
                           const OutputOptions& options = {},
                           const SweepControl& control = {});

}  // namespace rideridu

// The outputs (the Google, Bing and Open map pages, GPX, KML and GeoJSON),
// each described once: what the command line, the window and the tests choose
// from instead of a branch per output. A new output is one writer file and
// one row in output_kinds.cc.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "output/output_options.h"
#include "output/output_result.h"
#include "sweep/marker_sweep.h"

namespace rideridu {

// Writes the output of `photos` to the file `target`.
using OutputWrite = OutputResult (*)(const PhotoSet& photos,
                                     const std::filesystem::path& target,
                                     const OutputOptions& options,
                                     const SweepControl& control);

// The fields of OutputOptions an output takes besides the frame's, so that
// the command line offers them and the window passes them.
enum OutputOption : unsigned {
  kChooseMarker = 1u << 0,     // marker_type
  kChoosePath = 1u << 1,       // show_path
  kChooseTiles = 1u << 2,      // tile_url and tile_attribution
  kChooseThumbnails = 1u << 3,  // embed_thumbnails
  kChooseTrack = 1u << 4        // track
};

struct OutputKind {
  std::string_view name;     // "Google": the messages say "No Google Maps key"
  std::string_view command;  // "google": the rideridu-cli command
  std::string_view summary;  // the command's one line of help
  // The Save As dialog's filter ("Web pages (*.htm *.html)"), and the Save As
  // menu's entry and shortcut.
  std::string_view save_filter;
  std::string_view save_as_text;  // "&Google Map…"
  std::string_view save_as_keys;  // "Ctrl+Shift+G"
  // The styles' names as the window's selector shows them; the index is the
  // style number. Empty for an output of one style.
  std::span<const std::string_view> style_names;
  // The file's name for a style; a style outside the range gives the name of
  // style 0.
  std::string (*file_name)(int style);
  // The key file's name in the program folder; empty when the output needs no
  // key.
  std::string_view key_file_name;
  unsigned choices;  // OutputOption bits
  // What the command line counts in a written file ("waypoint": "Wrote
  // Data.gpx with 12 waypoints"); empty: it repeats the writer's message.
  std::string_view counted;
  OutputWrite write;

  int style_count() const {
    return style_names.empty() ? 1 : static_cast<int>(style_names.size());
  }
  bool needs_key() const { return !key_file_name.empty(); }
  bool takes(OutputOption option) const { return (choices & option) != 0; }
};

extern const OutputKind kGoogleMap;
extern const OutputKind kBingMap;
extern const OutputKind kOpenMap;
extern const OutputKind kGpxData;
extern const OutputKind kKmlFile;
extern const OutputKind kGeoJsonFile;

// Every kind in the order the menus and the help list them: the pages
// (Google, Bing, Open), then GPX, KML and GeoJSON.
std::span<const OutputKind* const> OutputKinds();
// The kind whose command is `command`, or nullptr.
const OutputKind* FindOutputKind(std::string_view command);

}  // namespace rideridu

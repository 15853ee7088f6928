// The six outputs.
#include "output/output_kinds.h"

#include <array>

#include "output/bing_page.h"
#include "output/geojson_file.h"
#include "output/google_page.h"
#include "output/google_styles.h"
#include "output/gpx_file.h"
#include "output/kml_file.h"
#include "output/map_keys.h"
#include "output/open_map_page.h"

namespace rideridu {
namespace {

// A name's position is the style number that goes to file_name, so "Retro Style Google Map" is
// style 2. Reordering the names changes which style a choice in the window stands for.
constexpr std::array<std::string_view, 5> kGoogleStyles = {
    "Google Satellite Map", "High Contrast Google Map",
    "Retro Style Google Map", "Custom Google Road Map (labelled)",
    "Custom Google Road Map (no labels)"};

// Stops the build when a name is added or removed without changing kGoogleStyleCount; it compares
// only the counts, so a swapped pair still passes.
static_assert(kGoogleStyles.size() == kGoogleStyleCount);

constexpr std::array<std::string_view, 4> kBingStyles = {
    "Bing Satellite Map", "Default Bing Road Map", "Custom Bing Road Map",
    "Ordnance Survey Map (UK only)"};

constexpr std::string_view kWebPages = "Web pages (*.htm *.html)";

// OutputKind::file_name is a plain function pointer taking a style, so the outputs of one style
// wrap their constant name in a function that ignores the number.
std::string OpenMapFileName(int) { return kOpenMapFileName; }
std::string GpxFileName(int) { return kGpxFileName; }
std::string KmlFileName(int) { return kKmlFileName; }
std::string GeoJsonFileName(int) { return kGeoJsonFileName; }

}  // namespace

// Designated initializers must keep the order in which OutputKind declares its fields. style_names
// is only a view, which stays valid because kGoogleStyles has static storage.
const OutputKind kGoogleMap = {
    .name = "Google",
    .command = "google",
    .summary = "Write the Google map page of a folder's photographs",
    .save_filter = kWebPages,
    .save_as_text = "&Google Map…",
    .save_as_keys = "Ctrl+Shift+G",
    .style_names = kGoogleStyles,
    .file_name = GoogleMapFileName,
    .key_file_name = kGoogleKeyFileName,
    .choices = kChooseMarker | kChoosePath | kChooseTrack,
    .counted = "",
    .write = GoogleMapSelect};

const OutputKind kBingMap = {
    .name = "Bing",
    .command = "bing",
    .summary = "Write the Bing map page of a folder's photographs",
    .save_filter = kWebPages,
    .save_as_text = "&Bing Map…",
    .save_as_keys = "Ctrl+Shift+B",
    .style_names = kBingStyles,
    .file_name = BingMapFileName,
    .key_file_name = kBingKeyFileName,
    .choices = kChooseMarker | kChoosePath | kChooseTrack,
    .counted = "",
    .write = BingMapSelect};

// The empty key_file_name makes needs_key() false, and the empty style_names makes style_count() 1
// rather than 0. The default arguments of OpenMapSelect don't apply through the write pointer, so
// callers pass all four.
const OutputKind kOpenMap = {
    .name = "Open",
    .command = "openmap",
    .summary =
        "Write OpenMap.htm, a map page that needs no key, with each photo's "
        "thumbnail in its marker's popup (in the folder OpenMap_files beside "
        "it), galleries of crowded places and a date filter",
    .save_filter = kWebPages,
    .save_as_text = "Open &Map…",
    .save_as_keys = "Ctrl+Shift+M",
    .style_names = {},
    .file_name = OpenMapFileName,
    .key_file_name = "",
    .choices = kChooseMarker | kChoosePath | kChooseTiles | kChooseThumbnails |
               kChooseTrack,
    .counted = "",
    .write = OpenMapSelect};

// The one row with a counted noun: the command line reports a number of waypoints here instead of
// repeating the writer's message.
const OutputKind kGpxData = {
    .name = "GPX",
    .command = "gpx",
    .summary =
        "Write the positions of the photographs to Data.gpx, in their folder "
        "unless -o says otherwise",
    .save_filter = "GPX files (*.gpx)",
    .save_as_text = "G&PX Data…",
    .save_as_keys = "Ctrl+Shift+S",
    .style_names = {},
    .file_name = GpxFileName,
    .key_file_name = "",
    .choices = kChooseTrack,
    .counted = "waypoint",
    .write = WriteGpxFile};

// The choices are 2 | 16 = 18, so takes(kChoosePath) is true while takes(kChooseMarker), testing
// bit 1, is false.
const OutputKind kKmlFile = {
    .name = "KML",
    .command = "kml",
    .summary = "Write Photos.kml (for Google Earth) of a folder's photographs",
    .save_filter = "KML files (*.kml)",
    .save_as_text = "&KML File…",
    .save_as_keys = "Ctrl+Shift+K",
    .style_names = {},
    .file_name = KmlFileName,
    .key_file_name = "",
    .choices = kChoosePath | kChooseTrack,
    .counted = "",
    .write = WriteKmlFile};

const OutputKind kGeoJsonFile = {
    .name = "GeoJSON",
    .command = "geojson",
    .summary = "Write Photos.geojson (RFC 7946) of a folder's photographs",
    .save_filter = "GeoJSON files (*.geojson *.json)",
    .save_as_text = "Geo&JSON File…",
    .save_as_keys = "Ctrl+Shift+J",
    .style_names = {},
    .file_name = GeoJsonFileName,
    .key_file_name = "",
    .choices = kChooseTrack,
    .counted = "",
    .write = WriteGeoJsonFile};

// A new row is reachable by command only once its address is in this array. The letters after &
// and the shortcuts differ across the six rows, which a new one should preserve.
std::span<const OutputKind* const> OutputKinds() {
  // Must be static: the returned span points into the array, which would otherwise end with the
  // call.
  static constexpr std::array<const OutputKind*, 6> kKinds = {
      &kGoogleMap, &kBingMap, &kOpenMap, &kGpxData, &kKmlFile, &kGeoJsonFile};
  return kKinds;
}

// The match is exact and case-sensitive: "gpx" finds kGpxData, but "GPX" or an empty text gives
// nullptr, which the caller must check before use.
const OutputKind* FindOutputKind(std::string_view command) {
  for (const OutputKind* kind : OutputKinds()) {
    if (kind->command == command) return kind;
  }
  return nullptr;
}

}  // namespace rideridu

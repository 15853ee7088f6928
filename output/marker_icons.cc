// The marker icon table and the address of the pins folder.
#include "marker_icons.h"

#include <array>
#include <cctype>

#include "escape.h"
#include "leaflet_assets.h"

namespace rideridu {
namespace {

// The position is the marker type, so the order must match kPngs in MarkerIconPng. MarkerIconIsPin
// reads the "-pin.png" ending, which makes types 4 to 7, 10 and 11 pins.
constexpr std::array<std::string_view, kMarkerTypeCount> kIcons = {
    "red-dot.png",   "blue-dot.png",  "grn-dot.png",   "yel-dot.png",
    "red-pin.png",   "blue-pin.png",  "grn-pin.png",   "yel-pin.png",
    "white-dot.png", "black-dot.png", "white-pin.png", "black-pin.png",
};

// The cast matters because isalpha is undefined for negative char values, such as UTF-8 bytes
// where char is signed.
bool IsDrivePath(std::string_view path) {
  return path.size() >= 2 &&
         std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
}

int ValidMarkerType(int marker_type) {
  return marker_type >= 0 && marker_type < kMarkerTypeCount ? marker_type : 0;
}

}  // namespace

std::string_view MarkerIconFile(int marker_type) {
  return kIcons[static_cast<size_t>(ValidMarkerType(marker_type))];
}

std::string_view MarkerIconPng(int marker_type) {
  using namespace embedded;
  // Filled on the first call, as the views are defined elsewhere and cannot be read at compile
  // time.
  static const std::array<std::string_view, kMarkerTypeCount> kPngs = {
      kPin0, kPin1, kPin2, kPin3, kPin4,  kPin5,
      kPin6, kPin7, kPin8, kPin9, kPin10, kPin11};
  return kPngs[static_cast<size_t>(ValidMarkerType(marker_type))];
}

bool MarkerIconIsPin(int marker_type) {
  return MarkerIconFile(marker_type).ends_with("-pin.png");
}

std::string PinsUrlPrefix(std::string_view program_folder) {
  std::string path(program_folder);
  if (IsDrivePath(path)) {
    // A Windows folder: backslashes separate its levels.
    for (char& c : path) {
      if (c == '\\') c = '/';
    }
    path.insert(0, "/");
  } else if (path.empty() || path[0] != '/') {
    path.insert(0, "/");
  }
  // The path holds at least a slash by now, so back() has a character to read; an empty folder
  // ends as "/pins/".
  if (path.back() != '/') path += '/';
  path += "pins/";
  return "file://" + PercentEncodePath(path);
}

}  // namespace rideridu

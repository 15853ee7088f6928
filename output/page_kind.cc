// The three page kinds.
#include "page_kind.h"

#include <array>

#include "bing_page.h"
#include "google_page.h"
#include "google_styles.h"
#include "map_keys.h"
#include "open_map_page.h"

namespace rideridu {
namespace {

// The position in the list is the style number, so reordering the names would label the wrong
// styles in the window's selector.
constexpr std::array<std::string_view, 5> kGoogleStyles = {
    "Google Satellite Map", "High Contrast Google Map",
    "Retro Style Google Map", "Custom Google Road Map (labelled)",
    "Custom Google Road Map (no labels)"};

// Stops the build when the count of styles changes without this list following.
static_assert(kGoogleStyles.size() == kGoogleStyleCount);

constexpr std::array<std::string_view, 4> kBingStyles = {
    "Bing Satellite Map", "Default Bing Road Map", "Custom Bing Road Map",
    "Ordnance Survey Map (UK only)"};

constexpr std::array<std::string_view, 1> kOpenStyles = {"Open Map"};

// The unused parameter gives the function the type PageKind::file_name asks for; every style
// number yields the same name.
std::string OpenMapFileName(int) { return kOpenMapFileName; }

}  // namespace

// The values follow the field order of PageKind: name, command, style names, file name function,
// key file name, writer.
const PageKind kGooglePage = {"Google",           "google",
                              kGoogleStyles,      GoogleMapFileName,
                              kGoogleKeyFileName, GoogleMapSelect};
const PageKind kBingPage = {"Bing",          "bing",           kBingStyles,
                            BingMapFileName, kBingKeyFileName, BingMapSelect};
// The empty key file name is what makes needs_key() false for this kind.
const PageKind kOpenPage = {"Open",          "openmap", kOpenStyles,
                            OpenMapFileName, "",        OpenMapSelect};

std::span<const PageKind* const> PageKinds() {
  // Static, because the returned span only points at the array and must outlive the call.
  static constexpr std::array<const PageKind*, 3> kKinds = {
      &kGooglePage, &kBingPage, &kOpenPage};
  return kKinds;
}

const PageKind* FindPageKind(std::string_view command) {
  for (const PageKind* kind : PageKinds()) {
    // The match is exact, including case: "google" finds a kind, "Google" gives nullptr.
    if (kind->command == command) return kind;
  }
  return nullptr;
}

}  // namespace rideridu

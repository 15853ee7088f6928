// The kinds of map page (Google, Bing, the Open map), each described once:
// what the command line, the window and the tests choose from instead of a
// branch per provider.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "map_page_options.h"
#include "writer_frame.h"

namespace rideridu {

// Writes the page for `photos` to the file `page` (GoogleMapSelect).
using PageWriter = OutputResult (*)(const PhotoSet& photos,
                                    const std::filesystem::path& page,
                                    const MapPageOptions& options,
                                    const FrameOptions& frame,
                                    const SweepControl& control);

struct PageKind {
  std::string_view name;     // "Google": the messages say "Google Map"
  std::string_view command;  // "google": the rideridu-cli command
  // The styles' names as the window's selector shows them; the index is the
  // style number.
  std::span<const std::string_view> style_names;
  // The page's file name for a style; a style outside the range gives the
  // name of style 0.
  std::string (*file_name)(int style);
  // The key file's name in the program folder; empty when the page needs no
  // key.
  std::string_view key_file_name;
  PageWriter write;

  int style_count() const { return static_cast<int>(style_names.size()); }
  bool needs_key() const { return !key_file_name.empty(); }
};

extern const PageKind kGooglePage;
extern const PageKind kBingPage;
extern const PageKind kOpenPage;

// Every kind, Google first.
std::span<const PageKind* const> PageKinds();
// The kind whose command is `command`, or nullptr.
const PageKind* FindPageKind(std::string_view command);

}  // namespace rideridu

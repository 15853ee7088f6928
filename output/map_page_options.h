// The choices a map page is written with.
#pragma once

#include <string>

namespace rideridu {

struct MapPageOptions {
  int style = 0;  // Google 0 to 4, Bing 0 to 3; outside the range: style 0
  int marker_type = 0;     // 0 to 11; outside the range: the icon of type 0
  bool show_path = false;  // the "Show Path" switch
  std::string key;         // the map service key, as read from its key file
  std::string pins_url_prefix;  // PinsUrlPrefix(program folder)

  // The Open map only.
  std::string tile_url;  // a user's tile template; empty: the built-in list
  std::string tile_attribution;   // plain text shown with the user's tiles
  bool embed_thumbnails = false;  // thumbnails inside the page, not beside it
};

}  // namespace rideridu

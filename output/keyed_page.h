// What the Google and Bing pages share: the head that loads the provider's
// script with the key, the marker line's texts, and the style check.
#pragma once

#include <string>
#include <string_view>

#include "exif/photo_position.h"
#include "map_page_options.h"

namespace rideridu {

// The page up to and including "mkr=[];", in whole lines ending in "\r\n":
// `style_line` sizes the map element, `loader_line` loads the provider.
std::string KeyedPageHead(std::string_view style_line,
                          std::string_view loader_line,
                          const MapPageOptions& options);

// The start of a marker line, up to "t.lat=": time, camera and name, escaped.
std::string MarkerLineTexts(const std::string& name,
                            const PhotoPosition& position);

// The style, or 0 when it is outside 0 to count - 1 (a hand-edited settings
// file can hold any number).
int StyleInRange(int style, int count);

}  // namespace rideridu

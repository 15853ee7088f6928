// The five looks of the Google map page: the script lines that set up the map
// options (and, for styles 1 to 4, a styled map type).
#pragma once

#include <span>
#include <string_view>

namespace rideridu {

inline constexpr int kGoogleStyleCount = 5;

// The lines of the style's block, without line ends; a style outside 0 to 4
// gives the block of style 0.
std::span<const std::string_view> GoogleStyleBlock(int style);

}  // namespace rideridu

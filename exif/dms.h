// Degrees (or hours), minutes and seconds held as three rationals.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rideridu {

struct DmsDegrees {
  std::string decimal;  // "-33.856783": the exact sum rounded to six decimals
  std::string
      bracket;  // "33°51'24.42\"": whole degrees, whole minutes, seconds left
};

// The exact value degrees + minutes/60 + seconds/3600 of three rationals (24
// bytes, each half most significant byte first). A component whose
// denominator is not above 0 counts as 0; nullopt when all three are so.
std::optional<DmsDegrees> DmsToDegrees(std::string_view text);

}  // namespace rideridu

// Degrees (or hours), minutes and seconds held as three rationals.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "exif/ifd_entry.h"

namespace rideridu {

// The exact value degrees + minutes/60 + seconds/3600, rounded once (an exact
// half upward in magnitude).
struct DmsSum {
  bool negative = false;
  uint64_t micro = 0;       // magnitude in millionths of a degree
  uint64_t hundredths = 0;  // magnitude in hundredths of a second of arc

  int64_t SignedMicro() const {
    return negative ? -static_cast<int64_t>(micro)
                    : static_cast<int64_t>(micro);
  }
};

// The sum of three rationals. A component whose denominator is not above 0
// counts as 0; none when all three are so.
std::optional<DmsSum> SumDms(const Rational (&parts)[3]);

struct DmsDegrees {
  std::string decimal;  // "-33.856783": the sum with six decimals
  std::string bracket;  // "33°51'24.42\"": whole degrees, whole minutes,
                        // seconds left
};
DmsDegrees DegreeTexts(const DmsSum& sum);

}  // namespace rideridu

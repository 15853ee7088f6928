// Position numbers as decimal texts with a full stop, whatever the locale.
#include "sweep/position_text.h"

#include <cstdint>
#include <string>

namespace rideridu {
namespace {

// "-12.000345" from -12000345 with six decimals; "0.05" from 5 with two.
std::string Decimal(int64_t value, int decimals, bool trim_zeros) {
  // Negating as unsigned keeps the lowest int64_t value defined, where a signed negation would
  // overflow.
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value)
                                 : static_cast<uint64_t>(value);
  uint64_t scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  std::string fraction = std::to_string(magnitude % scale);
  // Restores the zeros the number lost: 12000345 leaves 345, padded to "000345". Needs decimals of
  // at least 1, or the subtraction would wrap.
  fraction.insert(0, static_cast<size_t>(decimals) - fraction.size(), '0');
  if (trim_zeros) {
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  }
  // The sign comes from value because the whole part can be zero: -500000 with six decimals gives
  // "-0.5". A fraction trimmed to nothing drops the full stop too.
  std::string text = (value < 0 ? "-" : "") + std::to_string(magnitude / scale);
  return fraction.empty() ? text : text + "." + fraction;
}

}  // namespace

std::string MicrodegreesText(int64_t microdegrees) {
  return Decimal(microdegrees, 6, false);
}

std::string ShortDegreesText(int64_t microdegrees) {
  return Decimal(microdegrees, 6, true);
}

std::string TrackDegreesText(int64_t ten_millionths) {
  return Decimal(ten_millionths, 7, true);
}

std::string CentimetresText(int64_t centimetres) {
  return Decimal(centimetres, 2, true);
}

// A missing latitude would read as "0.000000", a real place, so callers check for a position
// first.
std::string LatitudeText(const PhotoPosition& position) {
  return MicrodegreesText(position.latitude_microdegrees.value_or(0));
}

std::string LongitudeText(const PhotoPosition& position) {
  return MicrodegreesText(position.longitude_microdegrees.value_or(0));
}

// Unlike the coordinates, absence stays distinct from zero: no altitude gives nullopt, while 0
// gives "0".
std::optional<std::string> AltitudeText(const PhotoPosition& position) {
  if (!position.altitude_centimetres) return std::nullopt;
  return CentimetresText(*position.altitude_centimetres);
}

}  // namespace rideridu

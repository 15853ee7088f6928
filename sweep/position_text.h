// The numbers of a photograph's position as the pages and files write them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "exif/photo_position.h"

namespace rideridu {

// Five characters: a double quote, three hyphens, a double quote. Written bare
// into a page script it becomes a string, where a real altitude is a number.
inline constexpr const char* kNoAltitudeText = "\"---\"";

// "-33.856783": signed decimal degrees with six decimals. Only for a position
// that HasPosition().
std::string LatitudeText(const PhotoPosition& position);
std::string LongitudeText(const PhotoPosition& position);
// "-120.5": metres with at most two decimals; none when the photograph has no
// altitude.
std::optional<std::string> AltitudeText(const PhotoPosition& position);

// The same forms for one number: millionths of a degree, hundredths of a
// metre.
std::string MicrodegreesText(int64_t microdegrees);
std::string CentimetresText(int64_t centimetres);
// Degrees without trailing zeros, for messages: "213.64", "0".
std::string ShortDegreesText(int64_t microdegrees);
// A track point's degrees (ten-millionths, as GPS tracks give them) without
// trailing zeros: "48.1035083", "-0.5", "180".
std::string TrackDegreesText(int64_t ten_millionths);

}  // namespace rideridu

// The numbers of a photograph's position as the pages and files write them.
#pragma once

#include <optional>
#include <string>

#include "exif/photo_position.h"

namespace rideridu {

// "-33.856783": signed decimal degrees with six decimals. Only for a position
// that HasPosition().
std::string LatitudeText(const PhotoPosition& position);
std::string LongitudeText(const PhotoPosition& position);
// "-120.5": metres with at most two decimals; none when the photograph has no
// altitude.
std::optional<std::string> AltitudeText(const PhotoPosition& position);

}  // namespace rideridu

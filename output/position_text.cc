// The position texts checked once more as plain decimal numbers, since they are
// written bare into page scripts and GPX attributes.
#include "position_text.h"

#include "map_page_writer.h"

namespace rideridu {

std::string LatitudeText(const PhotoPosition& position) {
  return BareNumber(position.latitude);
}

std::string LongitudeText(const PhotoPosition& position) {
  return BareNumber(position.longitude);
}

std::optional<std::string> AltitudeText(const PhotoPosition& position) {
  if (position.altitude == kNoAltitude) return std::nullopt;
  return BareNumber(position.altitude);
}

}  // namespace rideridu

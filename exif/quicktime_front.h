// Phone videos (MOV, MP4, M4V, 3GP): the place as ISO 6709 text and the
// creation date, turned into the position record.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rideridu {

struct Iso6709Position {
  int64_t latitude_microdegrees = 0;
  int64_t longitude_microdegrees = 0;
  std::optional<int64_t> altitude_centimetres;
};

// "+32.0929+034.8620+028.518/" (degrees; also the DDMM and DDMMSS forms, an
// altitude in metres and a CRS suffix optional). None for any other text.
std::optional<Iso6709Position> ParseIso6709(std::string_view text);

// "2019-07-24T11:25:40+0300" (also "+03:00" and "Z"): the Exif form of the
// date-time ("2019:07:24 11:25:40") and the zone ("+03:00"); false for any
// other text.
bool QuickTimeDateTime(std::string_view text, std::string& datetime,
                       std::string& offset);

}  // namespace rideridu

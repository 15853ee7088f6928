// Leaving out a JPEG's metadata segments.
#include "jpeg_metadata.h"

#include <cstdint>

namespace rideridu {

std::string StripJpegMetadata(std::string jpeg) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(jpeg[i]); };
  if (jpeg.size() < 4 || byte(0) != 0xFF || byte(1) != 0xD8) return jpeg;
  std::string out = jpeg.substr(0, 2);
  size_t at = 2;
  while (at + 4 <= jpeg.size()) {
    if (byte(at) != 0xFF) return jpeg;  // not a segment: leave it alone
    const uint8_t marker = byte(at + 1);
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0xDA || marker == 0xD9) break;  // image data, or the end
    const size_t length = byte(at + 2) << 8 | byte(at + 3);
    if (length < 2 || at + 2 + length > jpeg.size()) return jpeg;
    const bool metadata = marker == 0xFE || marker == 0xE1 ||
                          (marker >= 0xE3 && marker <= 0xEF);
    if (!metadata) out.append(jpeg, at, 2 + length);
    at += 2 + length;
  }
  out.append(jpeg, at, std::string::npos);
  return out;
}

}  // namespace rideridu

// The XMP packet of a JPEG: an APP1 segment whose payload starts with the XMP
// namespace and a NUL. (The Exif segment is found by the walk itself.)
#include <cstring>

#include "exif/container_finds.h"
#include "exif/iso_boxes.h"

namespace rideridu {

std::optional<ByteRange> FindJpegXmp(ByteSource& source, int64_t from) {
  static constexpr char kXmpName[] = "http://ns.adobe.com/xap/1.0/";  // + NUL
  constexpr int64_t kNameBytes = sizeof kXmpName;
  int64_t pos = from;
  // Segments: FF xx, a 2-byte big-endian length counting itself, payload.
  for (int segments = 0; segments < 1024 && pos + 2 <= source.size();
       ++segments) {
    uint8_t header[4];
    source.ReadFilledInto(pos, header, 4);
    if (header[0] != 0xFF) return std::nullopt;
    uint8_t code = header[1];
    if (code == 0xFF) {
      ++pos;
      continue;
    }
    if (code == 0xDA || code == 0xD9) return std::nullopt;
    if (code == 0x01 || (code >= 0xD0 && code <= 0xD8)) {
      pos += 2;
      continue;
    }
    int64_t length = (int64_t{header[2]} << 8) | header[3];
    if (length < 2) return std::nullopt;
    uint8_t name[kNameBytes];
    if (code == 0xE1 && length - 2 > kNameBytes &&
        (source.ReadFilledInto(pos + 4, name, kNameBytes),
         std::memcmp(name, kXmpName, kNameBytes) == 0)) {
      int64_t begin = pos + 4 + kNameBytes;
      int64_t end = std::min(pos + 2 + length, source.size());
      if (end <= begin) return std::nullopt;
      return ByteRange{begin, end - begin};
    }
    pos += 2 + length;
  }
  return std::nullopt;
}

}  // namespace rideridu

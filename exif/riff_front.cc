// WebP: RIFF, a 4-byte little-endian size, "WEBP", then chunks: type (4),
// size (4, little-endian), data padded to an even length. The Exif block is
// the EXIF chunk (with or without a leading "Exif\0\0"); XMP is "XMP ".
#include <algorithm>

#include "exif/container_finds.h"

namespace rideridu {
namespace {

constexpr int kMostChunks = 4096;

int64_t LittleEndian32(ByteSource& source, int64_t position) {
  uint8_t b[4];
  source.ReadAt(position, b, 4);
  return int64_t{b[0]} | int64_t{b[1]} << 8 | int64_t{b[2]} << 16 |
         int64_t{b[3]} << 24;
}

}  // namespace

ContainerFinds FindWebpBlocks(ByteSource& source) {
  ContainerFinds finds;
  finds.format = "WebP";
  if (source.size() < 12) return finds;
  const int64_t end = std::min(source.size(), 8 + LittleEndian32(source, 4));
  int64_t pos = 12;
  for (int n = 0; n < kMostChunks && pos < end; ++n) {
    if (end - pos < 8) {
      finds.notes.push_back("Damaged WebP chunk");
      break;
    }
    std::string type = source.ReadFilled(pos, 4);
    int64_t size = LittleEndian32(source, pos + 4);
    int64_t data = pos + 8;
    if (size > end - data) {
      finds.notes.push_back("Damaged WebP chunk");
      break;
    }
    if (type == "EXIF" && !finds.exif && size >= 8) {
      int64_t tiff = source.ReadFilled(data, 6) == std::string("Exif\0\0", 6)
                         ? data + 6
                         : data;
      finds.exif = TiffBlock{tiff, data, data + size};
    } else if (type == "XMP " && !finds.xmp) {
      finds.xmp = ByteRange{data, size};
    }
    pos = data + size + (size & 1);
  }
  return finds;
}

}  // namespace rideridu

// JPEG: the marker segments, walked by one loop that finds the Exif segment
// and the XMP packet (an APP1 segment whose payload starts with the XMP
// namespace and a NUL).
#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <string_view>

#include "exif/container_finds.h"

namespace rideridu {
namespace {

constexpr uint8_t kMarkerSos = 0xDA;
constexpr uint8_t kMarkerEoi = 0xD9;
constexpr uint8_t kMarkerApp0 = 0xE0;
constexpr uint8_t kMarkerApp1 = 0xE1;

constexpr char kXmpName[] = "http://ns.adobe.com/xap/1.0/";  // and its NUL
constexpr int64_t kXmpNameBytes = sizeof kXmpName;

// A segment with a length: its marker code, the file position of its FF, its
// length (counting the 2 bytes of the length itself) and the first 6 bytes of
// its payload (NUL past the end of the file).
struct Segment {
  uint8_t code = 0;
  int64_t position = 0;
  int64_t length = 0;
  uint8_t head[6] = {};

  int64_t end() const { return position + 2 + length; }
  bool Starts(std::string_view text) const {
    return std::memcmp(head, text.data(), text.size()) == 0;
  }
};

// Walks the marker segments from the file position `pos` (a marker's):
//   FF xx, 2-byte big-endian length (counting itself), payload ...
// and hands each segment with a length to `visit`, which returns false to
// stop. Fill bytes (FF FF) and the markers without a length are passed over.
// SOS, EOI, a byte that is no marker, a length below 2, the end of the file
// or `max_steps` steps end the walk.
template <typename Visit>
void WalkSegments(ByteSource& source, int64_t pos, int max_steps,
                  Visit&& visit) {
  for (int steps = 0; steps < max_steps && pos + 2 <= source.size();
       ++steps) {
    uint8_t marker[2];
    source.ReadFilledInto(pos, marker, 2);
    if (marker[0] != 0xFF) return;
    const uint8_t code = marker[1];
    if (code == 0xFF) {
      ++pos;
      continue;
    }
    if (code == kMarkerSos || code == kMarkerEoi) return;
    if (code == 0x01 || (code >= 0xD0 && code <= 0xD8)) {
      pos += 2;
      continue;
    }
    if (pos + 4 > source.size()) return;
    uint8_t bytes[8];
    source.ReadFilledInto(pos + 2, bytes, 8);
    Segment segment;
    segment.code = code;
    segment.position = pos;
    segment.length = (int64_t{bytes[0]} << 8) | bytes[1];
    if (segment.length < 2) return;
    std::memcpy(segment.head, bytes + 2, 6);
    if (!visit(segment)) return;
    pos = segment.end();
  }
}

// The XMP packet of an APP1 segment that holds one: after the name, up to the
// segment's end or the file's.
std::optional<ByteRange> XmpPacketOf(ByteSource& source,
                                     const Segment& segment) {
  if (segment.code != kMarkerApp1 || segment.length - 2 <= kXmpNameBytes ||
      !segment.Starts("http:/") ||
      source.ReadFilled(segment.position + 4, kXmpNameBytes) !=
          std::string_view(kXmpName, kXmpNameBytes)) {
    return std::nullopt;
  }
  const int64_t begin = segment.position + 4 + kXmpNameBytes;
  const int64_t end = std::min(segment.end(), source.size());
  if (end <= begin) return std::nullopt;
  return ByteRange{begin, end - begin};
}

// What the search for the Exif segment passed on its way.
struct ExifSearch {
  std::optional<TiffBlock> exif;
  bool jfif_first = false;
  std::optional<ByteRange> xmp_before_exif;
  int64_t after_exif = 0;  // where the segments after the Exif one begin
};

// Walks the segments of the stream starting (FF D8) at `start` up to the APP1
// whose payload starts "Exif\0\0", noting a JFIF segment first and an XMP
// segment before it.
ExifSearch SearchExif(ByteSource& source, int64_t start) {
  ExifSearch found;
  bool first = true;
  WalkSegments(source, start + 2, INT_MAX, [&](const Segment& segment) {
    if (first && segment.code == kMarkerApp0 &&
        segment.Starts(std::string_view("JFIF\0", 5))) {
      found.jfif_first = true;
    }
    first = false;
    if (segment.code == kMarkerApp1 && segment.length >= 8 &&
        segment.Starts(std::string_view("Exif\0\0", 6))) {
      // Payload: "Exif\0\0", then the TIFF header.
      found.exif = TiffBlock{segment.position + 10, segment.position + 2,
                             segment.end()};
      found.after_exif = segment.end();
      return false;
    }
    if (!found.xmp_before_exif) {
      found.xmp_before_exif = XmpPacketOf(source, segment);
    }
    return true;
  });
  return found;
}

}  // namespace

std::optional<TiffBlock> FindJpegExif(ByteSource& source, int64_t start,
                                      bool* jfif_first) {
  ExifSearch found = SearchExif(source, start);
  *jfif_first = found.jfif_first;
  return found.exif;
}

ContainerFinds FindJpegBlocks(ByteSource& source) {
  ExifSearch found = SearchExif(source, 0);
  ContainerFinds finds;
  finds.format = "JPEG";
  finds.format_in_summary = false;
  finds.jfif_first = found.jfif_first;
  finds.exif = found.exif;
  // The segments the Exif search passed are not walked again.
  finds.xmp = found.xmp_before_exif;
  if (!finds.xmp && found.after_exif > 0) {
    finds.xmp_segments_from = found.after_exif;
  }
  return finds;
}

ContainerFinds FindUnknownBlocks(ByteSource& source) {
  ContainerFinds finds;
  finds.format_in_summary = false;
  finds.exif_position_is_own = false;
  finds.exif = FindJpegExif(source, 0, &finds.jfif_first);
  return finds;
}

std::optional<ByteRange> FindJpegXmp(ByteSource& source, int64_t from) {
  std::optional<ByteRange> packet;
  WalkSegments(source, from, 1024, [&](const Segment& segment) {
    packet = XmpPacketOf(source, segment);
    return !packet;
  });
  return packet;
}

}  // namespace rideridu

// TIFF and the raw files that are TIFF inside (DNG, CR2, NEF, NRW, ARW, SR2,
// PEF, SRW; ORF and RW2 with their own header marks): the whole file is the
// TIFF block. RAF: a JPEG inside the header holds the Exif segment.
#include "exif/container_finds.h"
#include "exif/iso_boxes.h"

namespace rideridu {
namespace {

// TIFF tag 0x02BC holds an XMP packet; IFD0 is looked through for it with a
// cap on the entries read.
constexpr uint32_t kMostIfd0Entries = 1024;

std::optional<ByteRange> TiffXmp(ByteSource& source, bool intel, int64_t ifd0) {
  auto number = [&](int64_t at, size_t n) -> uint32_t {
    uint8_t b[4] = {};
    source.ReadAt(at, b, n);
    uint32_t v = 0;
    for (size_t i = 0; i < n; ++i) {
      v |= uint32_t{b[intel ? i : n - 1 - i]} << (8 * i);
    }
    return v;
  };
  if (ifd0 + 2 > source.size()) return std::nullopt;
  uint32_t count = number(ifd0, 2);
  for (uint32_t i = 0; i < count && i < kMostIfd0Entries; ++i) {
    int64_t at = ifd0 + 2 + 12 * int64_t{i};
    if (at + 12 > source.size()) break;
    if (number(at, 2) != 0x02BC) continue;
    uint32_t type = number(at + 2, 2);
    uint32_t length = number(at + 4, 4);
    uint32_t offset = number(at + 8, 4);
    if ((type != 1 && type != 7 && type != 2) || length <= 4) break;
    if (int64_t{offset} > source.size() ||
        int64_t{length} > source.size() - int64_t{offset}) {
      break;
    }
    return ByteRange{offset, length};
  }
  return std::nullopt;
}

}  // namespace

ContainerFinds FindTiffBlocks(ByteSource& source) {
  ContainerFinds finds;
  std::string head = source.ReadFilled(0, 12);
  if (head.compare(0, 4, "IIRO") == 0 || head.compare(0, 4, "IIRS") == 0 ||
      head.compare(0, 4, "MMOR") == 0) {
    finds.format = "ORF";
  } else if (head.compare(0, 3, "IIU") == 0) {
    finds.format = "RW2";
  } else if (head.compare(8, 2, "CR") == 0) {
    finds.format = "CR2";
  } else {
    finds.format = "TIFF";
  }
  finds.exif = TiffBlock{0, 0, source.size()};
  const bool intel = head[0] == 'I';
  uint32_t ifd0 = 0;
  for (int i = 0; i < 4; ++i) {
    uint8_t b = static_cast<uint8_t>(head[static_cast<size_t>(4 + i)]);
    ifd0 |= intel ? uint32_t{b} << (8 * i) : uint32_t{b} << (8 * (3 - i));
  }
  finds.xmp = TiffXmp(source, intel, ifd0);
  return finds;
}

ContainerFinds FindRafBlocks(ByteSource& source) {
  // The header: "FUJIFILMCCD-RAW ", format and camera fields, then at byte 84
  // the JPEG's offset and at 88 its length (big-endian).
  ContainerFinds finds;
  finds.format = "RAF";
  if (source.size() < 92) {
    finds.notes.push_back("Damaged RAF header");
    return finds;
  }
  int64_t offset = static_cast<int64_t>(ReadBigEndian(source, 84, 4));
  int64_t length = static_cast<int64_t>(ReadBigEndian(source, 88, 4));
  if (offset < 92 || offset > source.size() ||
      length > source.size() - offset || length < 4 ||
      source.ReadFilled(offset, 2) != "\xFF\xD8") {
    finds.notes.push_back("Damaged RAF header");
    return finds;
  }
  bool jfif_first = false;
  finds.exif = FindJpegExif(source, offset, &jfif_first);
  if (finds.exif) {
    finds.exif->data_end = std::min(finds.exif->data_end, offset + length);
  }
  return finds;
}

}  // namespace rideridu

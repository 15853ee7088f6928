// JPEG XL in its ISO box container: the Exif box (a 4-byte offset to the TIFF
// header, then the block) and the "xml " box (XMP). A box compressed with
// Brotli ("brob") is named in the listing and not read.
#include "exif/container_finds.h"
#include "exif/iso_boxes.h"

namespace rideridu {

ContainerFinds FindJxlBlocks(ByteSource& source) {
  ContainerFinds finds;
  finds.format = "JPEG XL";
  BoxReader top = TopLevelBoxes(source);
  while (std::optional<Box> box = top.Next()) {
    if (box->Is("Exif") && !finds.exif && box->payload_size() >= 4) {
      uint64_t skip = ReadBigEndian(source, box->payload, 4);
      if (skip <= static_cast<uint64_t>(box->payload_size() - 4)) {
        finds.exif = TiffBlock{box->payload + 4 + static_cast<int64_t>(skip),
                               box->payload, box->end};
      }
    } else if (box->Is("xml ") && !finds.xmp) {
      finds.xmp = ByteRange{box->payload, box->payload_size()};
    } else if (box->Is("brob") && box->payload_size() >= 4) {
      std::string inner = source.ReadFilled(box->payload, 4);
      if (inner == "Exif") {
        finds.notes.push_back("Brotli-compressed Exif box (brob) not read");
      } else if (inner == "xml ") {
        finds.notes.push_back("Brotli-compressed XMP box (brob) not read");
      }
    }
  }
  if (top.damaged()) finds.notes.push_back("Damaged box structure");
  return finds;
}

ContainerFinds FindJxlCodestreamBlocks(ByteSource& /*source*/) {
  ContainerFinds finds;
  finds.format = "JPEG XL";
  return finds;
}

}  // namespace rideridu

// Canon CR3: ISO boxes; moov holds Canon's uuid box, whose CMT1, CMT2 and CMT4
// boxes are TIFF blocks of IFD0, the Exif directory and the GPS directory.
#include <algorithm>

#include "exif/container_finds.h"
#include "exif/iso_boxes.h"

namespace rideridu {

void FindCr3Blocks(ByteSource& source, ContainerFinds& finds) {
  // 85C0B687-820F-11E0-8111-F4CE462B6A48
  static constexpr uint8_t kCanonUuid[16] = {0x85, 0xC0, 0xB6, 0x87, 0x82, 0x0F,
                                             0x11, 0xE0, 0x81, 0x11, 0xF4, 0xCE,
                                             0x46, 0x2B, 0x6A, 0x48};
  static constexpr uint8_t kXmpUuid[16] = {0xBE, 0x7A, 0xCF, 0xCB, 0x97, 0xA9,
                                           0x42, 0xE8, 0x9C, 0x71, 0x99, 0x94,
                                           0x91, 0xE3, 0xAF, 0xAC};
  // The first of each box counts, walked IFD0 first whatever the boxes'
  // order.
  std::optional<TiffBlock> ifd0, exif, gps;
  BoxReader top = TopLevelBoxes(source);
  while (std::optional<Box> box = top.Next()) {
    if (box->Is("uuid") &&
        std::equal(box->uuid.begin(), box->uuid.end(), kXmpUuid) &&
        !finds.xmp) {
      finds.xmp = ByteRange{box->payload, box->payload_size()};
    }
    if (!box->Is("moov")) continue;
    BoxReader moov = top.Children(*box);
    while (std::optional<Box> child = moov.Next()) {
      if (!child->Is("uuid") ||
          !std::equal(child->uuid.begin(), child->uuid.end(), kCanonUuid)) {
        continue;
      }
      BoxReader canon = moov.Children(*child);
      while (std::optional<Box> cmt = canon.Next()) {
        TiffBlock block{cmt->payload, cmt->payload, cmt->end};
        if (cmt->Is("CMT1") && !ifd0) ifd0 = block;
        if (cmt->Is("CMT2") && !exif) exif = block;
        if (cmt->Is("CMT4") && !gps) gps = block;
      }
      if (canon.damaged()) finds.notes.push_back("Damaged Canon metadata box");
    }
    break;
  }
  if (ifd0) finds.directories.push_back({*ifd0, DirectoryRole::kIfd0});
  if (exif) finds.directories.push_back({*exif, DirectoryRole::kExif});
  if (gps) finds.directories.push_back({*gps, DirectoryRole::kGps});
}

}  // namespace rideridu

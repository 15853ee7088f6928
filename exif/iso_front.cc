// Files that start with an ftyp box: the brands say which front end reads on.
#include <string>

#include "exif/box_cursor.h"
#include "exif/container_finds.h"
#include "exif/iso_boxes.h"

namespace rideridu {
namespace {

// Chooses a format name and a block finder from the brands in a leading ftyp box. The major brand
// and up to 64 compatible ones are gathered first, then tested in a fixed order in which the first
// match wins. Whatever matches no image brand goes to the QuickTime finder, including a file whose
// first box is not ftyp.
bool IsHeicBrand(std::string_view brand) {
  return brand == "heic" || brand == "heix" || brand == "heim" ||
         brand == "heis" || brand == "hevc" || brand == "hevx";
}

// The brands of any HEIF image file, whatever its coding.
bool IsImageFileBrand(std::string_view brand) {
  return brand == "mif1" || brand == "msf1" || brand == "mif2" ||
         brand == "heif";
}

bool IsAvifBrand(std::string_view brand) {
  return brand == "avif" || brand == "avis";
}

}  // namespace

ContainerFinds FindIsoBoxBlocks(ByteSource& source) {
  ContainerFinds finds;
  BoxReader top = TopLevelBoxes(source);
  std::optional<Box> ftyp = top.Next();
  std::string major;
  std::vector<std::string> compatible;
  // The payload is the major brand (4 bytes), a minor version (4, skipped) and then the compatible
  // brands, hence the 8 both here and in the loop's start.
  if (ftyp && ftyp->Is("ftyp") && ftyp->payload_size() >= 8) {
    major = source.ReadFilled(ftyp->payload, 4);
    // At most 64 compatible brands are looked at.
    for (int64_t at = ftyp->payload + 8;
         at + 4 <= ftyp->end && compatible.size() < 64; at += 4) {
      compatible.push_back(source.ReadFilled(at, 4));
    }
  }
  auto any = [&](bool (*fits)(std::string_view)) {
    for (const std::string& brand : compatible) {
      if (fits(brand)) return true;
    }
    return false;
  };
  const bool heic = IsHeicBrand(major) || any(IsHeicBrand);
  const bool avif = IsAvifBrand(major) || any(IsAvifBrand);
  const bool image = IsImageFileBrand(major) || any(IsImageFileBrand);
  if (major == "crx ") {
    finds.format = "CR3";
    FindCr3Blocks(source, finds);
  } else if (IsAvifBrand(major) || (avif && !heic)) {
    // An AVIF major brand decides alone, but a merely compatible one gives way to any HEIC brand:
    // major "mif1" with "avif" and "heic" listed ends as HEIF.
    finds.format = "AVIF";
    FindHeifBlocks(source, finds);
  } else if (heic || image) {
    finds.format = "HEIF";
    FindHeifBlocks(source, finds);
  } else {
    // Three characters cover the numbered variants, such as "3gp5". An empty major brand falls
    // through to MP4.
    const std::string family = major.substr(0, 3);
    finds.format = major == "qt  "                      ? "MOV"
                   : family == "3gp" || family == "3g2" ? "3GP"
                                                        : "MP4";
    FindQuickTimeBlocks(source, finds);
  }
  return finds;
}

ContainerFinds FindMovieBlocks(ByteSource& source) {
  ContainerFinds finds;
  finds.format = "MOV";
  FindQuickTimeBlocks(source, finds);
  return finds;
}

}  // namespace rideridu

// An XMP packet on its own (a sidecar listed by itself): the whole file is
// the packet, which the reader parses.
#include "exif/container_finds.h"

namespace rideridu {

ContainerFinds FindXmpFileBlocks(ByteSource& source) {
  ContainerFinds finds;
  finds.format = "XMP";
  finds.xmp_file = true;
  finds.xmp = ByteRange{0, source.size()};
  return finds;
}

}  // namespace rideridu

// The containers the reader reads, one row each: its kind, how its first
// bytes are recognised, and the front end that finds its metadata blocks.
// Adding a container is one row and one front end.
#pragma once

#include <string_view>

#include "exif/byte_source.h"
#include "exif/container_finds.h"

namespace rideridu {

enum class ContainerKind {
  kUnknown,  // no row matched: looked through as a JPEG that is none
  kJpeg,
  kTiff,       // TIFF, DNG and the raw files that are TIFF inside (ORF, RW2)
  kRaf,        // Fujifilm raw: a JPEG inside its header
  kIsoBoxes,   // ftyp-led files: HEIF, AVIF, CR3, MOV, MP4, 3GP
  kQuickTime,  // a QuickTime movie without ftyp (moov, mdat, wide, ... first)
  kPng,
  kWebp,
  kJxlContainer,
  kJxlCodestream,  // a bare JPEG XL code stream: it holds no metadata
  kXmp,            // an XMP packet on its own (a sidecar)
};

struct ContainerRow {
  ContainerKind kind;
  // Whether the file's first bytes (up to 64, fewer in a shorter file) are
  // this container's.
  bool (*recognises)(std::string_view head);
  // The front end. It never throws for the container's content.
  ContainerFinds (*find_blocks)(ByteSource& source);
};

// The row of the first container whose first bytes the file has; the
// unknown row when none has them.
const ContainerRow& RecogniseContainer(ByteSource& source);

}  // namespace rideridu

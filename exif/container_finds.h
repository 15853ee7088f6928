// What a container front end finds in its file: where the metadata blocks
// lie, for the one TIFF walk and the XMP parser to read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "exif/exif_walk.h"

namespace rideridu {

struct ByteRange {
  int64_t offset = 0;
  int64_t length = 0;
};

// A video's metadata as its keys and user data give it.
struct QuickTimeFinds {
  std::string iso6709;        // "+32.0929+034.8620+028.518/"
  std::string creation_date;  // com.apple.quicktime.creationdate as written
  std::string
      movie_created;  // the movie header's time: "2019:07:24 08:25:57" (UTC)
  std::string make;
  std::string model;
  // The 3GPP location box (udta/loci) of older phones' videos: degrees and
  // metres in 16.16 fixed point, as millionths and hundredths.
  std::optional<int64_t> loci_latitude_microdegrees;
  std::optional<int64_t> loci_longitude_microdegrees;
  std::optional<int64_t> loci_altitude_centimetres;
};

// A TIFF block whose IFD0 is one directory of another role: CR3 keeps IFD0,
// the Exif directory and the GPS directory in TIFF blocks of their own.
struct DirectoryBlock {
  TiffBlock block;
  DirectoryRole role;
};

struct ContainerFinds {
  // "HEIF", "TIFF", ...; as the summary names it. Empty for a file of no
  // known kind, which then gets no format.
  std::string format;
  // Whether the summary names the format: a JPEG's says "JFIF" or nothing.
  bool format_in_summary = true;
  bool jfif_first = false;  // JPEG: a JFIF segment comes first
  std::optional<TiffBlock> exif;  // a TIFF block in the file
  // An Exif block that had to be put together or decoded (several extents, a
  // hexadecimal text): a TIFF header first.
  std::optional<std::string> exif_bytes;
  // Directories kept in TIFF blocks of their own, walked in this order.
  std::vector<DirectoryBlock> directories;
  // Whether a position found in the Exif data is the file's own: not for a
  // file of no known kind.
  bool exif_position_is_own = true;
  std::optional<ByteRange> xmp;          // an XMP packet in the file
  std::optional<std::string> xmp_bytes;  // one that had to be decompressed
  // JPEG: where the segments after the Exif segment begin. An XMP packet
  // there is looked for only when the Exif data gave no position, so a sweep
  // of geotagged JPEGs reads nothing more.
  std::optional<int64_t> xmp_segments_from;
  // The whole file is an XMP packet (a sidecar read on its own).
  bool xmp_file = false;
  std::optional<QuickTimeFinds> quicktime;
  // Things the listing should say: a damaged structure, a compressed block
  // that was skipped.
  std::vector<std::string> notes;
};

// The front ends, one per container family. None throws for the container's
// content; each caps what it walks.
// JPEG: the Exif segment, and an XMP segment passed on the way to it.
ContainerFinds FindJpegBlocks(ByteSource& source);
// A file of no known kind, looked through as a JPEG would be.
ContainerFinds FindUnknownBlocks(ByteSource& source);
// HEIF, AVIF, CR3, MOV, MP4 and 3GP, by the ftyp box's brands.
ContainerFinds FindIsoBoxBlocks(ByteSource& source);
// A QuickTime movie that starts without ftyp.
ContainerFinds FindMovieBlocks(ByteSource& source);
// The parts of FindIsoBoxBlocks, after the format is known.
void FindHeifBlocks(ByteSource& source, ContainerFinds& finds);
void FindCr3Blocks(ByteSource& source, ContainerFinds& finds);
void FindQuickTimeBlocks(ByteSource& source, ContainerFinds& finds);
ContainerFinds FindTiffBlocks(ByteSource& source);  // TIFF and TIFF-based raw
ContainerFinds FindRafBlocks(ByteSource& source);
ContainerFinds FindPngBlocks(ByteSource& source);
ContainerFinds FindWebpBlocks(ByteSource& source);
ContainerFinds FindJxlBlocks(ByteSource& source);
// A bare JPEG XL code stream: it holds no metadata.
ContainerFinds FindJxlCodestreamBlocks(ByteSource& source);
// An XMP packet on its own.
ContainerFinds FindXmpFileBlocks(ByteSource& source);

// The Exif APP1 segment of a JPEG stream that starts (FF D8) at `start`: the
// TIFF block inside it. None when there is none.
std::optional<TiffBlock> FindJpegExif(ByteSource& source, int64_t start,
                                      bool* jfif_first);
// The XMP packet of a JPEG (APP1 "http://ns.adobe.com/xap/1.0/\0"), if any,
// looked for in the segments from the file position `from` (a marker's) on.
std::optional<ByteRange> FindJpegXmp(ByteSource& source, int64_t from = 2);

}  // namespace rideridu

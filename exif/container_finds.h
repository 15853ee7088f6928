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

struct ContainerFinds {
  std::string format;  // "HEIF", "TIFF", ...; as the summary names it
  std::optional<TiffBlock> exif;  // a TIFF block in the file
  // An Exif block that had to be put together or decoded (several extents, a
  // hexadecimal text): a TIFF header first.
  std::optional<std::string> exif_bytes;
  // CR3: the TIFF blocks that hold IFD0, the Exif directory and the GPS one.
  std::optional<TiffBlock> cr3_ifd0;
  std::optional<TiffBlock> cr3_exif;
  std::optional<TiffBlock> cr3_gps;
  std::optional<ByteRange> xmp;          // an XMP packet in the file
  std::optional<std::string> xmp_bytes;  // one that had to be decompressed
  std::optional<QuickTimeFinds> quicktime;
  // Things the listing should say: a damaged structure, a compressed block
  // that was skipped.
  std::vector<std::string> notes;
};

// The front ends, one per container family. None throws for the container's
// content; each caps what it walks.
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
// The XMP packet of a JPEG (APP1 "http://ns.adobe.com/xap/1.0/\0"), if any,
// looked for in the segments from the file position `from` (a marker's) on.
std::optional<ByteRange> FindJpegXmp(ByteSource& source, int64_t from = 2);

}  // namespace rideridu

// Builds the containers the reader knows around a TIFF block (see
// BuildTiff): ISO boxes (HEIF, AVIF, CR3, JPEG XL, MOV/MP4), PNG chunks, RIFF
// WebP, RAF, and XMP packets. Each builder takes the options that a front end
// must cope with; sizes can be made hostile by patching the result.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rideridu::testing {

// An ISO box: 4-byte big-endian size, type, payload. `large` writes the size
// as 1 and an 8-byte size after the type.
std::string IsoBox(std::string_view type, std::string_view payload,
                   bool large = false);
// A full box: one byte of version, three of flags, payload.
std::string FullBox(std::string_view type, int version,
                    std::string_view payload);
std::string BigEndian(uint64_t value, int bytes);

struct HeifOptions {
  std::string major_brand = "heic";
  int iloc_version = 1;  // 0, 1 or 2
  int offset_size = 4;   // 0, 4 or 8 (0 needs idat or a single extent at 0)
  int length_size = 4;
  int base_offset_size = 0;
  bool in_idat = false;         // construction method 1
  int extents = 1;              // the Exif item split over this many extents
  bool meta_after_mdat = true;  // metadata at the end, as phones write it
  bool exif_describes_primary = true;
  std::string exif_prefix = std::string("Exif\0\0", 6);  // before the TIFF
  // When set, the Exif item starts with these bytes instead of the 4-byte
  // offset and the prefix (a writer that leaves the offset out, say).
  std::optional<std::string> exif_item_head;
  std::optional<std::string> xmp;  // an XMP item (mime application/rdf+xml)
  bool exif_item = true;
};
std::string BuildHeif(const std::string& tiff, const HeifOptions& options = {});

// A CR3: moov / Canon uuid / CMT1 (IFD0), CMT2 (Exif), CMT4 (GPS), each a
// TIFF block whose IFD0 is that directory.
std::string BuildCr3(const std::string& cmt1, const std::string& cmt2,
                     const std::string& cmt4);

struct MovieOptions {
  std::string major_brand = "qt  ";
  std::optional<std::string> key_location;  // moov/meta keys ISO 6709 text
  std::optional<std::string> user_data_location;  // moov/udta/©xyz
  std::optional<std::string> creation_date;
  std::optional<std::string> model;
  uint32_t movie_created = 0;  // mvhd, seconds since 1904
  size_t media_bytes = 64;     // mdat before moov
};
std::string BuildMovie(const MovieOptions& options);

enum class PngExif {
  kExifChunk,
  kExifChunkWithName,
  kRawProfileText,
  kRawProfileWithoutName,  // the TIFF block without "Exif\0\0" before it
  kRawProfileCompressed,
  kNone
};
std::string BuildPng(const std::string& tiff, PngExif form,
                     std::optional<std::string> xmp = std::nullopt,
                     bool exif_after_image = false);

std::string BuildWebp(const std::string& tiff, bool exif_name_first,
                      std::optional<std::string> xmp = std::nullopt);

// JPEG XL container: signature box, ftyp, the Exif box (or a brob box that
// holds it compressed), a code stream box.
std::string BuildJxl(const std::string& tiff, bool compressed = false);

// RAF: header, the JPEG's offset and length at byte 84, the JPEG.
std::string BuildRaf(const std::string& jpeg);

// An XMP packet with these properties; `attributes` writes them as
// attributes of rdf:Description, otherwise as child elements.
struct XmpFields {
  std::string latitude;   // "53,7.95354N"
  std::string longitude;  // "8,43.15176E"
  std::string altitude;   // "1942420/1000"
  std::string altitude_ref;
  std::string model;
  std::string date_time_original;  // "2014-04-27T12:42:47"
  bool attributes = true;
  std::string exif_prefix = "exif";  // any prefix bound to the Exif namespace
};
std::string BuildXmp(const XmpFields& fields);

// The position every container photo below holds: 33.856783 S, 151.215372 E,
// 58.5 m; camera "Box Camera", taken 2024:05:06 07:08:09 (videos: their own
// date). `format` and `source` are what a read must report.
struct ContainerPhoto {
  std::string name;
  std::string bytes;
  std::string format;
  std::string source;  // "exif", "xmp", "quicktime"
  bool has_altitude = true;
};
std::vector<ContainerPhoto> ContainerPhotos();

}  // namespace rideridu::testing

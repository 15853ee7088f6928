// What a read gives about the photograph's place and time: the map pages and
// the GPX file are written from it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "exif/utc_time.h"

namespace rideridu {

// Where the position of a read came from.
enum class PositionSource {
  kNone,        // no position
  kExif,        // the Exif GPS directory of the file
  kXmp,         // an XMP packet inside the file
  kXmpSidecar,  // a NAME.xmp or NAME.EXT.xmp file beside the photograph
  kQuickTime,   // a video's ISO 6709 location text
};

// The source's name in `list --json` and the listing: "exif", "xmp",
// "xmp-sidecar", "quicktime"; empty for kNone.
inline std::string_view PositionSourceName(PositionSource source) {
  switch (source) {
    case PositionSource::kExif:
      return "exif";
    case PositionSource::kXmp:
      return "xmp";
    case PositionSource::kXmpSidecar:
      return "xmp-sidecar";
    case PositionSource::kQuickTime:
      return "quicktime";
    case PositionSource::kNone:
      break;
  }
  return "";
}

// An embedded JPEG thumbnail (Exif IFD1), checked to lie inside the file and
// to begin with FF D8.
struct ThumbnailRange {
  uint64_t offset = 0;  // absolute file position of its first byte
  uint64_t length = 0;  // bytes
};

struct PhotoPosition {
  // Signed decimal degrees in millionths, rounded once from the exact sum of
  // degrees, minutes and seconds: -33856783 is 33.856783 degrees south (or
  // west). None when the photograph gave no coordinate.
  std::optional<int64_t> latitude_microdegrees;
  std::optional<int64_t> longitude_microdegrees;
  // Metres in hundredths, rounded once, negative below sea level; none when
  // the photograph gave no altitude.
  std::optional<int64_t> altitude_centimetres;
  std::string
      time;  // "14:05": hour and minute of the creation date-time (tag 0x9003)
  std::string camera;  // camera model (tag 0x0110) without its terminating NUL
  std::string datetime;  // "2009:07:14 16:32:08": creation date-time without
                         // NUL; empty when none
  std::string offset;  // "+02:00": OffsetTimeOriginal (tag 0x9011) without NUL;
                       // empty when none
  std::string subsec;  // "25": SubSecTimeOriginal (tag 0x9291), the digits of
                       // the second's fraction; empty when none
  // The container as the summary names it: "JPEG", "HEIF", "TIFF", "PNG",
  // "WebP", "JPEG XL", "MOV", "MP4", "XMP", "CR3", "RAF", ...; empty when the
  // file is of no kind the reader knows.
  std::string format;
  PositionSource position_source = PositionSource::kNone;
  // The GPS date and time stamps (which are UTC) as seconds since 1970 (see
  // utc_time.h) when both are present and valid; none otherwise.
  std::optional<int64_t> gps_utc;
  // Set only by FindEmbeddedThumbnail (photo_reader.h): the reads of a sweep
  // and of a listing do not look for it.
  std::optional<ThumbnailRange> thumbnail;

  // What every read of a sweep starts from, so no photograph shows another's
  // values.
  void ResetForRead() { *this = PhotoPosition{}; }
  // "2009-07-14T14:32:08Z", or empty without a GPS time.
  std::string GpsUtcText() const {
    return gps_utc ? UtcSecondsText(*gps_utc) : std::string();
  }
  bool HasPosition() const {
    return latitude_microdegrees.has_value() &&
           longitude_microdegrees.has_value();
  }
};

// A position that can be: latitude within ±90°, longitude within ±180°. A read
// keeps numbers beyond these (the listing shows them with a note); outputs
// leave such a photograph out.
inline bool PositionInRange(const PhotoPosition& p) {
  return p.HasPosition() && *p.latitude_microdegrees >= -90'000'000 &&
         *p.latitude_microdegrees <= 90'000'000 &&
         *p.longitude_microdegrees >= -180'000'000 &&
         *p.longitude_microdegrees <= 180'000'000;
}

}  // namespace rideridu

// The position, camera and date-time of an XMP packet (inside a photograph or
// in a sidecar file), parsed with an XML parser.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rideridu {

// What an XMP packet says; each field empty or none when it says nothing
// usable.
struct XmpFinds {
  bool parsed = false;  // the packet is well-formed XML
  std::string error;    // the parser's reason when it is not
  std::optional<int64_t> latitude_microdegrees;   // exif:GPSLatitude
  std::optional<int64_t> longitude_microdegrees;  // exif:GPSLongitude
  std::optional<int64_t> altitude_centimetres;  // exif:GPSAltitude with its ref
  std::string camera;                           // tiff:Model
  std::string datetime;  // "2014:04:27 12:42:47", from exif:DateTimeOriginal,
                         // else xmp:CreateDate, else photoshop:DateCreated
  std::string offset;    // "+02:00" when that date-time gives its zone
  std::string gps_utc;   // "2014-04-27T10:42:47Z" from exif:GPSTimeStamp
  // The same as seconds since 1970 (utc_time.h), when it is a valid time.
  std::optional<int64_t> gps_utc_seconds;

  bool HasPosition() const {
    return latitude_microdegrees.has_value() &&
           longitude_microdegrees.has_value();
  }
};

// Packets larger than this are not parsed (a sidecar is a few KiB; a photo
// manager's edit history some hundreds).
inline constexpr size_t kLargestXmpPacket = 16 * 1024 * 1024;

// Parses `packet` (UTF-8, UTF-16 or UTF-32 XML). Never throws on its content.
XmpFinds ParseXmp(std::string_view packet);

// False when a UTF-8 packet cannot give a position because the names
// GPSLatitude and GPSLongitude do not occur in it at all (an XML name cannot
// be escaped): a sweep then leaves the packet unparsed. Nothing is read from
// the text this way; ParseXmp finds the values.
bool MayHoldXmpPosition(std::string_view packet);

// "53,7.95354N" or "53,7,57.21N" (the XMP forms), or signed decimal degrees:
// signed millionths of a degree, rounded once. None for any other text.
std::optional<int64_t> XmpCoordinate(std::string_view text, bool latitude);

// The listing lines of what the packet gave: (kind, text), each caption
// starting with `prefix` ("XMP" or "Sidecar XMP").
std::vector<std::pair<int, std::string>> XmpListingLines(
    const XmpFinds& finds, const std::string& prefix);

// "53.132559°" (the degree sign in Windows-1252).
std::string MicrodegreesListingText(int64_t microdegrees);

}  // namespace rideridu

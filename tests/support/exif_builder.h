// Builds JPEG photographs with an Exif segment for tests: either byte order, an
// optional JFIF segment of any length, other segments before the Exif one,
// IFD0, Exif, GPS and Panasonic maker-note directories, values inline or stored
// at offsets.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rideridu::testing {

// One directory entry. Values are encoded in the photo's byte order when the
// photo is built; a value of more than four bytes is stored after its
// directory.
struct Entry {
  uint16_t tag = 0;
  uint16_t type = 0;
  uint32_t count = 0;
  std::string bytes;  // one-byte types: the bytes in file order
  std::vector<int64_t>
      numbers;  // wider types; rationals as numerator, denominator
  std::optional<uint32_t>
      value_field;  // forces the value field; nothing is stored
};

Entry Ascii(uint16_t tag, std::string_view text);  // adds the terminating NUL
Entry Bytes(uint16_t tag, uint16_t type, std::string_view bytes);
Entry Shorts(uint16_t tag, std::vector<uint32_t> values);
Entry Longs(uint16_t tag, std::vector<uint32_t> values);
Entry Rationals(uint16_t tag, std::vector<std::pair<int64_t, int64_t>> values);
Entry SRationals(uint16_t tag, std::vector<std::pair<int64_t, int64_t>> values);
// Exactly these twelve bytes' worth: tag, type, count and a raw value field.
Entry RawEntry(uint16_t tag, uint16_t type, uint32_t count,
               uint32_t value_field);

struct Photo {
  bool intel = true;
  std::optional<uint16_t> jfif_length;  // APP0 "JFIF"; 16 is the minimal one
  std::vector<std::string>
      segments_before_exif;  // whole segments, see Segment()
  uint32_t ifd0_offset = 8;
  std::vector<Entry> ifd0;
  std::vector<Entry>
      ifd0_after_pointers;  // IFD0 entries placed after the pointers
  std::vector<Entry> exif;
  std::vector<Entry> gps;  // a GPS pointer is added to IFD0 when not empty
  std::vector<Entry>
      panasonic;  // a Panasonic maker note in the Exif directory when not empty
  bool exif_pointer =
      true;  // add the Exif pointer (0x8769) after the IFD0 entries
  bool gps_pointer_first =
      false;               // put the GPS pointer before the Exif pointer
  size_t body_bytes = 64;  // compressed image data after the Exif segment
};

// A marker segment: FF marker, 2-byte length, payload.
std::string Segment(uint8_t marker, std::string_view payload);

std::string BuildJpeg(const Photo& photo);
// The photo's TIFF block alone (header, directories, values), as the other
// containers hold it; the JPEG fields of `photo` are not used.
std::string BuildTiff(const Photo& photo);
void WriteFile(const std::filesystem::path& path, const std::string& bytes);
// The whole file as bytes; "" when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);
// How often `part` occurs in `text`, overlaps included.
int CountOf(const std::string& text, const std::string& part);

// A photo with camera model, creation date-time and a GPS position; a negative
// latitude or longitude gets the S or W reference.
Photo GeotaggedPhoto(double latitude, double longitude,
                     std::optional<double> altitude,
                     std::string_view camera = "Test Camera",
                     std::string_view datetime = "2024:05:06 07:08:09");

// GPS entries (references and three rationals) for a position.
std::vector<Entry> GpsPositionEntries(double latitude, double longitude,
                                      std::optional<double> altitude);

// A folder under the system's temp folder that is removed with the object.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace rideridu::testing

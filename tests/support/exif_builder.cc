// Lays out a TIFF structure inside an APP1 segment:
//   header (8 bytes) | IFD0 + its values | Exif IFD + values | GPS IFD + values
//   | maker note ("Panasonic\0\0\0" + IFD + values)
// Every offset counts from the TIFF header, as in real photographs.
#include "tests/support/exif_builder.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace rideridu::testing {
namespace {

// Size of one value. Types 5 and 10 are pairs of 4-byte numbers; types not listed, 0 and 7 among
// them, count as single bytes.
int TypeBytes(uint16_t type) {
  switch (type) {
    case 3:
    case 8:
      return 2;
    case 4:
    case 9:
    case 11:
      return 4;
    case 5:
    case 10:
    case 12:
      return 8;
    default:
      return 1;
  }
}

class Writer {
 public:
  explicit Writer(bool intel) : intel_(intel) {}
  void U8(uint8_t v) { out_.push_back(static_cast<char>(v)); }
  void U16(uint32_t v) { Put(v, 2); }
  void U32(uint32_t v) { Put(v, 4); }
  void Raw(std::string_view bytes) { out_.append(bytes); }
  std::string& bytes() { return out_; }

 private:
  void Put(uint64_t v, int n) {
    for (int i = 0; i < n; ++i) {
      // For 0x0102 in two bytes, Intel shifts by 0 then 8 and gives 02 01; Motorola shifts by 8
      // then 0 and gives 01 02.
      int shift = intel_ ? 8 * i : 8 * (n - 1 - i);
      U8(static_cast<uint8_t>(v >> shift));
    }
  }
  bool intel_;
  std::string out_;
};

// The value as it stands in the file, before any padding. Ready-made bytes are used only for
// one-byte types without numbers. A rational arrives as two numbers, each written in 4 bytes, and
// negative ones wrap to two's complement: -1000 becomes 0xFFFFFC18.
std::string EncodeValue(const Entry& e, bool intel) {
  if (TypeBytes(e.type) == 1 && e.numbers.empty()) return e.bytes;
  Writer w(intel);
  for (int64_t n : e.numbers) {
    switch (TypeBytes(e.type)) {
      case 1:
        w.U8(static_cast<uint8_t>(n));
        break;
      case 2:
        w.U16(static_cast<uint32_t>(n));
        break;
      default:
        w.U32(static_cast<uint32_t>(n));
        break;
    }
  }
  return w.bytes();
}

size_t Padded(size_t n) { return n + (n & 1); }

// Must agree to the byte with what BuildIfd writes, because BuildTiff places the later directories
// by this size before any is built. One entry with a 5-byte value takes 2 + 12 + 4 + 6 = 24 bytes;
// an empty directory still takes 6.
size_t IfdSize(const std::vector<Entry>& entries, bool intel) {
  size_t size = 2 + 12 * entries.size() + 4;
  for (const Entry& e : entries) {
    std::string value = EncodeValue(e, intel);
    if (!e.value_field && value.size() > 4) size += Padded(value.size());
  }
  return size;
}

// A directory starting at TIFF offset `start`, its long values right after it.
std::string BuildIfd(const std::vector<Entry>& entries, uint32_t start,
                     bool intel) {
  Writer dir(intel);
  std::string data;
  uint32_t data_offset =
      start + 2 + 12 * static_cast<uint32_t>(entries.size()) + 4;
  dir.U16(static_cast<uint32_t>(entries.size()));
  for (const Entry& e : entries) {
    dir.U16(e.tag);
    dir.U16(e.type);
    dir.U32(e.count);
    std::string value = EncodeValue(e, intel);
    // A fixed value field wins over the entry's own data: it is written as it is, and nothing is
    // added to the data area.
    if (e.value_field) {
      dir.U32(*e.value_field);
    } else if (value.size() <= 4) {
      // Short values fill the field from its first byte in either byte order, so a Motorola SHORT
      // of 1 gives 00 01 00 00.
      value.resize(4, '\0');
      dir.Raw(value);
    } else {
      dir.U32(data_offset + static_cast<uint32_t>(data.size()));
      data += value;
      // Keeps the next value at an even distance from the start, and matches the padding counted
      // in IfdSize.
      if (data.size() & 1) data.push_back('\0');
    }
  }
  dir.U32(0);  // no next directory
  return dir.bytes() + data;
}

// JPEG segment lengths are big-endian whatever the TIFF block's byte order.
std::string Big16(size_t v) {
  return {static_cast<char>((v >> 8) & 0xFF), static_cast<char>(v & 0xFF)};
}

// Drops the sign, which the caller gives as a reference letter. Rounding once, before the split,
// keeps the seconds below 60. For 33.856783 the total is 1218844188, which gives 33 degrees, 51
// minutes and 244188/10000 seconds.
void ToDms(double value, std::vector<std::pair<int64_t, int64_t>>& out) {
  // Whole degrees, whole minutes and seconds in ten-thousandths: exact to 1e-7
  // degree.
  int64_t tenth_ms = std::llround(std::fabs(value) * 3600.0 * 10000.0);
  out = {{tenth_ms / 36000000, 1},
         {(tenth_ms / 600000) % 60, 1},
         {tenth_ms % 600000, 10000}};
}

}  // namespace

// The count includes the closing NUL, so "S" has count 2.
Entry Ascii(uint16_t tag, std::string_view text) {
  std::string bytes(text);
  bytes.push_back('\0');
  return Bytes(tag, 2, bytes);
}

Entry Bytes(uint16_t tag, uint16_t type, std::string_view bytes) {
  Entry e;
  e.tag = tag;
  e.type = type;
  e.count = static_cast<uint32_t>(bytes.size());
  e.bytes = std::string(bytes);
  return e;
}

Entry Shorts(uint16_t tag, std::vector<uint32_t> values) {
  Entry e{tag, 3, static_cast<uint32_t>(values.size()), {}, {}, {}};
  for (uint32_t v : values) e.numbers.push_back(v);
  return e;
}

Entry Longs(uint16_t tag, std::vector<uint32_t> values) {
  Entry e{tag, 4, static_cast<uint32_t>(values.size()), {}, {}, {}};
  for (uint32_t v : values) e.numbers.push_back(v);
  return e;
}

// The count is the number of pairs, while `numbers` holds two items for each.
Entry Rationals(uint16_t tag, std::vector<std::pair<int64_t, int64_t>> values) {
  Entry e{tag, 5, static_cast<uint32_t>(values.size()), {}, {}, {}};
  for (auto [n, d] : values) {
    e.numbers.push_back(n);
    e.numbers.push_back(d);
  }
  return e;
}

Entry SRationals(uint16_t tag,
                 std::vector<std::pair<int64_t, int64_t>> values) {
  Entry e = Rationals(tag, std::move(values));
  e.type = 10;
  return e;
}

// The count and value field reach the file unchecked, so an entry can claim data that is not
// there.
Entry RawEntry(uint16_t tag, uint16_t type, uint32_t count,
               uint32_t value_field) {
  return Entry{tag, type, count, {}, {}, value_field};
}

// The length covers its own two bytes but not the marker, so a payload may hold at most 65533
// bytes.
std::string Segment(uint8_t marker, std::string_view payload) {
  return std::string("\xFF", 1) + static_cast<char>(marker) +
         Big16(payload.size() + 2) + std::string(payload);
}

// Works in two passes: the directories are first completed with placeholder pointers, so that
// their sizes are final, then the offsets are worked out and filled in. Adding or removing an
// entry after the sizes are taken would shift everything behind it.
std::string BuildTiff(const Photo& photo) {
  const bool intel = photo.intel;
  std::vector<Entry> ifd0 = photo.ifd0;
  std::vector<Entry> exif = photo.exif;
  Entry exif_pointer = Longs(0x8769, {0});
  Entry gps_pointer = Longs(0x8825, {0});
  bool has_gps = !photo.gps.empty();
  if (has_gps && photo.gps_pointer_first) ifd0.push_back(gps_pointer);
  // Without the pointer the Exif directory is still written, but nothing in IFD0 leads to it.
  if (photo.exif_pointer) ifd0.push_back(exif_pointer);
  if (has_gps && !photo.gps_pointer_first) ifd0.push_back(gps_pointer);
  ifd0.insert(ifd0.end(), photo.ifd0_after_pointers.begin(),
              photo.ifd0_after_pointers.end());
  bool has_maker_note = !photo.panasonic.empty();
  // A placeholder that takes up its 12 bytes in the size. It must stay last, since exif.back() is
  // replaced below.
  if (has_maker_note) exif.push_back(RawEntry(0x927C, 7, 0, 0));

  uint32_t exif_offset =
      photo.ifd0_offset + static_cast<uint32_t>(IfdSize(ifd0, intel));
  uint32_t gps_offset =
      exif_offset + static_cast<uint32_t>(IfdSize(exif, intel));
  uint32_t maker_offset =
      gps_offset + static_cast<uint32_t>(IfdSize(photo.gps, intel));
  // Only pointers that still hold 0 are filled in, so a caller's own pointer with another value
  // survives.
  for (Entry& e : ifd0) {
    if (e.tag == 0x8769 && e.numbers == exif_pointer.numbers)
      e.numbers = {exif_offset};
    if (e.tag == 0x8825 && e.numbers == gps_pointer.numbers)
      e.numbers = {gps_offset};
  }
  std::string maker_note;
  if (has_maker_note) {
    // The directory starts after the 12-byte name, and its offsets count from the TIFF header, not
    // from the maker note.
    maker_note = std::string("Panasonic\0\0\0", 12) +
                 BuildIfd(photo.panasonic, maker_offset + 12, intel);
    exif.back() = RawEntry(0x927C, 7, static_cast<uint32_t>(maker_note.size()),
                           maker_offset);
  }

  Writer tiff(intel);
  tiff.Raw(intel ? "II" : "MM");
  tiff.U16(42);
  tiff.U32(photo.ifd0_offset);
  std::string body = tiff.bytes();
  // Fills the gap when IFD0 starts later than byte 8: an offset of 16 adds eight zero bytes.
  body.resize(std::max<size_t>(body.size(), photo.ifd0_offset), '\0');
  body += BuildIfd(ifd0, photo.ifd0_offset, intel);
  body += BuildIfd(exif, exif_offset, intel);
  // Written even when empty, because maker_offset already counts its 6 bytes.
  body += BuildIfd(photo.gps, gps_offset, intel);
  body += maker_note;
  return body;
}

std::string BuildJpeg(const Photo& photo) {
  const std::string body = BuildTiff(photo);
  std::string jpeg = "\xFF\xD8";
  if (photo.jfif_length) {
    std::string payload("JFIF\0\x01\x01\x00\x00\x01\x00\x01\x00\x00", 14);
    // The given length includes its own two bytes, so it must be at least 2. At 16 the 14-byte
    // payload stays whole; smaller values cut it and larger ones pad it with zeros.
    payload.resize(*photo.jfif_length - 2, '\0');
    jpeg += Segment(0xE0, payload);
  }
  // These go in as they are, so each must already carry its marker and length.
  for (const std::string& s : photo.segments_before_exif) jpeg += s;
  jpeg += Segment(0xE1, std::string("Exif\0\0", 6) + body);
  jpeg += Segment(0xDB, std::string(65, '\x01'));  // a quantisation table
  jpeg += Segment(0xDA, std::string(10, '\0'));
  // The fixed seed gives the same bytes on every run.
  std::mt19937 noise(42);
  for (size_t i = 0; i < photo.body_bytes; ++i) {
    uint8_t b = static_cast<uint8_t>(noise());
    // 0xFF would begin a marker, so it is replaced to keep false ones out of the image data.
    jpeg.push_back(static_cast<char>(b == 0xFF ? 0xFE : b));
  }
  jpeg += "\xFF\xD9";
  return jpeg;
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed open leaves the stream in a failed state too, so this check also reports a path that
  // cannot be opened.
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// A file that cannot be opened reads as an empty string, without an error.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in),
                     std::istreambuf_iterator<char>());
}

int CountOf(const std::string& text, const std::string& part) {
  int count = 0;
  // Moves on by one character, so overlapping matches count: "aa" is found twice in "aaa".
  for (size_t at = text.find(part); at != std::string::npos;
       at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// The sign goes into the reference entries and the numbers stay positive; zero counts as N or E.
// Without an altitude both altitude entries are left out.
std::vector<Entry> GpsPositionEntries(double latitude, double longitude,
                                      std::optional<double> altitude) {
  std::vector<std::pair<int64_t, int64_t>> lat, lon;
  ToDms(latitude, lat);
  ToDms(longitude, lon);
  std::vector<Entry> gps = {
      Bytes(0x00, 1, std::string("\x02\x03\x00\x00", 4)),
      Ascii(0x01, latitude < 0 ? "S" : "N"),
      Rationals(0x02, lat),
      Ascii(0x03, longitude < 0 ? "W" : "E"),
      Rationals(0x04, lon),
  };
  if (altitude) {
    gps.push_back(
        Bytes(0x05, 1, std::string(1, *altitude < 0 ? '\x01' : '\x00')));
    // Rounded to hundredths: 12.5 becomes 1250/100.
    gps.push_back(
        Rationals(0x06, {{std::llround(std::fabs(*altitude) * 100), 100}}));
  }
  return gps;
}

Photo GeotaggedPhoto(double latitude, double longitude,
                     std::optional<double> altitude, std::string_view camera,
                     std::string_view datetime) {
  Photo photo;
  photo.ifd0 = {Ascii(0x010F, "Maker"), Ascii(0x0110, camera)};
  photo.exif = {Ascii(0x9003, datetime)};
  photo.gps = GpsPositionEntries(latitude, longitude, altitude);
  return photo;
}

TempFolder::TempFolder() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "rideridu-test-XXXXXX")
          .string();
  // mkdtemp creates the folder and writes its unique name over the X's in place, so `pattern` must
  // be writable and afterwards holds the real path.
  if (::mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // The error_code form does not throw when the removal fails, which matters in a destructor.
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace rideridu::testing

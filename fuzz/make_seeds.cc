// Writes the seed corpus of the reader's fuzz target: photographs from the test
// photo builder covering both byte orders, JFIF and other segments before the
// Exif one, values inline and at offsets, GPS and Panasonic maker notes; and
// every container (HEIF, CR3, TIFF, RAF, PNG, WebP, JPEG XL, videos, XMP).
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/container_builders.h"
#include "tests/support/exif_builder.h"

namespace {

using rideridu::testing::Ascii;
using rideridu::testing::BuildJpeg;
using rideridu::testing::Bytes;
using rideridu::testing::GeotaggedPhoto;
using rideridu::testing::Longs;
using rideridu::testing::Photo;
using rideridu::testing::Rationals;
using rideridu::testing::RawEntry;
using rideridu::testing::Segment;
using rideridu::testing::Shorts;
using rideridu::testing::SRationals;

// Each entry pairs a file stem with a photograph; main() adds ".jpg" to the stem, so two entries
// must not share a name or they would claim the same file.
std::vector<std::pair<std::string, Photo>> SeedPhotos() {
  std::vector<std::pair<std::string, Photo>> seeds;
  seeds.emplace_back("geotagged_intel",
                     GeotaggedPhoto(-33.856783, 151.215297, 58.25));

  // std::nullopt as the altitude gives a position without a height, which is a different case from
  // the altitude of zero in gps_first below.
  Photo motorola =
      GeotaggedPhoto(48.858222, -2.2945, std::nullopt, "Motorola Camera");
  motorola.intel = false;
  motorola.jfif_length = 16;
  seeds.emplace_back("geotagged_motorola_jfif", motorola);

  Photo full = GeotaggedPhoto(35.6586, 139.7454, -12.5);
  // The explicit length of 14 is the 11 letters plus three control bytes. Without it the string
  // would end at the first NUL and lose them.
  full.segments_before_exif = {
      Segment(0xE2, std::string("ICC_PROFILE\0\1\1", 14)),
      Segment(0xFE, "a comment")};
  full.ifd0.push_back(Shorts(0x0112, {1}));
  full.ifd0.push_back(Rationals(0x011A, {{72, 1}}));
  full.ifd0.push_back(Shorts(0x0128, {2}));
  full.ifd0.push_back(Ascii(0x0131, "Some Software 1.0"));
  full.ifd0.push_back(Ascii(0x0132, "2024:05:06 07:08:09"));
  full.ifd0.push_back(Longs(0x0201, {1234}));
  // This assignment replaces the whole exif list, while the ifd0 entries above are appended to
  // what GeotaggedPhoto() made. The text with NULs again needs its length: 8 + 9 = 17 bytes.
  full.exif = {Rationals(0x829A, {{1, 250}}),
               Rationals(0x829D, {{28, 10}}),
               Shorts(0x8827, {200}),
               Bytes(0x9000, 7, "0230"),
               Ascii(0x9003, "2024:05:06 07:08:09"),
               Ascii(0x9011, "+02:00"),
               SRationals(0x9201, {{-7, 3}}),
               SRationals(0x9204, {{-1, 3}}),
               Shorts(0x9207, {5}),
               Shorts(0x9209, {16}),
               Rationals(0x920A, {{50, 1}}),
               Bytes(0x9286, 7, std::string("ASCII\0\0\0a comment", 17)),
               Shorts(0xA001, {1}),
               Longs(0xA002, {640}),
               Longs(0xA003, {480})};
  full.panasonic = {Bytes(0x69, 7, "Japan"), Bytes(0x6B, 7, "Tokyo"),
                    Bytes(0x6D, 7, "Minato"), Bytes(0x6F, 7, "Tower")};
  seeds.emplace_back("many_tags_maker_note", full);

  // Zero latitude, longitude and altitude are real values here, so this seed reaches code that
  // might confuse zero with "not given".
  Photo gps_first = GeotaggedPhoto(0, 0, 0);
  gps_first.gps_pointer_first = true;
  gps_first.gps.push_back(Rationals(0x0007, {{14, 1}, {5, 1}, {30, 1}}));
  gps_first.gps.push_back(Ascii(0x001D, "2024:05:06"));
  seeds.emplace_back("gps_pointer_first", gps_first);

  // Starts from a default Photo rather than GeotaggedPhoto(), so it holds only the entries set
  // here: one in ifd0 and the GPS position without an altitude.
  Photo no_exif_pointer;
  no_exif_pointer.exif_pointer = false;
  no_exif_pointer.ifd0 = {Ascii(0x0110, "Phone")};
  no_exif_pointer.gps =
      rideridu::testing::GpsPositionEntries(10.5, 20.25, std::nullopt);
  seeds.emplace_back("gps_without_exif_pointer", no_exif_pointer);

  // The raw entries carry numbers near the limits of 32-bit arithmetic: 0x7FFFFFF0 + 0xFFFFFFFF,
  // for example, no longer fits in 32 bits.
  Photo odd;
  odd.ifd0 = {RawEntry(0x0110, 2, 0xFFFFFFFF, 0x7FFFFFF0),
              RawEntry(0x0000, 0, 0, 0), RawEntry(0x011A, 5, 1, 0xFFFFFFF0)};
  odd.gps = {RawEntry(0x0002, 5, 3, 0x7FFFFFFF), RawEntry(0x0001, 2, 2, 0x4E)};
  seeds.emplace_back("odd_fields", odd);

  return seeds;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <seed folder>\n", argv[0]);
    return 2;
  }
  std::filesystem::path folder = argv[1];
  // An existing folder is accepted, so the program can run again on the same corpus. A failure
  // throws, which nothing here catches, and ends the program.
  std::filesystem::create_directories(folder);
  for (const auto& [name, photo] : SeedPhotos()) {
    rideridu::testing::WriteFile(folder / (name + ".jpg"), BuildJpeg(photo));
  }
  // Every container front end, in each layout its tests build.
  for (const auto& photo : rideridu::testing::ContainerPhotos()) {
    std::string name = "container_" + photo.name;
    // Dots and slashes become '_' too, so a name like "a/b.c" gives the single file
    // "container_a_b_c" with no extension. Names that differ only in punctuation would end up the
    // same. The cast is needed because isalnum() is undefined for negative char values.
    for (char& c : name) {
      if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    rideridu::testing::WriteFile(folder / name, photo.bytes);
  }
  // No Exif at all: a bare JPEG start and end.
  rideridu::testing::WriteFile(folder / "no_exif.jpg",
                               std::string("\xFF\xD8\xFF\xD9", 4));
  return 0;
}

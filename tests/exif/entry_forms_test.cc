// Entry forms that real phones and cameras write: what the listing and the
// position show for each, in both byte orders, and a photo cut in its GPS
// values.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "exif/photo_listing.h"
#include "tests/support/entry_form_photos.h"
#include "tests/support/read_photo.h"

namespace rideridu {
namespace {

using ::testing::IsSupersetOf;
using testing::LatitudeOf;
using testing::LongitudeOf;
using testing::NamedPhoto;
using testing::ReadBytes;
using testing::ReadOutcome;

// Builds photos, reads them back through ReadBytes and checks the lines, the time and the position
// that come out. The first test takes the cases of EntryFormPhotos, looks each up in
// ExpectedByCase by its name without the byte order, and compares. The second finds the start of
// the GPS values with GpsValuesStart and cuts a geotagged photo at each length from there to the
// end; a coordinate may be missing after a cut, but one that is present must be exact.
struct Expected {
  std::vector<std::string> lines;  // among the listing's lines
  // A case that names only its lines expects this time and a position. The two date cases override
  // the time, the GPS pointer case the position.
  std::string time = "07:08";
  bool has_position = true;
};

// By case name without the byte order.
const std::map<std::string, Expected>& ExpectedByCase() {
  // Allocated once and never deleted, so references into the map stay valid until the process
  // ends.
  static const auto* cases = new std::map<std::string, Expected>{
      {"sub-second text", {{"Sub Sec Time (original): 935476"}}},
      {"short ASCII held inline",
       {{"Camera Make: DJI", "Camera Model: QSS", "Software used: 8.0",
         "Unallocated TAG ...........  $0300: LGE", "GPS Satellites: 06"}}},
      {"BYTE arrays",
       {{"Unallocated TAG ...........  $9C9B: T",
         "Unallocated TAG ...........  $8897: ABCDEF"}}},
      {"signed rationals",
       {{"Shutter speed value (Tv): 11.27", "Brightness (Bv): Not specified",
         "Exposure compensation: -1.0"}}},
      {"ASCII versions",
       {{"Exif version: 0230", "Supported Flashpix version: 0100"}}},
      {"blank date-time", {{}, ""}},
      {"date without time", {{}, ""}},
      {"type-0 entry",
       {{"Camera Make: Maker", "Software used: Not specified"}}},
      {"maker note past the file", {{}}},
      {"GPS pointer past the segment, no position", {{}, "07:08", false}},
  };
  return *cases;
}

TEST(EntryFormsTest, EachFormIsListedAsWrittenAndKeepsThePosition) {
  for (const NamedPhoto& p : testing::EntryFormPhotos()) {
    SCOPED_TRACE(p.name);
    // Cuts from the last " (" on, so both byte orders of a form share one expectation; a name
    // without it stays whole, since rfind then gives npos.
    const std::string name = p.name.substr(0, p.name.rfind(" ("));
    // Stops here with a test failure for a form that has no expectation; at() below would throw
    // instead.
    ASSERT_EQ(ExpectedByCase().count(name), 1u);
    const Expected& expected = ExpectedByCase().at(name);
    ReadOutcome r = ReadBytes(BuildJpeg(p.photo));
    EXPECT_EQ(r.error, "");
    EXPECT_TRUE(r.listing.completed);
    // Further lines are allowed, so a case with an empty list accepts whatever the listing holds.
    EXPECT_THAT(r.Lines(), IsSupersetOf(expected.lines));
    EXPECT_EQ(r.position.time, expected.time);
    if (expected.has_position) {
      EXPECT_EQ(LatitudeOf(r.position), "-33.856783");
      EXPECT_EQ(LongitudeOf(r.position), "151.215297");
      EXPECT_EQ(r.position.altitude_centimetres, 1250);
    } else {
      EXPECT_FALSE(r.position.HasPosition());
      EXPECT_EQ(r.listing.stats_text.find("GPS"), std::string::npos);
    }
  }
}

// The first file position of the GPS values: right after the GPS directory
// that the IFD0 pointer names (TIFF header at byte 12, no JFIF).
size_t GpsValuesStart(const std::string& bytes, bool intel) {
  auto number = [&](size_t at, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) {
      // Intel order keeps the low byte first, so the bytes are taken from the far end: 25 88 gives
      // 0x88, then 0x8825.
      uint8_t b = static_cast<uint8_t>(bytes[at + (intel ? n - 1 - i : i)]);
      v = (v << 8) | b;
    }
    return v;
  };
  const size_t tiff = 12;
  const size_t ifd0 = tiff + number(tiff + 4, 4);
  for (uint32_t i = 0; i < number(ifd0, 2); ++i) {
    size_t entry = ifd0 + 2 + 12 * i;
    if (number(entry, 2) == 0x8825) {
      size_t gps = tiff + number(entry + 8, 4);
      // Skips the two-byte count, 12 bytes an entry and the four-byte link to a next directory:
      // four entries put the values 2 + 48 + 4 = 54 bytes after gps.
      return gps + 2 + 12 * number(gps, 2) + 4;
    }
  }
  // No GPS values can start at byte 0, so 0 stands for "no GPS pointer"; the caller asserts
  // against it.
  return 0;
}

TEST(EntryFormsTest, APhotoCutInsideItsGpsValuesGivesTheRightPositionOrNone) {
  for (bool intel : {true, false}) {
    testing::Photo photo =
        testing::GeotaggedPhoto(-33.856783, 151.215297, 58.25);
    photo.intel = intel;
    const std::string full = BuildJpeg(photo);
    const size_t start = GpsValuesStart(full, intel);
    ASSERT_GT(start, 0u);
    // Cuts between the end of the latitude and the end of the longitude keep the first without
    // giving a position, so the two counts must differ.
    int with_latitude = 0, with_position = 0;
    // Starts where the directory is whole and none of its values is there; a shorter cut would
    // break the directory itself, which is an error and not a missing value.
    for (size_t n = start; n <= full.size(); ++n) {
      SCOPED_TRACE(n);
      ReadOutcome r = ReadBytes(full.substr(0, n));
      EXPECT_EQ(r.error, "");
      const PhotoPosition& p = r.position;
      if (p.latitude_microdegrees) {
        EXPECT_EQ(*p.latitude_microdegrees, -33856783);
        ++with_latitude;
      }
      if (p.longitude_microdegrees) {
        EXPECT_EQ(*p.longitude_microdegrees, 151215297);
      }
      if (p.altitude_centimetres) {
        EXPECT_EQ(*p.altitude_centimetres, 5825);
      }
      if (p.HasPosition()) ++with_position;
    }
    // The cuts run from before the latitude's rationals to the whole file.
    EXPECT_GT(with_latitude, with_position);
    EXPECT_GT(with_position, 0);
  }
}

}  // namespace
}  // namespace rideridu

// GPS entries as the listing shows them and the position texts they give.
#include "exif/gps_decoder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "exif/photo_listing.h"
#include "sweep/position_text.h"
#include "tests/support/exif_builder.h"
#include "tests/support/read_photo.h"

namespace rideridu {
namespace {

using testing::AltitudeOf;
using testing::LatitudeOf;
using testing::LongitudeOf;

using testing::Ascii;
using testing::Bytes;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::Entry;
using testing::Photo;
using testing::Rationals;
using testing::RawEntry;
using testing::ReadBytes;
using testing::ReadOutcome;
using testing::SRationals;

// Writes GPS entries into a photo, reads it back and compares two results: the lines of the
// listing, which show a value much as the file holds it, and the position, which combines a value
// with its reference and carries the sign. ReadGps does the building and reading for each test, in
// Intel order unless told otherwise. The tests go from sums of degrees, minutes and seconds over
// signs and single tags to the rules that end the directory walk and to values that lie outside
// the data or have another form.
ReadOutcome ReadGps(std::vector<Entry> gps, bool intel = true) {
  Photo photo;
  photo.intel = intel;
  photo.gps = std::move(gps);
  return ReadBytes(BuildJpeg(photo));
}

// The parameter is the intel flag of ReadGps, so each TEST_P runs once in each byte order and must
// give the same texts.
class GpsBothOrdersTest : public ::testing::TestWithParam<bool> {};

// 33 + 51/60 + 24.42/3600 is 33.856783 and 7/60 + 28.65/3600 is 0.124625. The reference "S" turns
// the position negative while the listed degrees stay unsigned.
TEST_P(GpsBothOrdersTest, SouthernLatitudeListsDegreesAndSignsOnlyThePosition) {
  ReadOutcome r = ReadGps(
      {Ascii(0x01, "S"), Rationals(0x02, {{33, 1}, {51, 1}, {2442, 100}}),
       Ascii(0x03, "E"), Rationals(0x04, {{0, 1}, {7, 1}, {2865, 100}})},
      GetParam());
  // \xB0 is the degree sign as a single byte. The literals are split after it where a digit
  // follows, because a hex escape takes in all hex digits after it: \xB051 would be one escape.
  EXPECT_THAT(r.Lines(kKindGps),
              ElementsAre("GPS Latitude ref: South",
                          "GPS Latitude: 33.856783\xB0   (33\xB0"
                          "51'24.42\")",
                          "GPS Longitude ref: East",
                          "GPS Longitude: 0.124625\xB0   (0\xB0"
                          "07'28.65\")"));
  EXPECT_EQ(LatitudeOf(r.position), "-33.856783");
  EXPECT_EQ(LongitudeOf(r.position), "0.124625");
  // Without an altitude entry the text is the one for no altitude, which differs from an altitude
  // of 0.
  EXPECT_EQ(AltitudeOf(r.position), kNoAltitudeText);
}

// A reference byte of 1 means below sea level: 1205/10 is listed as 120.5, and the minus appears
// in the position alone.
TEST_P(GpsBothOrdersTest, AltitudeBelowSeaLevelTakesItsReferenceSign) {
  ReadOutcome r = ReadGps(
      {Bytes(0x05, 1, std::string(1, '\x01')), Rationals(0x06, {{1205, 10}})},
      GetParam());
  EXPECT_THAT(r.Lines(), ElementsAre("GPS Altitude ref: Below Sea-Level",
                                     "GPS Altitude: 120.5 metres"));
  EXPECT_EQ(AltitudeOf(r.position), "-120.5");
}

INSTANTIATE_TEST_SUITE_P(ByteOrders, GpsBothOrdersTest, ::testing::Bool(),
                         [](const auto& info) {
                           return info.param ? "Intel" : "Motorola";
                         });

// One latitude as three numerator and denominator pairs, for degrees, minutes and seconds, written
// without a reference, so the expected values are positive.
struct DegreeCase {
  const char* name;
  std::vector<std::pair<int64_t, int64_t>> dms;
  const char* position;  // "" when no coordinate
  const char* line;
};

// Fractions in one part carry into the next: 51407/1000 minutes is 51'24.42" and 61/2 minutes is
// 30'30". A part with a zero denominator counts as zero, so 33/0 with 10 minutes leaves 10/60 =
// 0.166667; when all three are zero the line shows zeros but there is no coordinate. 9/5000 of a
// second is 0.0000005 degrees, exactly half of the last digit, and rounds up to 1.000001.
TEST(GpsDegreesTest, AddsDegreesMinutesAndSecondsExactly) {
  const DegreeCase cases[] = {
      {"whole",
       {{33, 1}, {51, 1}, {2442, 100}},
       "33.856783",
       "33.856783\xB0   (33\xB0"
       "51'24.42\")"},
      {"decimal minutes",
       {{33, 1}, {51407, 1000}, {0, 1}},
       "33.856783",
       "33.856783\xB0   (33\xB0"
       "51'24.42\")"},
      {"decimal degrees",
       {{33856783, 1000000}, {0, 1}, {0, 1}},
       "33.856783",
       "33.856783\xB0   (33\xB0"
       "51'24.42\")"},
      {"half minutes",
       {{10, 1}, {61, 2}, {0, 1}},
       "10.508333",
       "10.508333\xB0   (10\xB0"
       "30'30.00\")"},
      {"zero degree denominator",
       {{33, 0}, {10, 1}, {0, 1}},
       "0.166667",
       "0.166667\xB0   (0\xB0"
       "10'0.00\")"},
      {"no denominator at all",
       {{33, 0}, {51, 0}, {24, 0}},
       "",
       "0.000000\xB0   (0\xB0"
       "00'0.00\")"},
      {"exact half of a micro-degree",
       {{1, 1}, {0, 1}, {9, 5000}},
       "1.000001",
       "1.000001\xB0   (1\xB0"
       "00'0.00\")"},
  };
  for (const DegreeCase& c : cases) {
    // The longitude is a fixed, valid 1 degree, so an empty latitude text can only come from the
    // case's own values.
    ReadOutcome r = ReadGps(
        {Rationals(0x02, c.dms), Rationals(0x04, {{1, 1}, {0, 1}, {0, 1}})});
    EXPECT_EQ(LatitudeOf(r.position), c.position) << c.name;
    EXPECT_THAT(r.Lines(),
                ::testing::Contains(std::string("GPS Latitude: ") + c.line))
        << c.name;
  }
}

// The parts add with their signs, -5 + 30/60 = -4.5. The "S" neither flips that to positive nor
// puts a second minus before it.
TEST(GpsDegreesTest, SignedRationalsGiveOneMinusSignAtMost) {
  ReadOutcome r =
      ReadGps({Ascii(0x01, "S"), SRationals(0x02, {{-5, 1}, {30, 1}, {0, 1}}),
               SRationals(0x04, {{12, 1}, {0, 1}, {0, 1}})});
  EXPECT_EQ(LatitudeOf(r.position), "-4.500000");
  EXPECT_EQ(LongitudeOf(r.position), "12.000000");
}

// Tag 0x02 is written with type 3, a 16-bit integer, where type 5, a rational, belongs. That is no
// error: the latitude stays empty, and the valid longitude alone does not make a position.
TEST(GpsDegreesTest, ACoordinateOfAnotherTypeGivesNoPosition) {
  ReadOutcome r = ReadGps({RawEntry(0x02, 3, 3, 0x00000001),
                           Rationals(0x04, {{1, 1}, {0, 1}, {0, 1}})});
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(LatitudeOf(r.position), "");
  EXPECT_FALSE(r.position.HasPosition());
}

TEST(GpsSignTest, ValueWithoutItsReferenceIsPositiveAndSignsDoNotLeak) {
  // A western photo whose altitude has no reference entry keeps a positive
  // altitude.
  ReadOutcome west =
      ReadGps({Ascii(0x03, "W"), Rationals(0x04, {{122, 1}, {15, 1}, {0, 1}}),
               Rationals(0x06, {{90, 1}})});
  // 122 + 15/60 is 122.25, negative for "W". That sign belongs to the longitude and must not reach
  // the altitude checked next.
  EXPECT_EQ(LongitudeOf(west.position), "-122.250000");
  EXPECT_EQ(AltitudeOf(west.position), "90");
  // A latitude without reference after a southern photo read by the same
  // reader.
  ReadOutcome north = ReadGps({Rationals(0x02, {{1, 1}, {0, 1}, {0, 1}})});
  EXPECT_EQ(LatitudeOf(north.position), "1.000000");
}

// An unknown tag is listed as a hex number: "ab" padded to four bytes and read low byte first is
// 00006261. The speed 1/3 shows four decimals at most, and "GPS\0" ends at its NUL.
TEST(GpsTagsTest, ListsEachKindOfEntry) {
  ReadOutcome r = ReadGps({
      Bytes(0x00, 1, std::string("\x02\x03\x00\x00", 4)),
      Rationals(0x06, {{0, 0}}),
      Rationals(0x07, {{12, 1}, {34, 1}, {3100, 100}}),
      Ascii(0x08, "5"),
      Ascii(0x09, "A"),
      Ascii(0x0A, "3"),
      Rationals(0x0B, {{25, 10}}),
      Ascii(0x0C, "K"),
      Rationals(0x0D, {{1, 3}}),
      Ascii(0x0E, "T"),
      Rationals(0x0F, {{5, 1}}),
      Ascii(0x10, "M"),
      Rationals(0x11, {{1805, 10}}),
      Bytes(0x1B, 7, std::string("GPS\0", 4)),
      Bytes(0x20, 7, std::string("ab", 2)),
  });
  EXPECT_THAT(r.Lines(),
              ElementsAreArray({
                  "GPS Version ID: 2.3.0.0",
                  "GPS Altitude: 0 metres",
                  "GPS Timestamp: 12:34:31.000000   (12 hr 34 min 31.00 sec)",
                  "GPS Satellites: 5",
                  "GPS Status: Measurement in Progress",
                  "GPS Measure Mode: 3D Measurement",
                  "GPS Degree of Precision: 2.5 metres",
                  "GPS Speed Ref: kph",
                  "GPS Receiver Speed: 0.3333 metres/second",
                  "GPS Tracker Ref: True Direction",
                  "GPS Track: 5.00\xB0",
                  "GPS Image Direction Ref: Magnetic North",
                  "GPS Image Direction: 180.5 degrees",
                  "GPS Processing Method: GPS",
                  " 00006261",
              }));
  // An altitude of 0/0 counts as 0 and is present, unlike a coordinate whose denominators are all
  // zero.
  EXPECT_EQ(AltitudeOf(r.position), "0");
}

// Minutes take two digits while hours and seconds are written as they come, so 9, 5 and 7 give
// 9:05:7.000000.
TEST(GpsTagsTest, HourFormPadsMinutesOnly) {
  ReadOutcome r = ReadGps({Rationals(0x07, {{9, 1}, {5, 1}, {7, 1}})});
  EXPECT_THAT(
      r.Lines(),
      ElementsAre("GPS Timestamp: 9:05:7.000000   (9 hr 05 min 7.00 sec)"));
  // Parts of 0/0 read as zero and the line is still written.
  EXPECT_THAT(ReadGps({Rationals(0x07, {{0, 0}, {0, 0}, {0, 0}})}).Lines(),
              ElementsAre("GPS Timestamp: 0:00:0.000000   (0 hr 00 min 0.00 "
                          "sec)"));
}

// The same tag is treated by its form. Text digits keep their leading zero, as in "06"; a raw "0"
// byte means none detected, and six raw bytes are not taken as a count at all. A reference letter
// outside the known ones is listed as unassigned.
TEST(GpsTagsTest, SatellitesAndVersionRules) {
  struct Case {
    Entry entry;
    const char* line;
  };
  const Case cases[] = {
      // Digits written as text are listed as they are.
      {Ascii(0x08, "12"), "GPS Satellites: 12"},
      {Ascii(0x08, "06"), "GPS Satellites: 06"},
      {Bytes(0x08, 7, "5\0\0\0"), "GPS Satellites: 5"},
      {Bytes(0x08, 7, "0\0\0\0"), "GPS Satellites: None detected"},
      {Bytes(0x08, 7, "012345"), "GPS Satellites: unknown"},
      {Bytes(0x00, 1, std::string("\x02\x02\x00\x00", 4)),
       "GPS Version ID: 2.2.0.0"},
      {Ascii(0x01, "X"), "GPS Latitude ref: Unassigned"},
  };
  // Each entry gets a photo of its own, so matching a single line also shows that nothing else was
  // listed.
  for (const Case& c : cases) {
    EXPECT_THAT(ReadGps({c.entry}).Lines(), ElementsAre(c.line));
  }
}

// The letter and its NUL take two bytes and so sit inside the entry's four-byte value field.
// Reading that field as a number would move the letter with the byte order; the text must come out
// the same both ways.
TEST(GpsTagsTest, BigEndianTwoByteReferenceReadsTheSame) {
  EXPECT_THAT(ReadGps({Ascii(0x01, "N")}, false).Lines(),
              ElementsAre("GPS Latitude ref: North"));
  EXPECT_THAT(ReadGps({Ascii(0x01, "N")}, true).Lines(),
              ElementsAre("GPS Latitude ref: North"));
}

// "2024:01:02" with its NUL has a count of 11, above seven, so the walk ends there and the entry
// after it is not listed either: three lines remain. An entry of type 0 ends the walk the same
// way, after one line.
TEST(GpsWalkTest, StopsAtACountAboveSevenOrATypeOfZero) {
  ReadOutcome r = ReadGps({Ascii(0x01, "N"), Ascii(0x03, "E"), Ascii(0x09, "A"),
                           Ascii(0x1D, "2024:01:02"), Ascii(0x1E, "0")});
  EXPECT_EQ(r.Lines().size(), 3u);
  EXPECT_THAT(
      ReadGps({Ascii(0x01, "N"), RawEntry(0x03, 0, 1, 0), Ascii(0x09, "A")})
          .Lines(),
      ElementsAre("GPS Latitude ref: North"));
}

// Three rationals take 24 bytes, and 0xFFFFFFF0 + 24 wraps to 8 in 32 bits, while 0x7FFFFFF0 + 24
// passes the signed limit. A bounds check has to hold for both. The captions are then listed with
// nothing after them, and the walk goes on to the next entry.
TEST(GpsFetchTest, AValueOutsideTheExifDataIsNoValue) {
  ReadOutcome r = ReadGps({RawEntry(0x12, 2, 7, 0x00FFFFF0),
                           RawEntry(0x02, 5, 3, 0xFFFFFFF0), Ascii(0x03, "E"),
                           RawEntry(0x04, 5, 3, 0x7FFFFFF0)});
  EXPECT_EQ(r.error, "");
  EXPECT_THAT(r.Lines(),
              ElementsAre("GPS Geodetic Data: ", "GPS Latitude: ",
                          "GPS Longitude ref: East", "GPS Longitude: "));
  EXPECT_FALSE(r.position.latitude_microdegrees);
  EXPECT_FALSE(r.position.longitude_microdegrees);
}

// Values of an unexpected form are shown as raw text up to the first NUL. The five-byte version
// gives its two 02 bytes, and a latitude of two rationals gives \x01, the low byte of its first
// numerator. The latitude then has no coordinate, yet the longitude after it is still decoded.
TEST(GpsFetchTest, ValuesOfAnotherFormAreListedAsFetchedAndTheReadGoesOn) {
  ReadOutcome r =
      ReadGps({Ascii(0x01, "N"), RawEntry(0x00, 3, 1, 2),
               Bytes(0x00, 1, std::string("\x02\x02\x00\x00\x01", 5)),
               Ascii(0x05, "xyz1"), Rationals(0x02, {{1, 1}, {2, 1}}),
               Ascii(0x03, "E"), Rationals(0x04, {{3, 1}, {0, 1}, {0, 1}})});
  EXPECT_EQ(r.error, "");
  EXPECT_THAT(
      r.Lines(),
      ElementsAre("GPS Latitude ref: North", "GPS Version ID: Not specified",
                  "GPS Version ID: \x02\x02", "GPS Altitude ref: xyz1",
                  "GPS Latitude: \x01", "GPS Longitude ref: East",
                  "GPS Longitude: 3.000000\xB0   (3\xB0"
                  "00'0.00\")"));
  EXPECT_FALSE(r.position.latitude_microdegrees);
  EXPECT_EQ(LongitudeOf(r.position), "3.000000");
  EXPECT_TRUE(r.listing.completed);
}

}  // namespace
}  // namespace rideridu

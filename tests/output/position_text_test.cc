// The position numbers as the pages and the GPX file write them.
#include "sweep/position_text.h"

#include <gtest/gtest.h>

namespace rideridu {
namespace {

TEST(PositionTextTest, DegreesHaveSixDecimalsAndOneSign) {
  struct Case {
    int64_t microdegrees;
    const char* text;
  };
  // The sign cannot come from the whole degrees: -1 has 0 whole degrees and must still read
  // "-0.000001", while 0 itself has no sign.
  for (const Case& c : {Case{-33856783, "-33.856783"},
                        Case{151215297, "151.215297"}, Case{-1, "-0.000001"},
                        Case{0, "0.000000"}, Case{-180000000, "-180.000000"}}) {
    EXPECT_EQ(MicrodegreesText(c.microdegrees), c.text);
  }
}

TEST(PositionTextTest, TrackDegreesHaveNoTrailingZeros) {
  struct Case {
    int64_t ten_millionths;
    const char* text;
  };
  // Seven decimals are cut back to what is needed: -5000000 is -0.5000000 and becomes "-0.5". When
  // no decimals remain the point goes too, as in "180".
  for (const Case& c :
       {Case{481035083, "48.1035083"}, Case{-5000000, "-0.5"}, Case{0, "0"},
        Case{1800000000, "180"}, Case{-1, "-0.0000001"}}) {
    EXPECT_EQ(TrackDegreesText(c.ten_millionths), c.text);
  }
}

TEST(PositionTextTest, AltitudeHasAtMostTwoDecimals) {
  struct Case {
    int64_t centimetres;
    const char* text;
  };
  // 12050 is 120.50 and loses its last zero; 5 keeps the zero after the point, as "0.05", or it
  // would read as half a metre.
  for (const Case& c :
       {Case{12050, "120.5"}, Case{-4567, "-45.67"}, Case{700, "7"},
        Case{5, "0.05"}, Case{-5, "-0.05"}, Case{0, "0"}}) {
    EXPECT_EQ(CentimetresText(c.centimetres), c.text);
  }
}

TEST(PositionTextTest, ThePositionsFieldsThroughOnePlace) {
  PhotoPosition position;
  position.latitude_microdegrees = 51501235;
  position.longitude_microdegrees = -123457;
  EXPECT_EQ(LatitudeText(position), "51.501235");
  EXPECT_EQ(LongitudeText(position), "-0.123457");
  // Without an altitude there is no text at all, rather than a "0" that would look like sea level.
  EXPECT_FALSE(AltitudeText(position));
  position.altitude_centimetres = 3550;
  EXPECT_EQ(AltitudeText(position), "35.5");
}

}  // namespace
}  // namespace rideridu

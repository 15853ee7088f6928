// UTC times as seconds since 1970: the calendar's ends, leap days, and the
// parts that are no time.
#include "exif/utc_time.h"

#include <gtest/gtest.h>

namespace rideridu {
namespace {

TEST(UtcTimeTest, SecondsAndTextGoBothWays) {
  // The row at -1 needs the day and time split rounded downwards, as division towards zero would
  // land on the wrong day. The last two rows are the first and last seconds accepted.
  const struct {
    UtcParts parts;
    int64_t seconds;
    const char* text;
  } cases[] = {
      {{1970, 1, 1, 0, 0, 0}, 0, "1970-01-01T00:00:00Z"},
      {{1969, 12, 31, 23, 59, 59}, -1, "1969-12-31T23:59:59Z"},
      {{2009, 7, 14, 14, 32, 8}, 1247581928, "2009-07-14T14:32:08Z"},
      {{2024, 2, 29, 23, 59, 59}, 1709251199, "2024-02-29T23:59:59Z"},
      {{1, 1, 1, 0, 0, 0}, -62135596800, "0001-01-01T00:00:00Z"},
      {{9999, 12, 31, 23, 59, 59}, 253402300799, "9999-12-31T23:59:59Z"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(UtcSeconds(c.parts), c.seconds);
    EXPECT_EQ(UtcSecondsText(c.seconds), c.text);
    // The parts are checked by turning them back into seconds, which must give the same number.
    const UtcParts back = UtcPartsOf(c.seconds);
    EXPECT_EQ(UtcSeconds(back), c.seconds);
  }
}

// 1900 is divisible by 100 but not by 400, so it has no 29 February. Years run from 1 to 9999, and
// hour 24 and second 60 are refused, so a leap second has no value here.
TEST(UtcTimeTest, PartsThatAreNoTimeGiveNone) {
  const UtcParts cases[] = {
      {2023, 2, 29, 0, 0, 0}, {1900, 2, 29, 0, 0, 0}, {2024, 13, 1, 0, 0, 0},
      {2024, 4, 31, 0, 0, 0}, {0, 1, 1, 0, 0, 0},     {10000, 1, 1, 0, 0, 0},
      {2024, 1, 1, 24, 0, 0}, {2024, 1, 1, 0, 60, 0}, {2024, 1, 1, 0, 0, 60},
  };
  for (const UtcParts& p : cases) {
    EXPECT_FALSE(UtcSeconds(p).has_value())
        << p.year << "-" << p.month << "-" << p.day << " " << p.hour << ":"
        << p.minute << ":" << p.second;
  }
}

}  // namespace
}  // namespace rideridu

// The date-times of the photographs: parsed once, converted to UTC, and
// written so that no reader takes a local time for UTC.
#include "output/date_time.h"

#include <gtest/gtest.h>

#include "output/gpx_file.h"
#include "output/marker_record.h"

namespace rideridu {
namespace {

TEST(DateTimeTest, ParsesOnlyValidExifDateTimesAndOffsets) {
  struct Case {
    std::string datetime, offset;
    std::optional<std::string> shown;  // ShownDateTime, none when invalid
    std::optional<int> offset_minutes;
  };
  const Case cases[] = {
      {"2009:07:14 16:32:08", "+02:00", "2009-07-14 16:32:08", 120},
      {"2009:07:14 16:32:08", "-05:30", "2009-07-14 16:32:08", -330},
      {"2009:07:14 16:32:08", "", "2009-07-14 16:32:08", std::nullopt},
      {"2009:07:14 16:32:08", "+2:00", "2009-07-14 16:32:08", std::nullopt},
      {"2009:07:14 16:32:08", "+15:00", "2009-07-14 16:32:08", std::nullopt},
      {"2024:02:29 00:00:00", "", "2024-02-29 00:00:00", std::nullopt},
      {"2023:02:29 00:00:00", "", std::nullopt, std::nullopt},
      // What cameras write when the clock was never set.
      {"0000:00:00 00:00:00", "", std::nullopt, std::nullopt},
      {"2009:07:14 24:00:00", "", std::nullopt, std::nullopt},
      {"2009:07:14 16:32", "", std::nullopt, std::nullopt},
      {"2009:07:14 16:32:08 ", "", std::nullopt, std::nullopt},
      {"    :  :     :  :  ", "", std::nullopt, std::nullopt},
      {"", "+02:00", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.datetime + " " + c.offset);
    const std::optional<DateTime> t = ParseExifDateTime(c.datetime, c.offset);
    ASSERT_EQ(t.has_value(), c.shown.has_value());
    if (!t) continue;
    EXPECT_EQ(ShownDateTime(*t), *c.shown);
    EXPECT_EQ(t->offset_minutes, c.offset_minutes);
  }
  EXPECT_EQ(ParseUtcDateTime("2009-07-14T14:32:08Z"),
            (DateTime{2009, 7, 14, 14, 32, 8, 0}));
  EXPECT_FALSE(ParseUtcDateTime("2009-07-14T14:32:08"));
  EXPECT_FALSE(ParseUtcDateTime("2009:07:14 14:32:08Z"));
}

// The waypoint and placemark time: the GPS stamp first, else the local time
// with its offset in UTC, else nothing.
TEST(DateTimeTest, WritesTheMomentInUtcOrNothing) {
  struct Case {
    std::string datetime, offset, gps_utc;
    std::optional<std::string> written;
  };
  const Case cases[] = {
      {"2009:07:14 16:32:08", "+02:00", "", "2009-07-14T14:32:08Z"},
      {"2015:06:11 10:29:26", "-07:00", "", "2015-06-11T17:29:26Z"},
      // Across a day, a month, a year and a leap day.
      {"2015:06:30 20:00:00", "-07:00", "", "2015-07-01T03:00:00Z"},
      {"2016:01:01 01:00:00", "+05:45", "", "2015-12-31T19:15:00Z"},
      {"2024:02:28 23:30:00", "-01:00", "", "2024-02-29T00:30:00Z"},
      {"2009:07:14 16:32:08", "+00:00", "", "2009-07-14T16:32:08Z"},
      // A local time without an offset: readers would take it for UTC.
      {"2009:07:14 16:32:08", "", "", std::nullopt},
      {"2009:07:14 16:32:08", "", "2009-07-14T07:32:09Z",
       "2009-07-14T07:32:09Z"},
      {"2009:07:14 16:32:08", "+02:00", "2009-07-14T14:32:09Z",
       "2009-07-14T14:32:09Z"},
      {"", "", "", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.datetime + " " + c.offset + " " + c.gps_utc);
    MarkerRecord record;
    record.taken = ParseExifDateTime(c.datetime, c.offset);
    record.gps_utc = ParseUtcDateTime(c.gps_utc);
    EXPECT_EQ(GpxTime(record), c.written);
  }
  EXPECT_EQ(IsoDateTime(*ParseExifDateTime("2009:07:14 16:32:08", "-05:30")),
            "2009-07-14T16:32:08-05:30");
  EXPECT_FALSE(IsoDateTime(*ParseExifDateTime("2009:07:14 16:32:08")));
}

}  // namespace
}  // namespace rideridu

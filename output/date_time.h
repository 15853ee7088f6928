// The date-time a photograph was taken, parsed once from its Exif texts: the
// only place that decides whether a text is a date-time.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rideridu {

struct DateTime {
  int year = 0;    // 1 to 9999
  int month = 0;   // 1 to 12
  int day = 0;     // 1 to the month's length
  int hour = 0;    // 0 to 23
  int minute = 0;  // 0 to 59
  int second = 0;  // 0 to 59
  // Minutes east of UTC when known: the Exif offset of a local time, 0 for a
  // GPS time (which is UTC).
  std::optional<int> offset_minutes;

  friend bool operator==(const DateTime&, const DateTime&) = default;
};

// "2009:07:14 16:32:08" (Exif's creation date-time, exactly that long) with
// the offset text "+02:00" when it is one (empty or malformed: no offset).
// Nothing when the text is not a valid date-time.
std::optional<DateTime> ParseExifDateTime(std::string_view datetime,
                                          std::string_view offset = "");

// "+HH:MM" or "-HH:MM" (hours up to 14) as minutes east of UTC.
std::optional<int> ParseUtcOffset(std::string_view offset);

// "2009-07-14T14:32:08Z", the GPS time stamp as the reader gives it.
std::optional<DateTime> ParseUtcDateTime(std::string_view text);

// The same instant in UTC (offset 0); nothing without an offset.
std::optional<DateTime> ToUtc(const DateTime& time);

// "2009-07-14 16:32:08": how the pages show a date-time and sort it.
std::string ShownDateTime(const DateTime& time);
// "2009-07-14T14:32:08Z" for a UTC time, "2009-07-14T16:32:08+02:00" for a
// local one with its offset; nothing for a local time without one, which
// readers of GPX and KML would take for UTC.
std::optional<std::string> IsoDateTime(const DateTime& time);
// "+02:00", "-07:00", "+00:00".
std::string OffsetText(int offset_minutes);

// Before, by the clock as read (offsets not applied): the order of
// `--order time`, as the pages sort.
bool ClockBefore(const DateTime& a, const DateTime& b);

}  // namespace rideridu

// Calendar dates and times as milliseconds of UTC, and the ISO 8601 texts that
// tracks and reports use.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "exif/utc_time.h"  // DaysFromCivil, the calendar

namespace rideridu {

// A date and time of day as written, with no zone.
struct CivilTime {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;       // 0..60 (a leap second is taken as the next second)
  int millisecond = 0;  // 0..999
};

// Milliseconds since 1970-01-01 00:00 of the time read as UTC.
int64_t CivilToMs(const CivilTime& t);
CivilTime CivilFromMs(int64_t ms);
bool IsValidCivil(const CivilTime& t);

// "2024-05-06T07:08:09", with an optional fraction of a second and an optional
// zone ("Z", "+02:00", "+0200"). `zone_minutes` is set when a zone is given.
// The 'T' may be a space, and "2024:05:06" (the Exif form) is taken too.
struct ParsedTime {
  CivilTime civil;
  std::optional<int> zone_minutes;  // east of UTC
};
std::optional<ParsedTime> ParseIsoTime(std::string_view text);

// The UTC milliseconds of an ISO 8601 text that gives its zone; none when it
// gives none or is no date-time.
std::optional<int64_t> ParseUtcTime(std::string_view text);
// The same for a track's time, which is UTC when it gives no zone (GPX and
// KML define it so).
std::optional<int64_t> ParseTrackTime(std::string_view text);

// "+02:00", "-03:30" from minutes east of UTC; none for "02:00" or "+2".
std::optional<int> ParseZoneOffset(std::string_view text);
std::string ZoneOffsetText(int minutes);

// "2024-05-06T05:08:09Z", with ".250" when the milliseconds are not zero.
std::string UtcText(int64_t ms);
// "2024-05-06 07:08:09" (".250" as above) of a civil time.
std::string CivilText(const CivilTime& t);

}  // namespace rideridu

// Parsing and writing the photographs' date-times.
#include "date_time.h"

#include <cstdio>
#include <tuple>

namespace rideridu {
namespace {

// Reads exactly `n` digits from `at`; a text that ends early fails instead of being read past its
// end. After a failure `value` may hold the digits read so far.
bool Digits(std::string_view text, size_t at, size_t n, int& value) {
  value = 0;
  for (size_t i = at; i < at + n; ++i) {
    if (i >= text.size() || text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30,
                                  31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// "YYYY?MM?DD?HH:MM:SS" with the given separators; checks every field.
std::optional<DateTime> Parse(std::string_view text, char date_separator,
                              char middle) {
  DateTime t;
  // The length test comes first, as the fixed positions after it rely on it. Longer texts pass
  // here, so the callers check the exact length.
  if (text.size() < 19 || text[4] != date_separator ||
      text[7] != date_separator || text[10] != middle || text[13] != ':' ||
      text[16] != ':' || !Digits(text, 0, 4, t.year) ||
      !Digits(text, 5, 2, t.month) || !Digits(text, 8, 2, t.day) ||
      !Digits(text, 11, 2, t.hour) || !Digits(text, 14, 2, t.minute) ||
      !Digits(text, 17, 2, t.second)) {
    return std::nullopt;
  }
  // The month's range is tested before DaysInMonth uses it as an index. A leap second, written as
  // 60, is refused.
  if (t.year < 1 || t.month < 1 || t.month > 12 || t.day < 1 ||
      t.day > DaysInMonth(t.year, t.month) || t.hour > 23 || t.minute > 59 ||
      t.second > 59) {
    return std::nullopt;
  }
  return t;
}

// Days since 0000-03-01 of the proleptic Gregorian calendar, and back.
long long DayNumber(int year, int month, int day) {
  // Howard Hinnant's days_from_civil without the shift to 1970.
  const int y = month <= 2 ? year - 1 : year;
  // The calendar repeats every 400 years, which are 146097 days; the division rounds down for
  // negative years too.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = static_cast<int>(y - era * 400);
  // Counts months from March, so a leap day falls at the end of the year and shifts no other
  // month. April is month 1: (153 + 2) / 5 gives the 31 days of March before it.
  const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe;
}

void CivilFromDays(long long z, int& year, int& month, int& day) {
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const int doe = static_cast<int>(z - era * 146097);
  // Takes the leap days out before dividing by 365. On the last day of an era, 146096, this is
  // (146096 - 100 + 4 - 1) / 365 = 399; without the last term it would be 400, a year too many.
  const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // The inverse of the month formula above: day 60 of the year gives month 1, April, and day 60 -
  // 31 + 1 = 30.
  const int mp = (5 * doy + 2) / 153;
  day = doy - (153 * mp + 2) / 5 + 1;
  month = mp < 10 ? mp + 3 : mp - 9;
  // January and February end the year counted from March, so they belong to the next calendar
  // year.
  year = static_cast<int>(yoe + era * 400) + (month <= 2 ? 1 : 0);
}

std::string TwoDigits(int value) {
  char text[3] = {static_cast<char>('0' + value / 10 % 10),
                  static_cast<char>('0' + value % 10), 0};
  return text;
}

std::string DatePart(const DateTime& t, char separator) {
  char text[16];
  // The padding to four digits keeps texts in date order when they are sorted as strings.
  std::snprintf(text, sizeof text, "%04d", t.year);
  return std::string(text) + separator + TwoDigits(t.month) + separator +
         TwoDigits(t.day);
}

std::string ClockPart(const DateTime& t) {
  return TwoDigits(t.hour) + ":" + TwoDigits(t.minute) + ":" +
         TwoDigits(t.second);
}

}  // namespace

// The sign applies to hours and minutes together: "-07:30" gives -450.
std::optional<int> ParseUtcOffset(std::string_view offset) {
  int hours, minutes;
  if (offset.size() != 6 || (offset[0] != '+' && offset[0] != '-') ||
      offset[3] != ':' || !Digits(offset, 1, 2, hours) ||
      !Digits(offset, 4, 2, minutes) || hours > 14 || minutes > 59) {
    return std::nullopt;
  }
  const int total = hours * 60 + minutes;
  return offset[0] == '-' ? -total : total;
}

std::optional<DateTime> ParseExifDateTime(std::string_view datetime,
                                          std::string_view offset) {
  if (datetime.size() != 19) return std::nullopt;
  std::optional<DateTime> t = Parse(datetime, ':', ' ');
  // A malformed offset costs only the offset; the date-time itself stays valid.
  if (t) t->offset_minutes = ParseUtcOffset(offset);
  return t;
}

std::optional<DateTime> ParseUtcDateTime(std::string_view text) {
  if (text.size() != 20 || text[19] != 'Z') return std::nullopt;
  std::optional<DateTime> t = Parse(text.substr(0, 19), '-', 'T');
  if (t) t->offset_minutes = 0;
  return t;
}

// Counts whole minutes, takes off the offset and splits the result again, so the date moves along:
// 2009-07-14 01:30 at +02:00 becomes 2009-07-13 23:30. Seconds stay as they are, since offsets are
// whole minutes.
std::optional<DateTime> ToUtc(const DateTime& time) {
  if (!time.offset_minutes) return std::nullopt;
  const long long minutes =
      (DayNumber(time.year, time.month, time.day) * 24 + time.hour) * 60 +
      time.minute - *time.offset_minutes;
  DateTime utc = time;
  // Rounds down, which keeps in_day within 0 to 1439 for a negative count too: -1 gives day -1 and
  // minute 1439.
  const long long days =
      minutes >= 0 ? minutes / 1440 : (minutes - 1439) / 1440;
  const int in_day = static_cast<int>(minutes - days * 1440);
  CivilFromDays(days, utc.year, utc.month, utc.day);
  utc.hour = in_day / 60;
  utc.minute = in_day % 60;
  utc.offset_minutes = 0;
  // A shift past the calendar's ends has no ISO form.
  if (utc.year < 1 || utc.year > 9999) return std::nullopt;
  return utc;
}

std::string ShownDateTime(const DateTime& time) {
  return DatePart(time, '-') + " " + ClockPart(time);
}

std::string OffsetText(int offset_minutes) {
  // Splitting the magnitude keeps the sign when the hours are zero: -30 gives "-00:30".
  const int magnitude = offset_minutes < 0 ? -offset_minutes : offset_minutes;
  return std::string(offset_minutes < 0 ? "-" : "+") +
         TwoDigits(magnitude / 60) + ":" + TwoDigits(magnitude % 60);
}

std::optional<std::string> IsoDateTime(const DateTime& time) {
  if (!time.offset_minutes) return std::nullopt;
  const std::string clock = DatePart(time, '-') + "T" + ClockPart(time);
  return *time.offset_minutes == 0 ? clock + "Z"
                                   : clock + OffsetText(*time.offset_minutes);
}

// Equal clocks give false both ways, as a sort's comparison must.
bool ClockBefore(const DateTime& a, const DateTime& b) {
  const auto key = [](const DateTime& t) {
    return std::tuple(t.year, t.month, t.day, t.hour, t.minute, t.second);
  };
  return key(a) < key(b);
}

}  // namespace rideridu

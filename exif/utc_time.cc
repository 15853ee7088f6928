// UTC times as seconds since 1970, by Howard Hinnant's civil-day algorithms.
#include "exif/utc_time.h"

namespace rideridu {
namespace {

constexpr int64_t kSecondsPerDay = 86400;

// By this rule 2000 is a leap year and 1900 is not.
bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Fills from the last digit back, so short values get leading zeros (7 in width 2 gives "07") and
// digits beyond the width are dropped.
void PutDigits(char* at, int value, int width) {
  for (int i = width - 1; i >= 0; --i, value /= 10) {
    at[i] = static_cast<char>('0' + value % 10);
  }
}

}  // namespace

// The month must be 1 to 12, as it indexes the table unchecked.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30,
                                  31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

int64_t DaysFromCivil(int year, int month, int day) {
  // Years are counted from 1 March, which puts the leap day at the end of the year and keeps it
  // out of the month lengths.
  const int64_t y = month <= 2 ? year - 1 : year;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // The months since March give the days before the month: April is 1, and (153 + 2) / 5 = 31.
  const int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era of 400 years has 146097 days. For 1970-01-01, y is 1969, era 4 and doe 135080, and
  // 584388 + 135080 - 719468 = 0.
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t days, int& year, int& month, int& day) {
  const int64_t z = days + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February belong to the March-based year before, so they get one year added back.
  year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}


std::optional<int64_t> UtcSeconds(const UtcParts& p) {
  // The month is tested before DaysInMonth is called with it; the order of these conditions keeps
  // the table index in range.
  if (p.year < 1 || p.year > 9999 || p.month < 1 || p.month > 12 ||
      p.day < 1 || p.day > DaysInMonth(p.year, p.month) || p.hour < 0 ||
      p.hour > 23 || p.minute < 0 || p.minute > 59 || p.second < 0 ||
      p.second > 59) {
    return std::nullopt;
  }
  return DaysFromCivil(p.year, p.month, p.day) * kSecondsPerDay +
         p.hour * 3600 + p.minute * 60 + p.second;
}

UtcParts UtcPartsOf(int64_t seconds) {
  int64_t days = seconds / kSecondsPerDay;
  int64_t in_day = seconds % kSecondsPerDay;
  // Division truncates toward zero, so times before 1970 borrow a day: -1 becomes day -1 and
  // second 86399, which is 1969-12-31T23:59:59.
  if (in_day < 0) {
    in_day += kSecondsPerDay;
    --days;
  }
  UtcParts p;
  CivilFromDays(days, p.year, p.month, p.day);
  p.hour = static_cast<int>(in_day / 3600);
  p.minute = static_cast<int>(in_day / 60 % 60);
  p.second = static_cast<int>(in_day % 60);
  return p;
}

std::string UtcSecondsText(int64_t seconds) {
  const UtcParts p = UtcPartsOf(seconds);
  char text[] = "0000-00-00T00:00:00Z";
  PutDigits(text, p.year, 4);
  PutDigits(text + 5, p.month, 2);
  PutDigits(text + 8, p.day, 2);
  PutDigits(text + 11, p.hour, 2);
  PutDigits(text + 14, p.minute, 2);
  PutDigits(text + 17, p.second, 2);
  return text;
}

}  // namespace rideridu

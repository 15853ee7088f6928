// A UTC time as a number: whole seconds since 1970-01-01T00:00:00Z, made from
// and broken into its calendar parts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace rideridu {

struct UtcParts {
  int year = 1970;  // 1 to 9999
  int month = 1;    // 1 to 12
  int day = 1;      // 1 to the month's length
  int hour = 0;     // 0 to 23
  int minute = 0;   // 0 to 59
  int second = 0;   // 0 to 59
};

// The seconds of a valid time (every part within the ranges above, the day a
// real one); none for any other.
std::optional<int64_t> UtcSeconds(const UtcParts& parts);

// The parts of seconds that UtcSeconds gave.
UtcParts UtcPartsOf(int64_t seconds);

// The proleptic Gregorian calendar, for every reader of dates: the days of a
// month, the days since 1970-01-01 of a date, and the date of such a day.
int DaysInMonth(int year, int month);
int64_t DaysFromCivil(int year, int month, int day);
void CivilFromDays(int64_t days, int& year, int& month, int& day);

// "2009-07-14T14:32:08Z".
std::string UtcSecondsText(int64_t seconds);

}  // namespace rideridu

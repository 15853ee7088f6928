// Date ranges: dates typed by a user and the photographs' date-times as
// comparable numbers.
#include "date_range.h"

namespace rideridu {
namespace {

// The month must be 1 to 12, as it indexes the table. 1900 is no leap year, 2000 is.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30,
                                  31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// An empty text is refused, so std::stoi gets at least one digit.
bool Digits(std::string_view text) {
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return !text.empty();
}

}  // namespace

int64_t DateTimeNumber(const std::string& exif_datetime) {
  return DateTimeNumber(ParseExifDateTime(exif_datetime));
}

int64_t DateTimeNumber(const std::optional<DateTime>& time) {
  if (!time) return 0;
  // Each factor of 100 makes room for a two-digit field, so comparing the numbers compares the
  // times. The 14 digits need 64 bits.
  return ((((int64_t(time->year) * 100 + time->month) * 100 + time->day) * 100 +
           time->hour) *
              100 +
          time->minute) *
             100 +
         time->second;
}

std::optional<int64_t> ParseRangeDate(std::string_view text, bool end) {
  if (text.size() != 4 && text.size() != 7 && text.size() != 10) {
    return std::nullopt;
  }
  if (!Digits(text.substr(0, 4))) return std::nullopt;
  const int year = std::stoi(std::string(text.substr(0, 4)));
  // Parts left out take the first or last value: "2024-02" gives 20240201000000, or 20240229235959
  // with `end`.
  int month = end ? 12 : 1;
  if (text.size() >= 7) {
    if (text[4] != '-' || !Digits(text.substr(5, 2))) return std::nullopt;
    month = std::stoi(std::string(text.substr(5, 2)));
    if (month < 1 || month > 12) return std::nullopt;
  }
  // The month is already checked here, as DaysInMonth needs.
  int day = end ? DaysInMonth(year, month) : 1;
  if (text.size() == 10) {
    if (text[7] != '-' || !Digits(text.substr(8, 2))) return std::nullopt;
    day = std::stoi(std::string(text.substr(8, 2)));
    if (day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
  }
  return ((int64_t(year) * 100 + month) * 100 + day) * 1000000 +
         (end ? 235959 : 0);
}

bool DateRange::Contains(const std::string& exif_datetime) const {
  return Contains(ParseExifDateTime(exif_datetime));
}

bool DateRange::Contains(const std::optional<DateTime>& taken) const {
  if (!limited()) return true;
  const int64_t n = DateTimeNumber(taken);
  // Without the test for 0, a photograph with no valid date-time would fall within a range that
  // has only `to`.
  return n != 0 && (!from || n >= *from) && (!to || n <= *to);
}

}  // namespace rideridu

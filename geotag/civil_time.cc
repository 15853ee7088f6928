// Civil times in milliseconds (the calendar itself is exif/utc_time's), and a
// strict reader of the ISO 8601 forms that GPS tracks write.
#include "geotag/civil_time.h"

#include <cstdio>

namespace rideridu {
namespace {

// Reads exactly `n` ASCII digits at `at`, with no sign or space allowed. The length is checked
// first, so callers may pass a position past the end. After a failure `value` may hold a partial
// number and must not be used.
bool Digits(std::string_view text, size_t at, size_t n, int& value) {
  if (text.size() < at + n) return false;
  value = 0;
  for (size_t i = at; i < at + n; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

constexpr int64_t kMsPerDay = 86'400'000;

}  // namespace

// The LL factors keep the sum in 64 bits. A second of 60 simply carries over: 23:59:60 gives the
// same result as 00:00:00 of the next day.
int64_t CivilToMs(const CivilTime& t) {
  return DaysFromCivil(t.year, t.month, t.day) * kMsPerDay +
         ((t.hour * 60LL + t.minute) * 60LL + t.second) * 1000LL +
         t.millisecond;
}

CivilTime CivilFromMs(int64_t ms) {
  int64_t days = ms / kMsPerDay;
  int64_t rest = ms % kMsPerDay;
  // Division rounds toward zero, so times before 1970 leave a negative rest. For -1 ms, day 0 and
  // rest -1 become day -1 and rest 86,399,999, which is 23:59:59.999.
  if (rest < 0) {
    rest += kMsPerDay;
    --days;
  }
  CivilTime t;
  CivilFromDays(days, t.year, t.month, t.day);
  t.millisecond = static_cast<int>(rest % 1000);
  rest /= 1000;
  t.second = static_cast<int>(rest % 60);
  t.minute = static_cast<int>(rest / 60 % 60);
  t.hour = static_cast<int>(rest / 3600);
  return t;
}

// The month is tested before the day, so DaysInMonth() is called only with a month from 1 to 12.
bool IsValidCivil(const CivilTime& t) {
  return t.year >= 1 && t.year <= 9999 && t.month >= 1 && t.month <= 12 &&
         t.day >= 1 && t.day <= DaysInMonth(t.year, t.month) && t.hour >= 0 &&
         t.hour <= 23 && t.minute >= 0 && t.minute <= 59 && t.second >= 0 &&
         t.second <= 60 && t.millisecond >= 0 && t.millisecond <= 999;
}

// Accepts exactly three shapes, told apart by length: "+02", "+0200" and "+02:00". "-03:30" gives
// -(3 * 60 + 30) = -210.
std::optional<int> ParseZoneOffset(std::string_view text) {
  if (text.size() < 3 || (text[0] != '+' && text[0] != '-')) return {};
  int hours = 0;
  int minutes = 0;
  if (!Digits(text, 1, 2, hours)) return {};
  if (text.size() == 6 && text[3] == ':') {
    if (!Digits(text, 4, 2, minutes)) return {};
  } else if (text.size() == 5) {
    if (!Digits(text, 3, 2, minutes)) return {};
  } else if (text.size() != 3) {
    return {};
  }
  // The limit of 14 applies to the hours alone, so "+14:59" still passes.
  if (hours > 14 || minutes > 59) return {};
  const int total = hours * 60 + minutes;
  return text[0] == '-' ? -total : total;
}

std::string ZoneOffsetText(int minutes) {
  char text[16];
  // The sign is split off first, because -210 / 60 and -210 % 60 would both be negative. It also
  // keeps the minus of -30, written "-00:30".
  const int magnitude = minutes < 0 ? -minutes : minutes;
  std::snprintf(text, sizeof text, "%c%02d:%02d", minutes < 0 ? '-' : '+',
                magnitude / 60, magnitude % 60);
  return text;
}

std::optional<ParsedTime> ParseIsoTime(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' ||
                           text.front() == '\n' || text.front() == '\r')) {
    text.remove_prefix(1);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' ||
                           text.back() == '\n' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  ParsedTime parsed;
  CivilTime& t = parsed.civil;
  // The character after the year sets the separator for the whole date, so "2024-05:06" is
  // refused. In the condition below, the size test must stay ahead of the direct reads of text[7]
  // and later.
  const char date_separator = text.size() > 4 ? text[4] : '-';
  if ((date_separator != '-' && date_separator != ':') ||
      !Digits(text, 0, 4, t.year) || !Digits(text, 5, 2, t.month) ||
      text.size() < 19 || text[7] != date_separator ||
      !Digits(text, 8, 2, t.day) || (text[10] != 'T' && text[10] != ' ') ||
      !Digits(text, 11, 2, t.hour) || text[13] != ':' ||
      !Digits(text, 14, 2, t.minute) || text[16] != ':' ||
      !Digits(text, 17, 2, t.second)) {
    return std::nullopt;
  }
  size_t at = 19;
  if (at < text.size() && (text[at] == '.' || text[at] == ',')) {
    ++at;
    // The scale runs 100, 10, 1, then 0, so ".25" gives 200 + 50 = 250 and digits after the third
    // are dropped, not rounded.
    int scale = 100;
    const size_t first = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
      t.millisecond += (text[at] - '0') * scale;
      scale /= 10;
      ++at;
    }
    if (at == first) return std::nullopt;
  }
  const std::string_view zone = text.substr(at);
  if (zone == "Z" || zone == "z") {
    parsed.zone_minutes = 0;
  } else if (!zone.empty()) {
    // All text left after the seconds must be a zone, so trailing words make the whole time
    // invalid.
    parsed.zone_minutes = ParseZoneOffset(zone);
    if (!parsed.zone_minutes) return std::nullopt;
  }
  // The digits were checked only for shape; this refuses dates such as 2023-02-29.
  if (!IsValidCivil(t)) return std::nullopt;
  return parsed;
}

std::optional<int64_t> ParseUtcTime(std::string_view text) {
  std::optional<ParsedTime> parsed = ParseIsoTime(text);
  if (!parsed || !parsed->zone_minutes) return std::nullopt;
  // Zones count east of UTC and are therefore subtracted: 07:08:09 at +02:00 is 05:08:09 UTC.
  return CivilToMs(parsed->civil) - *parsed->zone_minutes * 60'000LL;
}

std::optional<int64_t> ParseTrackTime(std::string_view text) {
  std::optional<ParsedTime> parsed = ParseIsoTime(text);
  if (!parsed) return std::nullopt;
  return CivilToMs(parsed->civil) - parsed->zone_minutes.value_or(0) * 60'000LL;
}

std::string CivilText(const CivilTime& t) {
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year,
                t.month, t.day, t.hour, t.minute, t.second);
  std::string out = text;
  if (t.millisecond != 0) {
    std::snprintf(text, sizeof text, ".%03d", t.millisecond);
    out += text;
  }
  return out;
}

std::string UtcText(int64_t ms) {
  std::string text = CivilText(CivilFromMs(ms));
  // Index 10 is the space between date and time, as long as the year prints in four characters.
  text[10] = 'T';
  return text + "Z";
}

}  // namespace rideridu

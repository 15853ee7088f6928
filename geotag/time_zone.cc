// A small reader of TZif files (RFC 8536, versions 1 to 4) and of the POSIX
// TZ rule at their end, which gives the offsets after the last transition.
#include "geotag/time_zone.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "geotag/civil_time.h"

namespace rideridu {
namespace {

// No zone file is larger; a bigger one is not read.
constexpr size_t kLargestZoneFile = 1 << 20;

// A file that does not open and one over the limit both give false, so Load reports them alike.
bool ReadWhole(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), {});
  return bytes.size() <= kLargestZoneFile;
}

// The cast to uint8_t keeps a byte above 127 from being sign-extended. The caller must have
// checked that `n` bytes from `at` exist.
uint64_t BigEndian(std::string_view bytes, size_t at, size_t n) {
  uint64_t value = 0;
  for (size_t i = 0; i < n; ++i) {
    value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
  }
  return value;
}

// A zone name is a relative path of plain parts: letters, digits, '_', '-',
// '+'; never "." or "..", so that it cannot reach outside the database.
bool IsPlainZoneName(std::string_view name) {
  if (name.empty() || name.size() > 128 || name.front() == '/' ||
      name.back() == '/') {
    return false;
  }
  size_t part_start = 0;
  // Runs one step past the end, so that the last part is checked like those that a '/' closes. An
  // empty part, as in "a//b", is refused.
  for (size_t i = 0; i <= name.size(); ++i) {
    if (i == name.size() || name[i] == '/') {
      if (i == part_start || name[part_start] == '.' ||
          name[part_start] == '-') {
        return false;
      }
      part_start = i + 1;
      continue;
    }
    const char c = name[i];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
          (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '+')) {
      return false;
    }
  }
  return true;
}

// "[+-]hh[:mm[:ss]]" as seconds; `at` moves past it.
std::optional<int> RuleTime(std::string_view text, size_t& at) {
  int sign = 1;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    sign = text[at] == '-' ? -1 : 1;
    ++at;
  }
  // Only the hours are required, and a colon must be followed by digits. The one sign covers all
  // parts: "-5:30" is -(18000 + 1800) = -19800.
  int parts[3] = {0, 0, 0};
  for (int p = 0; p < 3; ++p) {
    if (p > 0) {
      if (at >= text.size() || text[at] != ':') break;
      ++at;
    }
    const size_t start = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' &&
           at - start < 3) {
      parts[p] = parts[p] * 10 + (text[at] - '0');
      ++at;
    }
    if (at == start) return std::nullopt;
  }
  return sign * (parts[0] * 3600 + parts[1] * 60 + parts[2]);
}

// Two forms are taken: letters only, at least three ("CET"), or anything between angle brackets
// ("<+03>"), which is how a name with digits or signs is kept apart from the offset after it.
bool SkipZoneAbbreviation(std::string_view text, size_t& at) {
  const size_t start = at;
  if (at < text.size() && text[at] == '<') {
    const size_t close = text.find('>', at);
    if (close == std::string_view::npos) return false;
    at = close + 1;
    return true;
  }
  while (at < text.size() && ((text[at] >= 'A' && text[at] <= 'Z') ||
                              (text[at] >= 'a' && text[at] <= 'z'))) {
    ++at;
  }
  return at - start >= 3;
}

// "Mm.w.d[/time]".
bool RuleDate(std::string_view text, size_t& at, int& month, int& week,
              int& day, int& time) {
  if (at >= text.size() || text[at] != 'M') return false;
  ++at;
  int values[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i) {
    if (i > 0) {
      if (at >= text.size() || text[at] != '.') return false;
      ++at;
    }
    const size_t start = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
      values[i] = values[i] * 10 + (text[at] - '0');
      ++at;
    }
    if (at == start) return false;
  }
  month = values[0];
  week = values[1];
  day = values[2];
  // Without a "/time" the change is at 02:00.
  time = 7200;
  if (at < text.size() && text[at] == '/') {
    ++at;
    std::optional<int> t = RuleTime(text, at);
    if (!t) return false;
    time = *t;
  }
  // Week 5 stands for the last such weekday of the month, and day 0 is Sunday.
  return month >= 1 && month <= 12 && week >= 1 && week <= 5 && day >= 0 &&
         day <= 6;
}

// Days since 1970 of the rule's day in `year`.
int64_t RuleDay(int year, int month, int week, int weekday) {
  const int64_t first = DaysFromCivil(year, month, 1);
  // 1970-01-01 was a Thursday (4).
  const int first_weekday = static_cast<int>(((first + 4) % 7 + 7) % 7);
  // Steps from the 1st to the first matching weekday, then on by whole weeks. For week 5 this may
  // run into the next month, and the loop below steps back. M10.5.0 in 2024: 1 October is a
  // Tuesday, the first Sunday is the 6th, four weeks on is 3 November, and one step back gives 27
  // October.
  int64_t day = first + (weekday - first_weekday + 7) % 7 + (week - 1) * 7;
  const int next_month_year = month == 12 ? year + 1 : year;
  const int next_month = month == 12 ? 1 : month + 1;
  while (day >= DaysFromCivil(next_month_year, next_month, 1)) day -= 7;
  return day;
}

}  // namespace

// With neither transitions nor a rule, OffsetAt has only `first_offset_` to return, whatever the
// time.
TimeZone TimeZone::Fixed(int minutes) {
  TimeZone zone;
  zone.name_ = ZoneOffsetText(minutes);
  zone.first_offset_ = minutes * 60;
  return zone;
}

// Reads the whole text or gives nothing; leftover characters are an error.
// "CET-1CEST,M3.5.0,M10.5.0/3" gives a standard offset of 3600, a daylight offset of 7200, a start
// at 02:00 and an end at 03:00.
std::optional<TimeZone::Rule> TimeZone::ParseRule(std::string_view text) {
  Rule rule;
  size_t at = 0;
  if (!SkipZoneAbbreviation(text, at)) return std::nullopt;
  std::optional<int> offset = RuleTime(text, at);
  if (!offset) return std::nullopt;
  // POSIX counts west of UTC as positive.
  rule.standard_offset = -*offset;
  // A rule such as "EST5" ends here: -18000 all year.
  if (at == text.size()) return rule;
  if (!SkipZoneAbbreviation(text, at)) return std::nullopt;
  rule.has_daylight = true;
  // Daylight time is one hour ahead of standard unless the rule gives its own offset.
  rule.daylight_offset = rule.standard_offset + 3600;
  if (at < text.size() && text[at] != ',') {
    std::optional<int> daylight = RuleTime(text, at);
    if (!daylight) return std::nullopt;
    rule.daylight_offset = -*daylight;
  }
  // A daylight name must come with its dates; none are assumed.
  if (at >= text.size() || text[at] != ',') return std::nullopt;
  ++at;
  if (!RuleDate(text, at, rule.start_month, rule.start_week, rule.start_day,
                rule.start_time) ||
      at >= text.size() || text[at] != ',') {
    return std::nullopt;
  }
  ++at;
  if (!RuleDate(text, at, rule.end_month, rule.end_week, rule.end_day,
                rule.end_time) ||
      at != text.size()) {
    return std::nullopt;
  }
  return rule;
}

std::optional<TimeZone> TimeZone::FromRule(std::string_view text) {
  std::optional<Rule> rule = ParseRule(text);
  if (!rule) return std::nullopt;
  TimeZone zone;
  zone.name_ = std::string(text);
  zone.first_offset_ = rule->standard_offset;
  zone.rule_ = rule;
  return zone;
}

std::optional<TimeZone> TimeZone::Load(std::string_view name,
                                       std::string& error,
                                       const std::string& folder) {
  if (!IsPlainZoneName(name)) {
    error = "not a time zone name";
    return std::nullopt;
  }
  std::string bytes;
  if (!ReadWhole(folder + "/" + std::string(name), bytes)) {
    error = "no such time zone in " + folder;
    return std::nullopt;
  }
  TimeZone zone;
  zone.name_ = std::string(name);
  // Set ahead for the failing returns below, and cleared once the zone is complete.
  error = "not a time zone file";
  constexpr size_t kHeader = 44;
  // Checks that a whole header with its "TZif" mark is there before reading the six counts, which
  // start 20 bytes in.
  auto counts = [&](size_t at, uint64_t c[6]) {
    if (bytes.size() < at + kHeader || bytes.compare(at, 4, "TZif") != 0) {
      return false;
    }
    for (int i = 0; i < 6; ++i) c[i] = BigEndian(bytes, at + 20 + 4 * i, 4);
    return true;
  };
  // isutcnt, isstdcnt, leapcnt, timecnt, typecnt, charcnt
  uint64_t c[6];
  if (!counts(0, c)) return std::nullopt;
  const char version = bytes[4];
  size_t at = kHeader;
  size_t time_size = 4;
  if (version >= '2') {
    // Skip the 32-bit data to the second header and its 64-bit data.
    at += c[3] * 5 + c[4] * 6 + c[5] + c[2] * 8 + c[1] + c[0];
    if (!counts(at, c)) return std::nullopt;
    at += kHeader;
    time_size = 8;
  }
  const uint64_t timecnt = c[3], typecnt = c[4];
  const size_t data_size = timecnt * (time_size + 1) + typecnt * 6 + c[5] +
                           c[2] * (time_size + 4) + c[1] + c[0];
  // Must precede the reads below, which index `bytes` without a check of their own. At least one
  // type is needed because type 0 gives the first offset.
  if (typecnt == 0 || timecnt > 100000 || typecnt > 256 ||
      bytes.size() < at + data_size) {
    return std::nullopt;
  }
  const size_t types_at = at + timecnt * (time_size + 1);
  // A type record begins with its offset from UTC in four bytes. The casts bring back the sign:
  // 0xFFFFB9B0 becomes -18000.
  auto type_offset = [&](size_t type) {
    return static_cast<int32_t>(
        static_cast<uint32_t>(BigEndian(bytes, types_at + type * 6, 4)));
  };
  for (uint64_t i = 0; i < timecnt; ++i) {
    uint64_t raw = BigEndian(bytes, at + i * time_size, time_size);
    const int64_t time = time_size == 8
                             ? static_cast<int64_t>(raw)
                             : static_cast<int32_t>(static_cast<uint32_t>(raw));
    const uint8_t type =
        static_cast<uint8_t>(bytes[at + timecnt * time_size + i]);
    // One bad type index refuses the whole file.
    if (type >= typecnt) return std::nullopt;
    // Both vectors grow together: `offsets_[i]` holds from `transitions_[i]` on. OffsetAt searches
    // the times by halves, so they must be ascending.
    zone.transitions_.push_back(time);
    zone.offsets_.push_back(type_offset(type));
  }
  zone.first_offset_ = type_offset(0);
  if (version >= '2') {
    // The rule stands between two newlines after the data. If it is missing or does not parse, the
    // last transition's offset holds from then on.
    const size_t footer = at + data_size;
    if (footer < bytes.size() && bytes[footer] == '\n') {
      const size_t end = bytes.find('\n', footer + 1);
      if (end != std::string::npos) {
        zone.rule_ = ParseRule(
            std::string_view(bytes).substr(footer + 1, end - footer - 1));
      }
    }
  }
  if (zone.transitions_.empty() && !zone.rule_) {
    // A zone without changes (UTC, Etc/GMT-2) is its one offset; keeping its
    // name tells it from a fixed offset given on the command line.
    zone.rule_ = Rule{zone.first_offset_};
  }
  error.clear();
  return zone;
}

// Tries TZ, then the /etc/localtime link, then /etc/timezone, and falls back to UTC. Once TZ is
// set it alone decides: a value that cannot be used gives UTC, not the system's files.
TimeZone TimeZone::System() {
  std::string error;
  if (const char* tz = std::getenv("TZ"); tz != nullptr) {
    std::string_view name(tz);
    if (name.starts_with(':')) name.remove_prefix(1);
    if (name.empty()) return Fixed(0);
    if (name.starts_with('/')) {
      // A path to a zone file: the part after "zoneinfo/" names it.
      const size_t zoneinfo = name.find("zoneinfo/");
      if (zoneinfo != std::string_view::npos) {
        // "/usr/share/zoneinfo/Europe/Paris" is cut into the folder "/usr/share/zoneinfo" and the
        // name "Europe/Paris".
        if (auto zone = Load(name.substr(zoneinfo + 9), error,
                             std::string(name.substr(0, zoneinfo + 8)))) {
          return *zone;
        }
      }
    } else if (auto zone = Load(name, error)) {
      return *zone;
    } else if (auto rule = FromRule(name)) {
      // A full rule with dates gets here because its commas are not allowed in a zone name, so
      // Load has refused it.
      return *rule;
    }
    return Fixed(0);
  }
  char target[512];
  const ssize_t n = ::readlink("/etc/localtime", target, sizeof target - 1);
  if (n > 0) {
    // readlink writes no terminating zero, so the length has to come from `n`.
    const std::string_view link(target, static_cast<size_t>(n));
    const size_t zoneinfo = link.find("zoneinfo/");
    if (zoneinfo != std::string_view::npos) {
      if (auto zone = Load(link.substr(zoneinfo + 9), error)) return *zone;
    }
  }
  std::ifstream timezone("/etc/timezone");
  std::string name;
  if (timezone >> name) {
    if (auto zone = Load(name, error)) return *zone;
  }
  return Fixed(0);
}

int32_t TimeZone::RuleOffsetAt(const Rule& rule, int64_t utc_seconds) const {
  if (!rule.has_daylight) return rule.standard_offset;
  const int year = CivilFromMs(utc_seconds * 1000).year;
  // The start is given in standard time, the end in daylight time.
  const int64_t start =
      RuleDay(year, rule.start_month, rule.start_week, rule.start_day) * 86400 +
      rule.start_time - rule.standard_offset;
  // For the CET rule above in 2024, the start is 31 March 02:00 less 3600 seconds and the end 27
  // October 03:00 less 7200, both 01:00 UTC.
  const int64_t end =
      RuleDay(year, rule.end_month, rule.end_week, rule.end_day) * 86400 +
      rule.end_time - rule.daylight_offset;
  // South of the equator the start falls later in the year than the end, so daylight time is the
  // two outer pieces of the year instead of the middle.
  const bool daylight = start < end ? utc_seconds >= start && utc_seconds < end
                                    : utc_seconds >= start || utc_seconds < end;
  return daylight ? rule.daylight_offset : rule.standard_offset;
}

int32_t TimeZone::OffsetAt(int64_t utc_seconds) const {
  // From the last transition on, the rule takes over if there is one.
  if (transitions_.empty() || utc_seconds >= transitions_.back()) {
    if (rule_) return RuleOffsetAt(*rule_, utc_seconds);
    return transitions_.empty() ? first_offset_ : offsets_.back();
  }
  // Finds the first transition after the time; the one before it is in force. With transitions at
  // 100 and 200, time 150 finds index 1 and uses `offsets_[0]`, and time 100 itself already has
  // the new offset.
  const auto next =
      std::upper_bound(transitions_.begin(), transitions_.end(), utc_seconds);
  if (next == transitions_.begin()) return first_offset_;
  return offsets_[static_cast<size_t>(next - transitions_.begin()) - 1];
}

// Compares mid-January with mid-July of that UTC year. Only a difference counts, not its
// direction, so both hemispheres are covered.
bool TimeZone::HasSummerTime(int64_t utc_seconds) const {
  const int year = CivilFromMs(utc_seconds * 1000).year;
  return OffsetAt(DaysFromCivil(year, 1, 15) * 86400) !=
         OffsetAt(DaysFromCivil(year, 7, 15) * 86400);
}

int64_t TimeZone::LocalToUtc(int64_t local_seconds) const {
  // No zone changes twice within a day, so the offsets a day either side are
  // the only candidates.
  const int32_t before = OffsetAt(local_seconds - 86400);
  const int32_t after = OffsetAt(local_seconds + 86400);
  // An offset fits if it is in force at the UTC instant it leads to. At 02:30 on 27 October 2024
  // in CET both do, +2 giving 00:30 UTC and +1 giving 01:30; the larger offset is the earlier
  // instant.
  const bool before_fits = OffsetAt(local_seconds - before) == before;
  const bool after_fits = OffsetAt(local_seconds - after) == after;
  if (before_fits && after_fits) {
    return local_seconds - std::max(before, after);  // the earlier instant
  }
  if (after_fits) return local_seconds - after;
  // Also taken when neither fits, for a wall time that the clocks skipped: 02:30 on 31 March 2024
  // in CET is read with +1 as 01:30 UTC, which is 03:30 daylight time.
  return local_seconds - before;
}

}  // namespace rideridu

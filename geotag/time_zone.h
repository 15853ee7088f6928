// Time zones from the system's tz database (TZif files under
// /usr/share/zoneinfo), read once into a value that any thread may ask: no
// process-wide TZ setting is touched.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rideridu {

class TimeZone {
 public:
  // A fixed offset, minutes east of UTC; named "+02:00".
  static TimeZone Fixed(int minutes);
  // An IANA name ("Europe/Berlin") from `folder`. None, with the reason in
  // `error`, when the name is not a plain zone name (no "..", no leading
  // '/') or its file is missing or broken.
  static std::optional<TimeZone> Load(
      std::string_view name, std::string& error,
      const std::string& folder = "/usr/share/zoneinfo");
  // The zone the system runs in: $TZ, else /etc/localtime; UTC when neither
  // gives one.
  static TimeZone System();
  // A POSIX TZ rule ("CET-1CEST,M3.5.0,M10.5.0/3"); none when not understood.
  static std::optional<TimeZone> FromRule(std::string_view rule);

  // Seconds east of UTC in force at this UTC instant.
  int32_t OffsetAt(int64_t utc_seconds) const;
  // The UTC seconds of a local wall time. A time that occurs twice (the
  // autumn change) is taken as the first, in summer time; one that does not
  // occur (the spring gap) with the offset in force before the gap.
  int64_t LocalToUtc(int64_t local_seconds) const;

  // Whether the offset in January differs from July's in the year of this
  // instant: the zone keeps summer time then.
  bool HasSummerTime(int64_t utc_seconds) const;

  const std::string& name() const { return name_; }
  bool fixed() const { return transitions_.empty() && !rule_; }

 private:
  struct Rule {
    int32_t standard_offset = 0;  // seconds east
    int32_t daylight_offset = 0;
    bool has_daylight = false;
    // Month (1..12), week (1..5, 5 the last), weekday (0 Sunday), and the
    // local time of day in seconds, of the change to and from daylight time.
    int start_month = 0, start_week = 0, start_day = 0, start_time = 0;
    int end_month = 0, end_week = 0, end_day = 0, end_time = 0;
  };
  static std::optional<Rule> ParseRule(std::string_view text);
  int32_t RuleOffsetAt(const Rule& rule, int64_t utc_seconds) const;

  std::string name_;
  std::vector<int64_t> transitions_;  // UTC seconds, ascending
  std::vector<int32_t> offsets_;      // in force from each transition on
  int32_t first_offset_ = 0;          // before the first transition
  std::optional<Rule> rule_;          // after the last transition
};

}  // namespace rideridu

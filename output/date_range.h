// The dates a user limits an output to (--from and --to): a photograph is in
// the range when its creation date-time falls within it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "date_time.h"

namespace rideridu {

struct DateRange {
  // Date-times as the number YYYYMMDDhhmmss, both ends included; none: open.
  std::optional<int64_t> from;
  std::optional<int64_t> to;

  bool limited() const { return from.has_value() || to.has_value(); }
  // A photograph without a valid date-time is outside every limited range.
  bool Contains(const std::string& exif_datetime) const;
  bool Contains(const std::optional<DateTime>& taken) const;
};

// "2024", "2024-05" or "2024-05-06" as the first (or, with `end`, the last)
// second of that year, month or day; none for any other text.
std::optional<int64_t> ParseRangeDate(std::string_view text, bool end);

// "2024:05:06 07:08:09" as 20240506070809; 0 for a text that is not a valid
// date-time.
int64_t DateTimeNumber(const std::string& exif_datetime);
// The same number for a parsed date-time (its clock, offset not applied); 0
// for none.
int64_t DateTimeNumber(const std::optional<DateTime>& time);

}  // namespace rideridu

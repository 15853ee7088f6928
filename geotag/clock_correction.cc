// Clock errors: parsing, and the line through the sync points.
#include "geotag/clock_correction.h"

#include <cmath>
#include <cstdio>

#include "geotag/track_input.h"

namespace rideridu {

ClockCorrection ClockCorrection::Offset(int64_t error_ms) {
  ClockCorrection c;
  c.error_ms_ = static_cast<double>(error_ms);
  return c;
}

// Fits a least-squares line to the error (camera minus true time) over camera time. Errors of 1000
// ms at 0 and 3000 ms at 10,000 give means of 5000 and 2000 and a slope of 1e7 / 5e7 = 0.2.
std::optional<ClockCorrection> ClockCorrection::FromSync(
    const std::vector<SyncPoint>& points) {
  if (points.empty()) return std::nullopt;
  // Times relative to the first point keep the sums exact in a double.
  ClockCorrection c;
  c.reference_ms_ = points.front().camera_utc_ms;
  const double n = static_cast<double>(points.size());
  double sum_x = 0, sum_y = 0;
  for (const SyncPoint& p : points) {
    sum_x += static_cast<double>(p.camera_utc_ms - c.reference_ms_);
    sum_y += static_cast<double>(p.camera_utc_ms - p.true_utc_ms);
  }
  const double mean_x = sum_x / n;
  const double mean_y = sum_y / n;
  double sxx = 0, sxy = 0, syy = 0;
  for (const SyncPoint& p : points) {
    const double dx =
        static_cast<double>(p.camera_utc_ms - c.reference_ms_) - mean_x;
    const double dy =
        static_cast<double>(p.camera_utc_ms - p.true_utc_ms) - mean_y;
    sxx += dx * dx;
    sxy += dx * dy;
    syy += dy * dy;
  }
  // Zero spread means a single point or equal camera times, where the division below would be by
  // zero. The errors may then have a variance of at most 1e6, a deviation of one second: 0 and
  // 3000 ms give 4.5e6 against a limit of 2e6 and are refused.
  if (sxx == 0) {
    // Several photographs of one moment must agree.
    if (syy > 1e6 * n) return std::nullopt;
    c.error_ms_ = mean_y;
    c.reference_ms_ += static_cast<int64_t>(mean_x);
    return c;
  }
  c.slope_ = sxy / sxx;
  c.error_ms_ = mean_y;
  // The line passes through the two means, so with the reference moved to the mean time, the error
  // there is just mean_y.
  c.reference_ms_ += static_cast<int64_t>(std::llround(mean_x));
  return c;
}

double ClockCorrection::ErrorAt(int64_t camera_utc_ms) const {
  return error_ms_ +
         slope_ * static_cast<double>(camera_utc_ms - reference_ms_);
}

int64_t ClockCorrection::Correct(int64_t camera_utc_ms) const {
  // A positive error means the camera clock is ahead, so it is subtracted.
  return camera_utc_ms - std::llround(ErrorAt(camera_utc_ms));
}

std::optional<int64_t> ParseClockOffset(std::string_view text) {
  if (text.empty()) return std::nullopt;
  int64_t sign = 1;
  if (text.front() == '+' || text.front() == '-') {
    sign = text.front() == '-' ? -1 : 1;
    text.remove_prefix(1);
  }
  // Up to three parts separated by ':'; the last may have a fraction.
  double parts[3] = {0, 0, 0};
  int count = 0;
  while (true) {
    const size_t colon = text.find(':');
    const std::string_view part = text.substr(0, colon);
    // A count of 3 here means a fourth part has begun. Empty parts, as in "1::2", and a second
    // sign are refused too.
    if (count == 3 || part.empty() || part.front() == '-' ||
        part.front() == '+') {
      return std::nullopt;
    }
    if (colon != std::string_view::npos &&
        part.find('.') != std::string_view::npos) {
      return std::nullopt;
    }
    if (!ParseDecimal(part, parts[count]) || parts[count] < 0) {
      return std::nullopt;
    }
    ++count;
    if (colon == std::string_view::npos) break;
    text.remove_prefix(colon + 1);
  }
  double seconds = 0;
  if (count == 1) {
    seconds = parts[0];
  } else {
    // Two parts are hours and minutes, not minutes and seconds: "1:30" is 5400 s, while "90" is 90
    // s and "0:01:30.5" is 90.5 s. The first part has no limit of 60.
    if (parts[1] >= 60 || (count == 3 && parts[2] >= 60)) return std::nullopt;
    seconds = count == 2 ? parts[0] * 3600 + parts[1] * 60
                         : parts[0] * 3600 + parts[1] * 60 + parts[2];
  }
  // This bound keeps the milliseconds within 1e12, far inside the range of int64_t.
  if (seconds > 1e9) return std::nullopt;
  return sign * std::llround(seconds * 1000);
}

std::string ClockOffsetText(int64_t ms) {
  const char sign = ms < 0 ? '-' : '+';
  // Works on the magnitude so that only the sign character shows a minus: -90500 gives
  // "-00:01:30.500". Hours do not wrap into days, so 100 hours prints as "+100:00:00".
  const int64_t magnitude = ms < 0 ? -ms : ms;
  char text[48];
  const int64_t seconds = magnitude / 1000;
  std::snprintf(text, sizeof text, "%c%02lld:%02lld:%02lld", sign,
                static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds / 60 % 60),
                static_cast<long long>(seconds % 60));
  std::string out = text;
  if (magnitude % 1000 != 0) {
    std::snprintf(text, sizeof text, ".%03lld",
                  static_cast<long long>(magnitude % 1000));
    out += text;
  }
  return out;
}

}  // namespace rideridu

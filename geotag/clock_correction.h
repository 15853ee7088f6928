// The camera clock's error: a fixed offset, or one measured from photographs
// of a GPS or phone clock, with a linear drift when there are several.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rideridu {

// One photograph of a true clock: what the camera said (as UTC, read like
// every photograph) and what the clock showed.
struct SyncPoint {
  int64_t camera_utc_ms = 0;
  int64_t true_utc_ms = 0;
};

class ClockCorrection {
 public:
  ClockCorrection() = default;
  // The camera was `error_ms` ahead of the true time (negative: behind).
  static ClockCorrection Offset(int64_t error_ms);
  // From one sync point a fixed error; from two or more (at different camera
  // times) the least-squares line of the error over time. None for no points
  // or all at one camera time but with different errors.
  static std::optional<ClockCorrection> FromSync(
      const std::vector<SyncPoint>& points);

  // The true UTC time of a camera time.
  int64_t Correct(int64_t camera_utc_ms) const;
  // The error at a camera time, milliseconds (camera minus true).
  double ErrorAt(int64_t camera_utc_ms) const;
  // Drift in seconds a day; 0 for a fixed error.
  double DriftSecondsPerDay() const { return slope_ * 86400.0; }
  bool IsZero() const { return error_ms_ == 0 && slope_ == 0; }

 private:
  double error_ms_ = 0;  // at reference_ms_
  double slope_ = 0;     // milliseconds of error per millisecond
  int64_t reference_ms_ = 0;
};

// "+00:01:30" (H:MM:SS, a fraction allowed), "-1:30" (H:MM), "90" or "-2.5"
// (seconds): milliseconds. None for anything else.
std::optional<int64_t> ParseClockOffset(std::string_view text);
// "+00:01:30" of milliseconds ("+00:01:30.250" with a fraction).
std::string ClockOffsetText(int64_t ms);

}  // namespace rideridu

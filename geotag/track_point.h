// One point of a GPS track and the merged, time-ordered track that photos are
// matched against.
#pragma once

#include <cstdint>
#include <deque>
#include <limits>
#include <string>
#include <vector>

namespace rideridu {

// Altitude of a point that gave none.
inline constexpr int32_t kNoAltitude = std::numeric_limits<int32_t>::min();

// 24 bytes, so that ten million points fit in a quarter of a gigabyte.
struct TrackPoint {
  int64_t time_ms = 0;                // UTC, milliseconds since 1970-01-01
  int32_t latitude_e7 = 0;            // degrees times 10^7 (about 1 cm)
  int32_t longitude_e7 = 0;           // degrees times 10^7
  int32_t altitude_cm = kNoAltitude;  // metres in hundredths

  bool HasAltitude() const { return altitude_cm != kNoAltitude; }
  friend bool operator==(const TrackPoint&, const TrackPoint&) = default;
};

// A deque, not a vector: it grows a block at a time, so a large track never
// needs twice its size while it is read.
using TrackPoints = std::deque<TrackPoint>;

// A file or a point that could not be used, and why.
struct TrackProblem {
  std::string file;
  std::string where;   // "line 12", "byte 4096", or empty for the whole file
  std::string reason;  // "no time", "latitude out of range", ...
};

}  // namespace rideridu

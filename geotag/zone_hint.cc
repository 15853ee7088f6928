// Tries every zone shift against the track.
#include "geotag/zone_hint.h"

#include <cstdlib>

namespace rideridu {

size_t CountPlaced(const TrackPoints& points,
                   const std::vector<int64_t>& utc_times, int64_t shift_ms,
                   const MatchOptions& options) {
  size_t placed = 0;
  for (int64_t t : utc_times) {
    if (MatchTime(points, t + shift_ms, options).kind != MatchKind::kOutside) {
      ++placed;
    }
  }
  return placed;
}

std::optional<ZoneShift> FindZoneShift(const TrackPoints& points,
                                       const std::vector<int64_t>& utc_times,
                                       const MatchOptions& options) {
  if (utc_times.empty() || points.empty()) return std::nullopt;
  const size_t now = CountPlaced(points, utc_times, 0, options);
  if (now * 2 >= utc_times.size()) return std::nullopt;
  std::optional<ZoneShift> best;
  for (int minutes = -14 * 60; minutes <= 14 * 60; minutes += 30) {
    if (minutes == 0) continue;
    const size_t placed =
        CountPlaced(points, utc_times, minutes * 60'000LL, options);
    if (!best || placed > best->placed ||
        (placed == best->placed &&
         std::abs(minutes) < std::abs(best->minutes))) {
      best = ZoneShift{minutes, placed};
    }
  }
  if (!best || best->placed * 2 <= utc_times.size() || best->placed <= now) {
    return std::nullopt;
  }
  return best;
}

}  // namespace rideridu

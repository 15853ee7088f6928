// Tries every zone shift against the track.
#include "geotag/zone_hint.h"

#include <algorithm>
#include <cstdlib>

namespace rideridu {

namespace {

// `sorted` ascending: each time's point is sought forward from the last one,
// so the 57 tries cost little more than a walk over the photographs.
size_t CountSorted(const TrackPoints& points,
                   const std::vector<int64_t>& sorted, int64_t shift_ms,
                   const MatchOptions& options) {
  size_t placed = 0;
  auto cursor = points.begin();
  for (int64_t t : sorted) {
    // The cursor only moves forward, which is right because the times ascend and the shift is the
    // same for all of them. Each call starts again at the first point.
    cursor = SeekForward(points, cursor, t + shift_ms);
    if (MatchAt(points, cursor, t + shift_ms, options).kind !=
        MatchKind::kOutside) {
      ++placed;
    }
  }
  return placed;
}

}  // namespace

size_t CountPlaced(const TrackPoints& points,
                   const std::vector<int64_t>& utc_times, int64_t shift_ms,
                   const MatchOptions& options) {
  // Sorted in a copy, because CountSorted needs ascending times and the caller's order has to stay
  // as it is.
  std::vector<int64_t> sorted = utc_times;
  std::sort(sorted.begin(), sorted.end());
  return CountSorted(points, sorted, shift_ms, options);
}

std::optional<ZoneShift> FindZoneShift(const TrackPoints& points,
                                       const std::vector<int64_t>& utc_times,
                                       const MatchOptions& options) {
  if (utc_times.empty() || points.empty()) return std::nullopt;
  std::vector<int64_t> sorted = utc_times;
  std::sort(sorted.begin(), sorted.end());
  const size_t now = CountSorted(points, sorted, 0, options);
  // Doubling avoids a rounded half: of 10 photographs, 5 placed end the search here and 4 let it
  // go on.
  if (now * 2 >= utc_times.size()) return std::nullopt;
  std::optional<ZoneShift> best;
  for (int minutes = -14 * 60; minutes <= 14 * 60; minutes += 30) {
    // The count without a shift is already in `now`.
    if (minutes == 0) continue;
    const size_t placed =
        CountSorted(points, sorted, minutes * 60'000LL, options);
    // On a tie the shift nearer to zero wins. Between -120 and +120 minutes the negative one
    // stays, as it is tried first and the comparison is strict.
    if (!best || placed > best->placed ||
        (placed == best->placed &&
         std::abs(minutes) < std::abs(best->minutes))) {
      best = ZoneShift{minutes, placed};
    }
  }
  // Exactly half is not enough: of 10 photographs a shift must place at least 6.
  if (!best || best->placed * 2 <= utc_times.size() || best->placed <= now) {
    return std::nullopt;
  }
  return best;
}

}  // namespace rideridu

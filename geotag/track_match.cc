// Matching by time: binary search for the points either side, then the
// nearest point or the straight line between them.
#include "geotag/track_match.h"

#include <algorithm>
#include <cmath>

namespace rideridu {
namespace {

// Places a moment on a time-ordered track and measures distances on the globe. MatchTime finds the
// first point at or after the moment by binary search, narrowed by the sparse index if there is
// one; SeekForward finds the same point by moving on from an earlier position. Either result can
// go to MatchAt, which picks the nearest point, a place between two neighbours, or none. The
// searches rely on ascending times, and the index must come from the same, unchanged points.
// Interpolation works in double, as the difference of two int32_t values may not fit an int32_t.
int32_t Between(int32_t a, int32_t b, double f) {
  return static_cast<int32_t>(
      std::llround(a + (static_cast<double>(b) - a) * f));
}

// Longitudes on the short way round: across the antimeridian a line from
// 179.9° to -179.9° is 0.2° long, not 359.8°.
int32_t LongitudeBetween(int32_t a, int32_t b, double f) {
  // From 1'799'000'000 to -1'799'000'000, `to` becomes 1'801'000'000. At f = 0.75 the value is
  // 1'800'500'000, past the antimeridian, and is brought back to -1'799'500'000.
  double to = b;
  if (to - a > 1'800'000'000.0) to -= 3'600'000'000.0;
  if (to - a < -1'800'000'000.0) to += 3'600'000'000.0;
  double value = a + (to - a) * f;
  if (value > 1'800'000'000.0) value -= 3'600'000'000.0;
  if (value < -1'800'000'000.0) value += 3'600'000'000.0;
  return static_cast<int32_t>(std::llround(value));
}

}  // namespace

std::vector<int64_t> BuildTimeIndex(const TrackPoints& points) {
  std::vector<int64_t> index;
  index.reserve(points.size() / kTimeIndexStep + 1);
  for (size_t i = 0; i < points.size(); i += kTimeIndexStep) {
    index.push_back(points[i].time_ms);
  }
  return index;
}

TrackPoints::const_iterator SeekForward(const TrackPoints& points,
                                        TrackPoints::const_iterator from,
                                        int64_t utc_ms) {
  auto before_time = [](const TrackPoint& p, int64_t t) {
    return p.time_ms < t;
  };
  // Each point before `low` is earlier than utc_ms. For an answer 5 points on, the probes fall at
  // 0, 2 and 6, and the binary search covers 3 to 6.
  size_t step = 1;
  auto low = from;
  while (true) {
    const size_t left = static_cast<size_t>(points.end() - low);
    if (left == 0) return points.end();
    const auto probe = low + static_cast<ptrdiff_t>(std::min(step, left) - 1);
    if (probe->time_ms >= utc_ms) {
      return std::lower_bound(low, probe + 1, utc_ms, before_time);
    }
    low = probe + 1;
    step *= 2;
  }
}

TrackMatch MatchTime(const TrackPoints& points, int64_t utc_ms,
                     const MatchOptions& options,
                     const std::vector<int64_t>* index) {
  auto before_time = [](const TrackPoint& p, int64_t t) {
    return p.time_ms < t;
  };
  auto first = points.begin();
  auto last = points.end();
  if (index != nullptr && !index->empty()) {
    // Index entry k is point k * step: the answer lies after the last entry
    // before utc_ms and at or before the first entry at or after it.
    const size_t k = static_cast<size_t>(
        std::lower_bound(index->begin(), index->end(), utc_ms) -
        index->begin());
    // With k = 3, entry 2 (point 256) is too early and entry 3 (point 384) is late enough, so
    // points 257 to 384 are searched. When k is the index size, the search runs to the end of the
    // track.
    if (k > 0) first += static_cast<ptrdiff_t>((k - 1) * kTimeIndexStep + 1);
    if (k < index->size()) {
      last = points.begin() + static_cast<ptrdiff_t>(k * kTimeIndexStep + 1);
    }
  }
  return MatchAt(points, std::lower_bound(first, last, utc_ms, before_time),
                 utc_ms, options);
}

TrackMatch MatchAt(const TrackPoints& points, TrackPoints::const_iterator after,
                   int64_t utc_ms, const MatchOptions& options) {
  TrackMatch match;
  if (points.empty()) return match;
  const TrackPoint* next = after == points.end() ? nullptr : &*after;
  const TrackPoint* previous =
      after == points.begin() ? nullptr : &*std::prev(after);
  // INT64_MAX marks a missing side, so the side that exists is the nearer one. On a tie the
  // earlier point wins.
  const int64_t to_next = next ? next->time_ms - utc_ms : INT64_MAX;
  const int64_t to_previous = previous ? utc_ms - previous->time_ms : INT64_MAX;
  const TrackPoint& nearest = to_next < to_previous ? *next : *previous;
  match.gap_ms = std::min(to_next, to_previous);
  if (*match.gap_ms <= options.exact_ms) {
    match.kind = MatchKind::kExact;
    match.place = nearest;
  } else if (previous && next) {
    // `previous` is strictly earlier than utc_ms and `next` is not, so the divisor is never zero.
    // For points at 0 and 60'000 ms, a time of 15'000 gives f = 0.25. A wider gap stays kOutside,
    // whatever max_outside_ms is, with gap_ms still set.
    if (next->time_ms - previous->time_ms <= options.max_gap_ms) {
      const double f = static_cast<double>(utc_ms - previous->time_ms) /
                       static_cast<double>(next->time_ms - previous->time_ms);
      match.kind = MatchKind::kInterpolated;
      match.place.latitude_e7 =
          Between(previous->latitude_e7, next->latitude_e7, f);
      match.place.longitude_e7 =
          LongitudeBetween(previous->longitude_e7, next->longitude_e7, f);
      // kNoAltitude is an ordinary integer to Between and would yield a false height, so both ends
      // need an altitude.
      if (previous->HasAltitude() && next->HasAltitude()) {
        match.place.altitude_cm =
            Between(previous->altitude_cm, next->altitude_cm, f);
      }
    }
  } else if (*match.gap_ms <= options.max_outside_ms) {
    match.kind = MatchKind::kTrackEnd;
    match.place = nearest;
  }
  match.place.time_ms = utc_ms;
  return match;
}

double DistanceMetres(int32_t latitude1_e7, int32_t longitude1_e7,
                      int32_t latitude2_e7, int32_t longitude2_e7) {
  constexpr double kRadians = M_PI / 180e7;
  const double phi1 = latitude1_e7 * kRadians;
  const double phi2 = latitude2_e7 * kRadians;
  const double dphi = phi2 - phi1;
  const double dlambda =
      (static_cast<double>(longitude2_e7) - longitude1_e7) * kRadians;
  // The haversine formula. The squared sine is the same for 359.8 and 0.2 degrees of longitude, so
  // the antimeridian needs no special case here.
  const double a = std::sin(dphi / 2) * std::sin(dphi / 2) +
                   std::cos(phi1) * std::cos(phi2) * std::sin(dlambda / 2) *
                       std::sin(dlambda / 2);
  // Rounding can lift the root just above 1 for opposite points, where asin would give NaN.
  return 2 * kEarthRadiusMetres * std::asin(std::min(1.0, std::sqrt(a)));
}

}  // namespace rideridu

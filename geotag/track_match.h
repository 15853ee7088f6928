// Where a moment lies on a track: at a point, between two points, or off the
// track.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "geotag/track_point.h"

namespace rideridu {

struct MatchOptions {
  int64_t exact_ms = 10'000;       // --exact: take a point this near
  int64_t max_gap_ms = 1'800'000;  // --max-gap: interpolate across less
  int64_t max_outside_ms = 0;      // --max-outside: beyond the ends
};

enum class MatchKind {
  kExact,         // within exact_ms of a point: that point
  kInterpolated,  // between two points less than max_gap_ms apart
  kTrackEnd,      // beyond an end of the track, within max_outside_ms
  kOutside,       // before or after the track, or in a larger gap
};

struct TrackMatch {
  MatchKind kind = MatchKind::kOutside;
  TrackPoint place;  // time_ms is the matched time; the place is unset for
                     // kOutside
  // Milliseconds to the nearest point of the track; none for an empty track.
  std::optional<int64_t> gap_ms;
};

// Every kTimeIndexStep-th point's time, in a small contiguous array: a search
// finds its stretch of the track there, in the cache, and touches the large
// track only within that stretch.
inline constexpr size_t kTimeIndexStep = 128;
std::vector<int64_t> BuildTimeIndex(const TrackPoints& points);

// `points` ordered by time (as ReadTracks leaves them); `index`, when given,
// is BuildTimeIndex(points).
TrackMatch MatchTime(const TrackPoints& points, int64_t utc_ms,
                     const MatchOptions& options,
                     const std::vector<int64_t>* index = nullptr);

// The first point at or after `utc_ms`, as std::lower_bound would find it,
// searching forward from `from` (which must lie at or before it) in steps
// that double: cheap for times taken in order.
TrackPoints::const_iterator SeekForward(const TrackPoints& points,
                                        TrackPoints::const_iterator from,
                                        int64_t utc_ms);

// The match of a time whose first point at or after it is `after`.
TrackMatch MatchAt(const TrackPoints& points, TrackPoints::const_iterator after,
                   int64_t utc_ms, const MatchOptions& options);

// The Earth's mean radius, for every distance the program measures on it
// (the pages' own running distance keeps the radius the pages use).
inline constexpr double kEarthRadiusMetres = 6'371'008.8;

// The great-circle distance in metres between two positions.
double DistanceMetres(int32_t latitude1_e7, int32_t longitude1_e7,
                      int32_t latitude2_e7, int32_t longitude2_e7);

}  // namespace rideridu

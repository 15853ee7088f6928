// Where a moment lies on a track: at a point, between two points, or off the
// track.
#pragma once

#include <cstdint>
#include <optional>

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

// `points` ordered by time (as ReadTracks leaves them).
TrackMatch MatchTime(const TrackPoints& points, int64_t utc_ms,
                     const MatchOptions& options);

// The great-circle distance in metres between two positions.
double DistanceMetres(int32_t latitude1_e7, int32_t longitude1_e7,
                      int32_t latitude2_e7, int32_t longitude2_e7);

}  // namespace rideridu

// Names a likely zone mistake: when few photographs fall on the track, the
// whole- or half-hour shift (-14 h to +14 h) that would place most of them.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "geotag/track_match.h"

namespace rideridu {

struct ZoneShift {
  int minutes = 0;    // added to the photographs' UTC times
  size_t placed = 0;  // photographs that would then be placed
};

// `utc_times` are the photographs' times as matched. None unless fewer than
// half of them are placed now and one shift places more than half (and more
// than now); of equal shifts the smallest wins.
std::optional<ZoneShift> FindZoneShift(const TrackPoints& points,
                                       const std::vector<int64_t>& utc_times,
                                       const MatchOptions& options);

// Photographs of `utc_times` that match the track (exact, interpolated or
// near an end) after adding `shift_ms`.
size_t CountPlaced(const TrackPoints& points,
                   const std::vector<int64_t>& utc_times, int64_t shift_ms,
                   const MatchOptions& options);

}  // namespace rideridu

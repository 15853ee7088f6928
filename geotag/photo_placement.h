// What geotagging decides for one photograph: its time, where the track puts
// it, and whether its sidecar is to be written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "exif/photo_position.h"
#include "geotag/clock_correction.h"
#include "geotag/photo_time.h"
#include "geotag/track_match.h"
#include "geotag/track_reader.h"

namespace rideridu {

enum class PlacementStatus {
  kExact,         // at a track point
  kInterpolated,  // between two track points
  kTrackEnd,      // within --max-outside of an end of the track
  kOutside,       // off the track, or in a gap longer than --max-gap
  kNoTime,        // the photograph gives no time
  kHasPosition,   // its own position is kept
  kOverwritten,   // its own position is replaced (--overwrite)
  kUnreadable,    // the photograph could not be read
};

// "exact", "interpolated", "track end", "outside", "no time", "has a
// position", "overwritten", "unreadable".
std::string_view PlacementStatusName(PlacementStatus status);

struct GeotagSettings {
  MatchOptions match;
  ZoneChoice zones;
  ClockCorrection clock;
  bool overwrite = false;
};

struct Placement {
  PlacementStatus status = PlacementStatus::kNoTime;
  std::optional<PhotoTime> time;  // as the photograph gives it
  int64_t utc_ms = 0;             // corrected for the camera's clock
  TrackMatch match;
  // The photograph's own position, degrees times 10^7.
  std::optional<std::pair<int32_t, int32_t>> own;
  // Metres between its own position and the track's, when both are known.
  std::optional<double> distance_m;

  // The sidecar gets the track's position.
  bool Writes() const {
    return status == PlacementStatus::kExact ||
           status == PlacementStatus::kInterpolated ||
           status == PlacementStatus::kTrackEnd ||
           status == PlacementStatus::kOverwritten;
  }
};

// Places one photograph that was read.
Placement PlacePhoto(const PhotoPosition& position, const Track& track,
                     const GeotagSettings& settings);

}  // namespace rideridu

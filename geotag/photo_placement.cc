// One photograph's decision, kept apart from the sweep and the report.
#include "geotag/photo_placement.h"

namespace rideridu {

// Decides what geotagging does with one photograph and gives that decision a name. The
// photograph's time is worked out, corrected for the camera's clock and matched to the track, and
// its own position, if any, is weighed against the match. That position is kept unless overwriting
// is asked for and the track has a place to offer.
std::string_view PlacementStatusName(PlacementStatus status) {
  switch (status) {
    case PlacementStatus::kExact:
      return "exact";
    case PlacementStatus::kInterpolated:
      return "interpolated";
    case PlacementStatus::kTrackEnd:
      return "track end";
    case PlacementStatus::kOutside:
      return "outside";
    case PlacementStatus::kNoTime:
      return "no time";
    case PlacementStatus::kHasPosition:
      return "has a position";
    case PlacementStatus::kOverwritten:
      return "overwritten";
    case PlacementStatus::kUnreadable:
      return "unreadable";
  }
  return "";
}

Placement PlacePhoto(const PhotoPosition& position, const Track& track,
                     const GeotagSettings& settings) {
  Placement placement;
  if (PositionInRange(position)) {
    // The reader keeps millionths of a degree.
    placement.own =
        std::pair{static_cast<int32_t>(*position.latitude_microdegrees * 10),
                  static_cast<int32_t>(*position.longitude_microdegrees * 10)};
  }
  placement.time = PhotoTimeOf(position, settings.zones);
  if (!placement.time) {
    // Without a time there is nothing to match, so `utc_ms` and `match` keep their defaults.
    placement.status = placement.own ? PlacementStatus::kHasPosition
                                     : PlacementStatus::kNoTime;
    return placement;
  }
  placement.utc_ms = settings.clock.Correct(placement.time->utc_ms);
  placement.match = MatchTime(track.points, placement.utc_ms, settings.match,
                              &track.time_index);
  const bool matched = placement.match.kind != MatchKind::kOutside;
  // Measured whether or not the position will be replaced, so a kept position can be compared with
  // the track too.
  if (matched && placement.own) {
    placement.distance_m = DistanceMetres(
        placement.own->first, placement.own->second,
        placement.match.place.latitude_e7, placement.match.place.longitude_e7);
  }
  // With --overwrite but a time off the track the status is still kHasPosition, so Writes() is
  // false and the position stays.
  if (placement.own) {
    placement.status = matched && settings.overwrite
                           ? PlacementStatus::kOverwritten
                           : PlacementStatus::kHasPosition;
    return placement;
  }
  switch (placement.match.kind) {
    case MatchKind::kExact:
      placement.status = PlacementStatus::kExact;
      break;
    case MatchKind::kInterpolated:
      placement.status = PlacementStatus::kInterpolated;
      break;
    case MatchKind::kTrackEnd:
      placement.status = PlacementStatus::kTrackEnd;
      break;
    case MatchKind::kOutside:
      placement.status = PlacementStatus::kOutside;
      break;
  }
  return placement;
}

}  // namespace rideridu

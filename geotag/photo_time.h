// A photograph's time as UTC: its creation date-time with the fraction of a
// second, in the zone the photograph gives, else the one the user gives, else
// the system's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "exif/photo_position.h"
#include "geotag/civil_time.h"
#include "geotag/time_zone.h"

namespace rideridu {

enum class ZoneSource {
  kPhoto,   // OffsetTimeOriginal (or a video's own zone)
  kOption,  // --zone
  kSystem,  // the system's zone
};

struct PhotoTime {
  CivilTime local;         // as the camera wrote it
  int64_t utc_ms = 0;      // before any correction of the camera's clock
  int offset_minutes = 0;  // the zone's offset used, east of UTC
  ZoneSource source = ZoneSource::kPhoto;

  // "2024-05-06 07:08:09+02:00".
  std::string LocalText() const;
};

// The zones a photograph without its own is read in: `option` when the user
// gave one, else `system`.
struct ZoneChoice {
  std::optional<TimeZone> option;
  TimeZone system = TimeZone::Fixed(0);
};

// None when the photograph gives no creation date-time (or "0000:00:00
// 00:00:00").
std::optional<PhotoTime> PhotoTimeOf(const PhotoPosition& position,
                                     const ZoneChoice& zones);

// A local wall time in the same zones, for a time given without its zone
// (a sync photo's clock reading): the photograph's own offset first.
int64_t LocalToUtcMs(const CivilTime& local, const PhotoPosition& position,
                     const ZoneChoice& zones);

}  // namespace rideridu

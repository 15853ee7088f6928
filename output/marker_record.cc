// The record's derived values.
#include "marker_record.h"

namespace rideridu {

std::optional<DateTime> MarkerRecord::utc() const {
  if (gps_utc) return gps_utc;
  return taken ? ToUtc(*taken) : std::nullopt;
}

}  // namespace rideridu

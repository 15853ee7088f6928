// The record's derived values and texts.
#include "marker_record.h"

namespace rideridu {

// The receiver's stamp wins even when the camera's time could be converted too.
std::optional<DateTime> MarkerRecord::utc() const {
  if (gps_utc) return gps_utc;
  return taken ? ToUtc(*taken) : std::nullopt;
}

std::optional<std::string> GpxTime(const MarkerRecord& record) {
  const std::optional<DateTime> utc = record.utc();
  return utc ? IsoDateTime(*utc) : std::nullopt;
}

// Shows the camera's own clock without converting it, so it can differ from GpxTime by the offset.
std::string ShownDateTimeText(const MarkerRecord& record) {
  return record.taken ? ShownDateTime(*record.taken) : record.datetime_text;
}

}  // namespace rideridu

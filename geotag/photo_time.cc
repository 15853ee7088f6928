// DateTimeOriginal, SubSecTimeOriginal and OffsetTimeOriginal to UTC.
#include "geotag/photo_time.h"

namespace rideridu {
namespace {

// "25" of SubSecTimeOriginal is a quarter second: the digits are a fraction.
int SubSecondMs(const std::string& digits) {
  // The scale runs 100, 10, 1, 0, so "25" is 200 + 50 = 250 and digits after the third add
  // nothing: "123456" gives 123.
  int ms = 0;
  int scale = 100;
  for (char c : digits) {
    if (c == ' ') continue;  // some cameras pad with spaces
    if (c < '0' || c > '9') return 0;
    ms += (c - '0') * scale;
    scale /= 10;
  }
  return ms;
}

// Either `fixed_minutes` is set or `zone` is. The pointer refers into the ZoneChoice given to
// ChooseZone, which must outlive this.
struct ZoneFor {
  std::optional<int> fixed_minutes;
  const TimeZone* zone = nullptr;
  ZoneSource source = ZoneSource::kPhoto;
};

ZoneFor ChooseZone(const PhotoPosition& position, const ZoneChoice& zones) {
  ZoneFor zone;
  if (std::optional<int> own = ParseZoneOffset(position.offset)) {
    zone.fixed_minutes = own;
    zone.source = ZoneSource::kPhoto;
  } else if (zones.option) {
    zone.zone = &*zones.option;
    zone.source = ZoneSource::kOption;
  } else {
    zone.zone = &zones.system;
    zone.source = ZoneSource::kSystem;
  }
  return zone;
}

}  // namespace

std::string PhotoTime::LocalText() const {
  return CivilText(local) + ZoneOffsetText(offset_minutes);
}

std::optional<PhotoTime> PhotoTimeOf(const PhotoPosition& position,
                                     const ZoneChoice& zones) {
  std::optional<ParsedTime> parsed = ParseIsoTime(position.datetime);
  if (!parsed) return std::nullopt;
  PhotoTime time;
  time.local = parsed->civil;
  time.local.millisecond = SubSecondMs(position.subsec);
  const int64_t local_ms = CivilToMs(time.local);
  const ZoneFor zone = ChooseZone(position, zones);
  time.source = zone.source;
  if (zone.fixed_minutes) {
    time.offset_minutes = *zone.fixed_minutes;
  } else {
    // The zone works in whole seconds. Wall time minus its UTC reading is the offset: 07:08:09
    // read as 05:08:09 UTC gives 7200 seconds, 120 minutes.
    const int64_t local_s = local_ms / 1000;
    time.offset_minutes =
        static_cast<int>((local_s - zone.zone->LocalToUtc(local_s)) / 60);
  }
  // Subtracted from the milliseconds, so the fraction of the second survives. Offsets count east
  // of UTC, hence the minus.
  time.utc_ms = local_ms - time.offset_minutes * 60'000LL;
  return time;
}

int64_t LocalToUtcMs(const CivilTime& local, const PhotoPosition& position,
                     const ZoneChoice& zones) {
  const int64_t local_ms = CivilToMs(local);
  const ZoneFor zone = ChooseZone(position, zones);
  if (zone.fixed_minutes) return local_ms - *zone.fixed_minutes * 60'000LL;
  const int64_t local_s = local_ms / 1000;
  // Here the offset stays in seconds and is taken from the full milliseconds, which keeps the
  // fraction.
  return local_ms - (local_s - zone.zone->LocalToUtc(local_s)) * 1000;
}

}  // namespace rideridu

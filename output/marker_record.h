// One photograph as every writer receives it: the position as numbers, the
// date-time parsed once, the names and the link, and the running distance.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "date_time.h"
#include "exif/photo_position.h"

namespace rideridu {

struct MarkerRecord {
  int index = 0;  // 0, 1, ... in written order (markers, not photographs)

  // Signed decimal degrees in millionths, within ±90 and ±180 (the sweep
  // leaves out anything else): -33856783 is 33.856783 degrees south or west.
  int64_t latitude_microdegrees = 0;
  int64_t longitude_microdegrees = 0;
  // Metres in hundredths, negative below sea level; none when not recorded.
  std::optional<int64_t> altitude_centimetres;

  // When the photograph was taken, by the camera's clock, with the Exif
  // offset when one was written; none when the date-time text is no valid
  // date-time.
  std::optional<DateTime> taken;
  // The GPS receiver's date and time stamps (UTC) when the photo has both.
  std::optional<DateTime> gps_utc;
  // The creation date-time text as read ("2009:07:14 16:32:08"; may be no
  // valid date-time, or empty) and its hour and minute ("16:32") as the keyed
  // pages show them.
  std::string datetime_text;
  std::string time;

  std::string name;    // shown name: the photo's path less its extension,
                       // undecodable bytes written as \xHH (ShownName)
  std::string camera;  // camera model, as read (any bytes)
  // The photo's path relative to the output file's folder, as bytes with '/'
  // between segments, not yet percent-encoded (PhotoUrl does that); an
  // absolute path when no relative one exists.
  std::string link;
  // Where the photo can be opened from here (absolute, or relative to the
  // current folder): for writers that read the photo again (thumbnails).
  std::filesystem::path photo_path;

  // Metres along the written order from the first marker to this one, each
  // leg cut to whole metres as the pages do (HaversineMetres).
  long long distance_metres = 0;
  // The path does not join this marker to the one before: a privacy zone
  // lies between them.
  bool path_break = false;

  double latitude() const { return latitude_microdegrees / 1e6; }
  double longitude() const { return longitude_microdegrees / 1e6; }
  // The UTC instant when known: the GPS stamp, else the local time with its
  // offset.
  std::optional<DateTime> utc() const;
};

// The moment in UTC as GPX and KML write it ("2009-07-14T14:32:08Z"), from
// the GPS time stamp, else from the local date-time and its offset; nothing
// when only a local time without offset is known, which their readers would
// take for UTC.
std::optional<std::string> GpxTime(const MarkerRecord& record);

// The date-time as the Open map and KML show it, "2024-05-06 07:08:09"; a
// text that is not a valid date-time stays as it is.
std::string ShownDateTimeText(const MarkerRecord& record);

}  // namespace rideridu

// What a read gives about the photograph's place and time: the map pages and
// the GPX file are written from it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace rideridu {

struct PhotoPosition {
  // Signed decimal degrees in millionths, rounded once from the exact sum of
  // degrees, minutes and seconds: -33856783 is 33.856783 degrees south (or
  // west). None when the photograph gave no coordinate.
  std::optional<int64_t> latitude_microdegrees;
  std::optional<int64_t> longitude_microdegrees;
  // Metres in hundredths, rounded once, negative below sea level; none when
  // the photograph gave no altitude.
  std::optional<int64_t> altitude_centimetres;
  std::string
      time;  // "14:05": hour and minute of the creation date-time (tag 0x9003)
  std::string camera;  // camera model (tag 0x0110) without its terminating NUL
  std::string datetime;  // "2009:07:14 16:32:08": creation date-time without
                         // NUL; empty when none
  std::string offset;  // "+02:00": OffsetTimeOriginal (tag 0x9011) without NUL;
                       // empty when none

  // What every read of a sweep starts from, so no photograph shows another's
  // values.
  void ResetForRead() { *this = PhotoPosition{}; }
  bool HasPosition() const {
    return latitude_microdegrees.has_value() &&
           longitude_microdegrees.has_value();
  }
};

}  // namespace rideridu

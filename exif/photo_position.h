// The texts that the decoders leave about the photograph read last; the map
// pages and the GPX file are written from them.
#pragma once

#include <string>

namespace rideridu {

// Five characters: a double quote, three hyphens, a double quote. Written bare
// into a page script it becomes a string, where a real altitude is a number.
inline constexpr const char* kNoAltitude = "\"---\"";

struct PhotoPosition {
  std::string latitude;   // "-33.856783": signed decimal degrees, six decimals;
                          // empty when none
  std::string longitude;  // same form as latitude
  std::string altitude;   // "-120.5": metres, at most two decimals; kNoAltitude
                          // when none
  std::string
      time;  // "14:05": hour and minute of the creation date-time (tag 0x9003)
  std::string camera;  // camera model (tag 0x0110) without its terminating NUL
  std::string datetime;  // "2009:07:14 16:32:08": creation date-time without
                         // NUL; empty when none
  std::string offset;  // "+02:00": OffsetTimeOriginal (tag 0x9011) without NUL;
                       // empty when none

  // What every read of a sweep starts from, so no photograph shows another's
  // texts.
  void ResetForRead() {
    latitude.clear();
    longitude.clear();
    altitude = kNoAltitude;
    time.clear();
    camera.clear();
    datetime.clear();
    offset.clear();
  }
  bool HasPosition() const { return !latitude.empty() && !longitude.empty(); }
};

}  // namespace rideridu

// The XMP sidecar text that carries a position: a new sidecar, or an existing
// one with the position merged in and everything else kept.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "geotag/track_point.h"

namespace rideridu {

// What is written: the place, and the UTC time it is for.
struct SidecarPosition {
  int32_t latitude_e7 = 0;
  int32_t longitude_e7 = 0;
  int32_t altitude_cm = kNoAltitude;
  int64_t utc_ms = 0;
};

// "48,8.123456N": XMP's degrees and decimal minutes, exact to 10^-7 degrees.
std::string XmpLatitudeText(int32_t latitude_e7);
std::string XmpLongitudeText(int32_t longitude_e7);

// A complete sidecar holding only the position.
std::string NewSidecarText(const SidecarPosition& position);

struct SidecarMerge {
  bool ok = false;
  std::string text;   // the merged sidecar when ok
  std::string error;  // why it could not be merged
};

// `existing` with its Exif GPS position properties (latitude, longitude,
// altitude and its reference, time stamp, datum) replaced by `position`,
// wherever and however they were written; every other element, attribute,
// namespace, comment and processing instruction stays. Refused (not ok) when
// `existing` is not well-formed XML or has no rdf:RDF element, so that a file
// this program does not understand is never replaced.
SidecarMerge MergeSidecarText(std::string_view existing,
                              const SidecarPosition& position);

}  // namespace rideridu

// The same track written in every format the reader knows, for tests.
#pragma once

#include <string>
#include <vector>

#include "geotag/track_point.h"

namespace rideridu::testing {

std::string GpxTrack(const std::vector<TrackPoint>& points);
std::string KmlTrack(const std::vector<TrackPoint>& points);
// RMC and GGA sentences with checksums; positions in ddmm.mmmm.
std::string NmeaTrack(const std::vector<TrackPoint>& points);
// Takeout Records.json ("timestamp" texts; `millis` writes "timestampMs").
std::string RecordsJson(const std::vector<TrackPoint>& points,
                        bool millis = false);
// The Android timeline export: one segment's timelinePath.
std::string TimelineJson(const std::vector<TrackPoint>& points);
// The iOS export: a top-level array of segments, minutes after startTime.
std::string IosTimelineJson(const std::vector<TrackPoint>& points);
// A FIT activity: a record message per point (enhanced altitude).
std::string FitTrack(const std::vector<TrackPoint>& points);

}  // namespace rideridu::testing

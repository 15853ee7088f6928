// The readers of the track formats that are not XML. Each reads `input` to
// its end and hands points and problems to `sink`.
#pragma once

#include "geotag/track_input.h"

namespace rideridu {

// NMEA 0183 sentences: RMC for date, time and position, GGA for altitude.
void ReadNmeaTrack(TrackInput& input, TrackSink& sink);
// Google's location history: the Takeout Records.json and the on-device
// timeline export.
void ReadLocationHistory(TrackInput& input, TrackSink& sink);
// Garmin FIT activity files: record messages.
void ReadFitTrack(TrackInput& input, TrackSink& sink);

}  // namespace rideridu

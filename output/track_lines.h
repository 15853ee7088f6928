// A GPS track as the outputs draw it beside the photographs: lines that break
// where the track has a gap in time, every point for a file of data (GPX), or
// thinned for a drawing (KML, GeoJSON, the Open map), where ten million
// points would only slow the viewer.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "geotag/track_point.h"

namespace rideridu {

// A line breaks where two points are further apart in time than this: the
// same gap across which geotagging stops interpolating by default.
inline constexpr int64_t kTrackLineGapMs = 1'800'000;

// A drawn line keeps a point only when it is at least this far from the
// point kept before it (the last point of a line is always kept).
inline constexpr double kDrawnPointSpacingMetres = 5.0;

enum class TrackDetail {
  kEveryPoint,  // each line has every point, also a line of one point
  kDrawn,       // thinned; lines of fewer than two points are left out
};

// What a writer does with each line of the track, in time order.
struct TrackLineVisitor {
  std::function<void()> begin_line;
  std::function<void(const TrackPoint&)> point;
  std::function<void()> end_line;
};

void VisitTrackLines(const TrackPoints& points, TrackDetail detail,
                     const TrackLineVisitor& visit);

// The drawn lines as a script array for the map pages:
// [[latitude, longitude, latitude, ...], ...] in ten-millionths of a degree.
std::string TrackLinesScript(const TrackPoints& points);

}  // namespace rideridu

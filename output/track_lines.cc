// The lines of a track: broken at gaps in time, thinned for drawing.
#include "track_lines.h"

#include <algorithm>
#include <cmath>

namespace rideridu {
namespace {

// Metres between two points on a sphere of the Earth's mean radius; the
// spacing test needs no better.
double Metres(const TrackPoint& a, const TrackPoint& b) {
  constexpr double kRadians = M_PI / 180e7;
  const double lat1 = a.latitude_e7 * kRadians;
  const double lat2 = b.latitude_e7 * kRadians;
  const double dlat = lat2 - lat1;
  const double dlng = (b.longitude_e7 - a.longitude_e7) * kRadians;
  const double h = std::sin(dlat / 2) * std::sin(dlat / 2) +
                   std::cos(lat1) * std::cos(lat2) * std::sin(dlng / 2) *
                       std::sin(dlng / 2);
  return 2 * 6371008.8 * std::asin(std::sqrt(std::min(1.0, h)));
}

// Visits one line [begin, end) of `points`.
void VisitLine(const TrackPoints& points, size_t begin, size_t end,
               TrackDetail detail, const TrackLineVisitor& visit) {
  if (detail == TrackDetail::kEveryPoint) {
    visit.begin_line();
    for (size_t i = begin; i < end; ++i) visit.point(points[i]);
    visit.end_line();
    return;
  }
  // A line opens at its second kept point, so that a line that thins to one
  // point is left out without holding the line's points.
  bool open = false;
  size_t last = begin;
  for (size_t i = begin + 1; i < end; ++i) {
    if (i + 1 != end &&
        Metres(points[last], points[i]) < kDrawnPointSpacingMetres) {
      continue;
    }
    if (!open) {
      visit.begin_line();
      visit.point(points[last]);
      open = true;
    }
    visit.point(points[i]);
    last = i;
  }
  if (open) visit.end_line();
}

}  // namespace

void VisitTrackLines(const TrackPoints& points, TrackDetail detail,
                     const TrackLineVisitor& visit) {
  size_t begin = 0;
  for (size_t i = 1; i <= points.size(); ++i) {
    if (i == points.size() ||
        points[i].time_ms - points[i - 1].time_ms > kTrackLineGapMs) {
      if (begin < i) VisitLine(points, begin, i, detail, visit);
      begin = i;
    }
  }
}

std::string TrackLinesScript(const TrackPoints& points) {
  std::string out = "[";
  bool first_line = true, first_point = true;
  VisitTrackLines(points, TrackDetail::kDrawn,
                  {.begin_line =
                       [&] {
                         out += first_line ? "[" : ",\n[";
                         first_line = false;
                         first_point = true;
                       },
                   .point =
                       [&](const TrackPoint& point) {
                         if (!first_point) out += ',';
                         first_point = false;
                         out += std::to_string(point.latitude_e7) + ',' +
                                std::to_string(point.longitude_e7);
                       },
                   .end_line = [&] { out += ']'; }});
  return out + "]";
}

}  // namespace rideridu

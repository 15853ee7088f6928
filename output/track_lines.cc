// The lines of a track: broken at gaps in time and at privacy zones, thinned
// for drawing.
#include "track_lines.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "geotag/track_match.h"

namespace rideridu {
namespace {

double Metres(const TrackPoint& a, const TrackPoint& b) {
  return DistanceMetres(a.latitude_e7, a.longitude_e7, b.latitude_e7,
                        b.longitude_e7);
}

double Degrees(int32_t e7) { return e7 / 1e7; }

// One line at a time: every point, or for drawing the first, each one far
// enough from the last kept, and the last; a line of fewer than two points
// is left out. Holds no more than two points.
class LineWriter {
 public:
  LineWriter(TrackDetail detail, const TrackLineVisitor& visit)
      : detail_(detail), visit_(visit) {}

  void Add(const TrackPoint& point) {
    if (detail_ == TrackDetail::kEveryPoint) {
      Open();
      visit_.point(point);
      return;
    }
    if (!kept_) {
      kept_ = point;
    } else if (Metres(*kept_, point) >= kDrawnPointSpacingMetres) {
      Keep(point);
    } else {
      pending_ = point;
    }
  }

  void Break() {
    if (pending_) Keep(*pending_);
    if (open_) visit_.end_line();
    open_ = false;
    kept_.reset();
    pending_.reset();
  }

 private:
  void Open() {
    if (!open_) visit_.begin_line();
    open_ = true;
  }

  void Keep(const TrackPoint& point) {
    if (!open_) {
      Open();
      visit_.point(*kept_);
    }
    visit_.point(point);
    kept_ = point;
    pending_.reset();
  }

  TrackDetail detail_;
  const TrackLineVisitor& visit_;
  bool open_ = false;
  std::optional<TrackPoint> kept_;     // the last point drawn (or the first)
  std::optional<TrackPoint> pending_;  // a near point, drawn if it ends a line
};

}  // namespace

void VisitTrackLines(const TrackPoints& points, TrackDetail detail,
                     const TrackLineVisitor& visit,
                     const PrivacyOptions* privacy) {
  LineWriter line(detail, visit);
  std::optional<TrackPoint> previous;  // the last point given to the line
  for (TrackPoint point : points) {
    if (privacy) {
      const auto in_zone = [&] {
        return InPrivacyZone(privacy->zones, Degrees(point.latitude_e7),
                             Degrees(point.longitude_e7));
      };
      if (in_zone()) {
        line.Break();
        previous.reset();
        continue;
      }
      if (privacy->coarsen_km > 0) {
        double latitude = Degrees(point.latitude_e7);
        double longitude = Degrees(point.longitude_e7);
        CoarsenDegrees(privacy->coarsen_km, latitude, longitude);
        point.latitude_e7 = static_cast<int32_t>(std::lround(latitude * 1e7));
        point.longitude_e7 = static_cast<int32_t>(std::lround(longitude * 1e7));
        point.altitude_cm = kNoAltitude;
        if (in_zone()) {
          line.Break();
          previous.reset();
          continue;
        }
        if (previous && previous->latitude_e7 == point.latitude_e7 &&
            previous->longitude_e7 == point.longitude_e7) {
          previous->time_ms = point.time_ms;  // still in the same cell
          continue;
        }
      }
      if (previous &&
          CrossesPrivacyZone(privacy->zones, Degrees(previous->latitude_e7),
                             Degrees(previous->longitude_e7),
                             Degrees(point.latitude_e7),
                             Degrees(point.longitude_e7))) {
        line.Break();
      }
    }
    if (previous && point.time_ms - previous->time_ms > kTrackLineGapMs) {
      line.Break();
    }
    line.Add(point);
    previous = point;
  }
  line.Break();
}

std::string TrackLinesScript(const TrackPoints& points,
                             const PrivacyOptions* privacy) {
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
                   .end_line = [&] { out += ']'; }},
                  privacy);
  return out + "]";
}

}  // namespace rideridu

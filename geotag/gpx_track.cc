// GPX: track points, route points and waypoints that carry a time (a point
// without one cannot place a photograph and is named).
#include <memory>
#include <optional>
#include <string>

#include "geotag/civil_time.h"
#include "geotag/xml_track.h"

namespace rideridu {
namespace {

// Turns the timed points of a GPX document into track points while the XML is parsed. Start opens
// a point and reads its position from the attributes; End fills in time and altitude from child
// elements and, at the point's own end tag, passes it to the sink or reports a problem. depth_ has
// to count each start and end, as it tells a point's children from deeper elements.
bool ParseDegrees(const char* text, int32_t& e7) {
  return text != nullptr && ParseDegreesE7(text, e7);
}

class GpxHandler : public XmlTrackHandler {
 public:
  explicit GpxHandler(TrackSink& sink) : sink_(sink) {}

  void Start(std::string_view local, const char** attributes,
             const XmlPlace& place) override {
    ++depth_;
    // depth_ is already raised here, so elements passed over stay balanced with End.
    if (in_point_ || (local != "trkpt" && local != "rtept" && local != "wpt")) {
      return;
    }
    in_point_ = true;
    point_depth_ = depth_;
    line_ = place.Line();
    point_ = TrackPoint{};
    time_.reset();
    position_problem_.clear();
    if (!ParseDegrees(XmlAttribute(attributes, "lat"), point_.latitude_e7)) {
      position_problem_ = "no latitude";
    } else if (!ParseDegrees(XmlAttribute(attributes, "lon"),
                             point_.longitude_e7)) {
      position_problem_ = "no longitude";
    }
  }

  void End(std::string_view local, std::string_view text,
           const XmlPlace&) override {
    // Direct children only: with a trkpt at depth 4, a time at depth 5 counts and one inside
    // extensions at depth 6 does not.
    if (in_point_ && depth_ == point_depth_ + 1) {
      if (local == "time") {
        time_ = ParseTrackTime(text);
        if (!time_) time_problem_ = "time not understood: " + Cut(text);
      } else if (local == "ele") {
        if (!ParseMetresCm(text, point_.altitude_cm)) {
          // A bad altitude costs only the altitude; the point is still used.
          point_.altitude_cm = kNoAltitude;
        }
      }
    } else if (in_point_ && depth_ == point_depth_) {
      in_point_ = false;
      // A bad position hides a bad time, so a point gives at most one problem.
      if (!position_problem_.empty()) {
        sink_.Problem("line", line_, position_problem_);
      } else if (!time_) {
        sink_.Problem("line", line_,
                      time_problem_.empty() ? "no time" : time_problem_);
      } else {
        point_.time_ms = *time_;
        sink_.Add(point_, "line", line_);
      }
      time_problem_.clear();
    }
    --depth_;
  }

 private:
  static std::string Cut(std::string_view text) {
    return std::string(text.substr(0, 40));
  }

  TrackSink& sink_;
  int depth_ = 0;
  bool in_point_ = false;
  int point_depth_ = 0;
  uint64_t line_ = 0;
  TrackPoint point_;
  std::optional<int64_t> time_;
  std::string position_problem_;
  std::string time_problem_;
};

}  // namespace

std::unique_ptr<XmlTrackHandler> MakeGpxHandler(TrackSink& sink) {
  return std::make_unique<GpxHandler>(sink);
}

}  // namespace rideridu

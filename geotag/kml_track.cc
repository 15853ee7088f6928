// KML: the timed tracks of Google Earth's extension (gx:Track, also inside
// gx:MultiTrack), whose when and gx:coord elements pair up in order.
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "geotag/civil_time.h"
#include "geotag/xml_track.h"

namespace rideridu {
namespace {

// Pairs the times and positions of each gx:Track by their order and passes complete pairs to the
// sink. Start begins a track with empty queues; End parses a when or coord into its queue and then
// drains pairs while both queues hold something. After End at least one queue is therefore empty,
// and what waits in the other is the half that is ahead. Times and positions outside a Track are
// ignored.
class KmlHandler : public XmlTrackHandler {
 public:
  explicit KmlHandler(TrackSink& sink) : sink_(sink) {}

  void Start(std::string_view local, const char**,
             const XmlPlace& place) override {
    if (local == "Track") {
      in_track_ = true;
      track_line_ = place.Line();
      // Times or positions left over from the track before must not pair with this one's.
      whens_.clear();
      coords_.clear();
    }
  }

  void End(std::string_view local, std::string_view text,
           const XmlPlace& place) override {
    if (!in_track_) return;
    const uint64_t line =
        local == "when" || local == "coord" ? place.Line() : 0;
    if (local == "when") {
      // A time that cannot be read still takes its place in the queue; leaving it out would shift
      // later times onto the wrong positions.
      whens_.push_back({ParseTrackTime(text), line});
    } else if (local == "coord") {
      coords_.push_back({Coordinate(text), line});
    } else if (local == "Track") {
      in_track_ = false;
      if (whens_.size() != coords_.size()) {
        sink_.Problem("line", track_line_,
                      "gx:Track has " + std::to_string(whens_.size()) +
                          " times and " + std::to_string(coords_.size()) +
                          " positions; only the first pairs are used");
      }
    }
    // Pairs are handed on as soon as both halves are there, so a writer that
    // interleaves them needs no memory for the track.
    while (!whens_.empty() && !coords_.empty()) {
      Pair(whens_.front(), coords_.front());
      whens_.pop_front();
      coords_.pop_front();
    }
  }

 private:
  struct When {
    std::optional<int64_t> time;
    uint64_t line;
  };
  struct Coord {
    std::optional<TrackPoint> point;
    uint64_t line;
  };

  // "lon lat [alt]", separated by white space.
  static std::optional<TrackPoint> Coordinate(std::string_view text) {
    double values[3];
    int count = 0;
    auto space = [](char c) {
      return c == ' ' || c == '\t' || c == '\n' || c == '\r';
    };
    while (true) {
      while (!text.empty() && space(text.front())) text.remove_prefix(1);
      if (text.empty()) break;
      size_t end = 0;
      while (end < text.size() && !space(text[end])) ++end;
      // count is tested first, so a fourth number is refused before it could be written past the
      // array: "11.5 48.1 520 7" gives no point.
      if (count == 3 || !ParseDecimal(text.substr(0, end), values[count])) {
        return std::nullopt;
      }
      ++count;
      text.remove_prefix(end);
    }
    TrackPoint point;
    // Longitude comes first: "11.5 48.1" is latitude 48.1.
    if (count < 2 || !DegreesToE7(values[0], point.longitude_e7) ||
        !DegreesToE7(values[1], point.latitude_e7)) {
      return std::nullopt;
    }
    if (count == 3 && !MetresToCm(values[2], point.altitude_cm)) {
      // A height that cannot be converted is dropped and the position kept.
      point.altitude_cm = kNoAltitude;
    }
    return point;
  }

  void Pair(const When& when, const Coord& coord) {
    // The position is checked first, so a pair with both halves bad gives one problem.
    if (!coord.point) {
      sink_.Problem("line", coord.line, "gx:coord not understood");
    } else if (!when.time) {
      sink_.Problem("line", when.line, "no time");
    } else {
      TrackPoint point = *coord.point;
      point.time_ms = *when.time;
      sink_.Add(point, "line", coord.line);
    }
  }

  TrackSink& sink_;
  bool in_track_ = false;
  uint64_t track_line_ = 0;
  std::deque<When> whens_;
  std::deque<Coord> coords_;
};

}  // namespace

std::unique_ptr<XmlTrackHandler> MakeKmlHandler(TrackSink& sink) {
  return std::make_unique<KmlHandler>(sink);
}

}  // namespace rideridu

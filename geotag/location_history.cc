// Google location history as a stream: a small scanner finds each element of
// the arrays that hold positions (Records.json's "locations", the timeline
// export's "semanticSegments" and "rawSignals", or a top-level array of
// segments) and simdjson parses each element on its own, so a file of
// gigabytes never sits in memory.
#include <simdjson.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "geotag/civil_time.h"
#include "geotag/track_formats.h"

namespace rideridu {
namespace {

constexpr size_t kBlockSize = 1 << 20;
// An element larger than this (a segment with a very long path) is named and
// left out rather than held.
constexpr size_t kLargestElement = 64 << 20;

using simdjson::ondemand::object;
using simdjson::ondemand::value;

// "geo:48.137154,11.576124" or "48.1371540°, 11.5761240°".
std::optional<TrackPoint> LatLngText(std::string_view text) {
  if (text.starts_with("geo:")) text.remove_prefix(4);
  const size_t comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  auto number = [](std::string_view part, int32_t& e7) {
    const size_t degree = part.find("\xC2\xB0");
    if (degree != std::string_view::npos) {
      part = part.substr(0, degree);
    }
    double degrees = 0;
    return ParseDecimal(part, degrees) && DegreesToE7(degrees, e7);
  };
  TrackPoint point;
  if (!number(text.substr(0, comma), point.latitude_e7) ||
      !number(text.substr(comma + 1), point.longitude_e7)) {
    return std::nullopt;
  }
  return point;
}

std::optional<int64_t> Integer(value v) {
  int64_t n = 0;
  if (!v.get_int64().get(n)) return n;
  // Numbers given as texts ("timestampMs": "1641980304190").
  std::string_view text;
  if (v.get_string().get(text)) return std::nullopt;
  double d = 0;
  if (!ParseDecimal(text, d) || d < -9e15 || d > 9e15) return std::nullopt;
  return static_cast<int64_t>(d);
}

std::optional<double> Double(value v) {
  double d = 0;
  if (!v.get_double().get(d)) return d;
  std::string_view text;
  if (v.get_string().get(text) || !ParseDecimal(text, d)) return std::nullopt;
  return d;
}

std::optional<int64_t> TimeText(value v) {
  std::string_view text;
  if (v.get_string().get(text)) return std::nullopt;
  return ParseTrackTime(text);
}

class HistoryReader {
 public:
  explicit HistoryReader(TrackSink& sink) : sink_(sink) {}

  // One element of a position array, starting at byte `at` of the file.
  void Element(std::string& bytes, uint64_t at) {
    bytes.reserve(bytes.size() + simdjson::SIMDJSON_PADDING);
    simdjson::ondemand::document document;
    object fields;
    if (parser_.iterate(bytes.data(), bytes.size(), bytes.capacity())
            .get(document) ||
        document.get_object().get(fields)) {
      sink_.Problem("byte", at, "not a JSON object");
      return;
    }
    // The kinds of element are told apart by their fields: a record has
    // latitudeE7, a segment timelinePath, a raw signal position.
    std::optional<int64_t> latitude, longitude, time, altitude;
    std::optional<int64_t> start_time;
    bool is_record = false;
    bool broken = false;
    for (auto field : fields) {
      std::string_view key;
      value v;
      if (field.unescaped_key().get(key) || field.value().get(v)) {
        broken = true;
        break;
      }
      if (key == "latitudeE7") {
        is_record = true;
        latitude = Integer(v);
      } else if (key == "longitudeE7") {
        is_record = true;
        longitude = Integer(v);
      } else if (key == "timestamp") {
        time = TimeText(v);
      } else if (key == "timestampMs") {
        if (!time) time = Integer(v);
      } else if (key == "altitude") {
        altitude = Integer(v);
      } else if (key == "startTime") {
        start_time = TimeText(v);
      } else if (key == "timelinePath") {
        if (!Path(v, start_time, at)) broken = true;
      } else if (key == "position") {
        if (!RawPosition(v, at)) broken = true;
      }
    }
    if (broken) {
      sink_.Problem("byte", at, "JSON not well-formed");
      return;
    }
    if (!is_record) return;
    if (!latitude || !longitude || *latitude < INT32_MIN ||
        *latitude > INT32_MAX || *longitude < INT32_MIN ||
        *longitude > INT32_MAX) {
      sink_.Problem("byte", at, "location without latitudeE7 and longitudeE7");
    } else if (!time) {
      sink_.Problem("byte", at, "location without a time");
    } else {
      TrackPoint point;
      point.time_ms = *time;
      point.latitude_e7 = static_cast<int32_t>(*latitude);
      point.longitude_e7 = static_cast<int32_t>(*longitude);
      if (altitude)
        MetresToCm(static_cast<double>(*altitude), point.altitude_cm);
      sink_.Add(point, "byte", at);
    }
  }

 private:
  // A segment's path: points with their own time, or (iOS) minutes after the
  // segment's start. The start time comes before the path in every export
  // seen; a path without it is named.
  bool Path(value v, std::optional<int64_t> start_time, uint64_t at) {
    simdjson::ondemand::array points;
    if (v.get_array().get(points)) return false;
    for (auto element : points) {
      object point_fields;
      if (element.get_object().get(point_fields)) return false;
      std::optional<TrackPoint> point;
      std::optional<int64_t> time;
      std::optional<double> minutes;
      bool had_point = false;
      for (auto field : point_fields) {
        std::string_view key;
        value fv;
        if (field.unescaped_key().get(key) || field.value().get(fv)) {
          return false;
        }
        if (key == "point" || key == "latLng" || key == "LatLng") {
          had_point = true;
          std::string_view text;
          if (!fv.get_string().get(text)) point = LatLngText(text);
        } else if (key == "time") {
          time = TimeText(fv);
        } else if (key == "durationMinutesOffsetFromStartTime") {
          minutes = Double(fv);
        }
      }
      if (!time && minutes && start_time) {
        time = *start_time + static_cast<int64_t>(*minutes * 60'000);
      }
      if (!had_point) continue;
      if (!point) {
        sink_.Problem("byte", at, "timeline point not understood");
      } else if (!time) {
        sink_.Problem("byte", at, "timeline point without a time");
      } else {
        point->time_ms = *time;
        sink_.Add(*point, "byte", at);
      }
    }
    return true;
  }

  // A raw signal's "position": {"LatLng": "...", "timestamp": "...",
  // "altitudeMeters": ...}.
  bool RawPosition(value v, uint64_t at) {
    object fields;
    if (v.get_object().get(fields)) return false;
    std::optional<TrackPoint> point;
    std::optional<int64_t> time;
    std::optional<double> altitude;
    for (auto field : fields) {
      std::string_view key;
      value fv;
      if (field.unescaped_key().get(key) || field.value().get(fv)) {
        return false;
      }
      if (key == "LatLng" || key == "latLng" || key == "point") {
        std::string_view text;
        if (!fv.get_string().get(text)) point = LatLngText(text);
      } else if (key == "timestamp" || key == "time") {
        time = TimeText(fv);
      } else if (key == "altitudeMeters") {
        altitude = Double(fv);
      }
    }
    if (!point || !time) {
      sink_.Problem("byte", at, "raw position without a place or a time");
      return true;
    }
    point->time_ms = *time;
    if (altitude) MetresToCm(*altitude, point->altitude_cm);
    sink_.Add(*point, "byte", at);
    return true;
  }

  TrackSink& sink_;
  simdjson::ondemand::parser parser_;
};

// Finds the elements of the position arrays in a stream of JSON text. It
// follows only strings and nesting; everything else is left to the parser.
class ElementScanner {
 public:
  explicit ElementScanner(HistoryReader& reader, TrackSink& sink)
      : reader_(reader), sink_(sink) {}

  void Feed(std::string_view block, uint64_t block_offset) {
    const char* data = block.data();
    const size_t size = block.size();
    size_t capture_from = capturing_ ? 0 : size;
    for (size_t i = 0; i < size; ++i) {
      if (in_string_) {
        if (!escaped_ && depth_ != 1) {
          // Inside an element's strings only the closing quote matters: skip
          // to it, or to a backslash before it, with memchr's speed.
          const char* quote =
              static_cast<const char*>(std::memchr(data + i, '"', size - i));
          const size_t stop = quote ? static_cast<size_t>(quote - data) : size;
          const char* backslash =
              static_cast<const char*>(std::memchr(data + i, '\\', stop - i));
          i = backslash ? static_cast<size_t>(backslash - data) : stop;
          if (i == size) break;
        }
        const char c = data[i];
        if (escaped_) {
          escaped_ = false;
        } else if (c == '\\') {
          escaped_ = true;
        } else if (c == '"') {
          in_string_ = false;
          if (depth_ == 1 && object_at_top_ && expecting_key_) {
            key_ = key_buffer_;
          }
        } else if (depth_ == 1 && key_buffer_.size() < 32) {
          key_buffer_ += c;
        }
        continue;
      }
      const char c = data[i];
      switch (c) {
        case '"':
          in_string_ = true;
          key_buffer_.clear();
          break;
        case '{':
        case '[':
          if (depth_ == 0) {
            object_at_top_ = c == '{';
            array_depth_ = c == '[' ? 1 : 0;
            expecting_key_ = true;
          } else if (depth_ == 1 && object_at_top_ && c == '[' &&
                     (key_ == "locations" || key_ == "semanticSegments" ||
                      key_ == "rawSignals")) {
            array_depth_ = 2;
            found_array_ = true;
          } else if (depth_ == array_depth_ && c == '{' && !capturing_) {
            capturing_ = true;
            capture_from = i;
            element_start_ = block_offset + i;
            element_.clear();
          }
          ++depth_;
          break;
        case '}':
        case ']':
          --depth_;
          if (depth_ == array_depth_ && capturing_) {
            Append(data + capture_from, i + 1 - capture_from);
            Finish();
            capture_from = size;
          } else if (depth_ < array_depth_) {
            array_depth_ = -1;
          }
          break;
        case ',':
          if (depth_ == 1) expecting_key_ = true;
          break;
        case ':':
          if (depth_ == 1) expecting_key_ = false;
          break;
        default:
          break;
      }
    }
    if (capturing_ && capture_from < size) {
      Append(data + capture_from, size - capture_from);
    }
  }

  void End(uint64_t size) {
    if (capturing_ || depth_ != 0 || in_string_) {
      sink_.Problem("byte", size, "JSON ends early");
    }
    // Other JSON (GeoJSON, a settings file) holds none of the arrays read.
    if (object_at_top_ && !found_array_) {
      sink_.FileProblem(
          "JSON without \"locations\", \"semanticSegments\" or "
          "\"rawSignals\": not a location history");
    }
  }

 private:
  void Append(const char* bytes, size_t n) {
    if (too_large_) return;
    if (element_.size() + n > kLargestElement) {
      too_large_ = true;
      element_.clear();
      element_.shrink_to_fit();
      return;
    }
    element_.append(bytes, n);
  }

  void Finish() {
    capturing_ = false;
    if (too_large_) {
      sink_.Problem("byte", element_start_, "element too large to read");
      too_large_ = false;
      return;
    }
    reader_.Element(element_, element_start_);
  }

  HistoryReader& reader_;
  TrackSink& sink_;
  int depth_ = 0;
  // Depth inside the array whose elements are read; -1 while in none.
  int array_depth_ = -1;
  bool object_at_top_ = false;
  bool found_array_ = false;
  bool in_string_ = false;
  bool escaped_ = false;
  bool expecting_key_ = false;
  std::string key_buffer_;
  std::string key_;
  bool capturing_ = false;
  bool too_large_ = false;
  uint64_t element_start_ = 0;
  std::string element_;
};

}  // namespace

void ReadLocationHistory(TrackInput& input, TrackSink& sink) {
  HistoryReader reader(sink);
  ElementScanner scanner(reader, sink);
  std::string block(kBlockSize, '\0');
  uint64_t offset = 0;
  while (true) {
    const size_t n = input.Read(block.data(), block.size());
    if (n == 0) break;
    scanner.Feed(std::string_view(block.data(), n), offset);
    offset += n;
  }
  scanner.End(offset);
}

}  // namespace rideridu

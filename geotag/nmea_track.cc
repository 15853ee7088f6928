// NMEA 0183 logs: RMC gives date, time and position; a GGA of the same second
// adds the altitude. Sentences with a wrong checksum are named and left out.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geotag/civil_time.h"
#include "geotag/track_formats.h"

namespace rideridu {
namespace {

// Turns an NMEA log into track points. The input is read in blocks and cut into lines, and a line
// split between two blocks is joined in a carry before it is parsed. A good RMC becomes one
// pending point, held back until the next good RMC or the end of the input, so that a GGA of the
// same time of day can supply the altitude whether it comes before or after. Finish has to follow
// the last line, or the last point would never reach the sink.
constexpr size_t kBlockSize = 1 << 20;
// A sentence is at most 82 characters; longer lines are not NMEA.
constexpr size_t kLongestLine = 1024;

// Gives -1 for anything else, which callers test before using the value.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Empty fields are kept so that later ones hold their index: "A,,B" gives "A", "" and "B". Even an
// empty body gives one field, so f[0] exists. The views point into the caller's text and must not
// outlive it.
std::vector<std::string_view> Fields(std::string_view body) {
  std::vector<std::string_view> fields;
  while (true) {
    const size_t comma = body.find(',');
    fields.push_back(body.substr(0, comma));
    if (comma == std::string_view::npos) break;
    body.remove_prefix(comma + 1);
  }
  return fields;
}

// HexDigit lets letters through, hence the extra comparison with '9'. `value` is set only on
// success.
bool TwoDigits(std::string_view text, size_t at, int& value) {
  if (text.size() < at + 2 || HexDigit(text[at]) < 0 || text[at] > '9' ||
      HexDigit(text[at + 1]) < 0 || text[at + 1] > '9') {
    return false;
  }
  value = (text[at] - '0') * 10 + (text[at + 1] - '0');
  return true;
}

// "hhmmss.sss" as milliseconds of the day.
std::optional<int64_t> TimeOfDay(std::string_view text) {
  int hour, minute, second;
  // Second 60 is let through for a leap second; 23:59:60 gives 86400000, the first millisecond of
  // the next day.
  if (!TwoDigits(text, 0, hour) || !TwoDigits(text, 2, minute) ||
      !TwoDigits(text, 4, second) || hour > 23 || minute > 59 || second > 60) {
    return std::nullopt;
  }
  double fraction = 0;
  if (text.size() > 6) {
    if (text[6] != '.' || !ParseDecimal(text.substr(6), fraction)) {
      return std::nullopt;
    }
  }
  // "123519.25" is 45319 seconds, so 45319000 + 250 = 45319250. The 0.5 rounds to the nearest
  // millisecond.
  return ((hour * 60LL + minute) * 60 + second) * 1000 +
         static_cast<int64_t>(fraction * 1000 + 0.5);
}

// "4807.038","N" as degrees times 10^7.
std::optional<int32_t> Angle(std::string_view value, std::string_view side,
                             char positive, char negative) {
  double raw = 0;
  if (!ParseDecimal(value, raw) || raw < 0 || side.size() != 1 ||
      (side[0] != positive && side[0] != negative)) {
    return std::nullopt;
  }
  // The digits above the hundreds are degrees, the rest minutes: 4807.038 splits into 48 and
  // 7.038, and 48 + 7.038 / 60 is 48.1173 degrees.
  const double degrees = static_cast<int>(raw / 100);
  const double minutes = raw - degrees * 100;
  if (minutes >= 60) return std::nullopt;
  int32_t e7 = 0;
  if (!DegreesToE7((degrees + minutes / 60) * (side[0] == negative ? -1 : 1),
                   e7)) {
    return std::nullopt;
  }
  return e7;
}

class NmeaReader {
 public:
  explicit NmeaReader(TrackSink& sink) : sink_(sink) {}

  void Line(std::string_view line, uint64_t number) {
    // The checksum must be exactly two characters, so the '\r' of a CRLF log has to go first.
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) {
      line.remove_suffix(1);
    }
    const size_t start = line.find('$');
    if (start == std::string_view::npos) return;  // blank or a note
    line.remove_prefix(start + 1);
    const size_t star = line.rfind('*');
    // The checksum is the XOR of the characters between '$' and '*'. A sentence without '*' is
    // read unchecked.
    if (star != std::string_view::npos) {
      const std::string_view sum = line.substr(star + 1);
      uint8_t computed = 0;
      for (char c : line.substr(0, star)) computed ^= static_cast<uint8_t>(c);
      if (sum.size() != 2 || HexDigit(sum[0]) < 0 || HexDigit(sum[1]) < 0 ||
          HexDigit(sum[0]) * 16 + HexDigit(sum[1]) != computed) {
        sink_.Problem("line", number, "checksum does not match");
        return;
      }
      line = line.substr(0, star);
    }
    const std::vector<std::string_view> f = Fields(line);
    // Two characters name the talker and three the sentence, so "GPRMC" and "GNRMC" are read
    // alike.
    if (f[0].size() != 5) return;
    const std::string_view type = f[0].substr(2);
    if (type == "RMC") {
      Rmc(f, number);
    } else if (type == "GGA") {
      Gga(f);
    }
  }

  void Finish() {
    Emit();
    if (gga_seen_ && !rmc_seen_) {
      sink_.FileProblem("GGA sentences without RMC give no date");
    }
  }

 private:
  // A GGA has a time but no date, so the time of day is kept beside the full time for matching the
  // two.
  struct Pending {
    TrackPoint point;
    int64_t time_of_day;
    uint64_t line;
  };

  void Rmc(const std::vector<std::string_view>& f, uint64_t number) {
    // Set before any check, so that Finish complains only of a log with no RMC at all.
    rmc_seen_ = true;
    if (f.size() < 10) {
      sink_.Problem("line", number, "RMC sentence too short");
      return;
    }
    if (f[2] != "A") return;  // no fix: not a position
    std::optional<int64_t> time_of_day = TimeOfDay(f[1]);
    int day, month, year;
    if (!time_of_day || !TwoDigits(f[9], 0, day) ||
        !TwoDigits(f[9], 2, month) || !TwoDigits(f[9], 4, year) ||
        f[9].size() != 6 || month < 1 || month > 12 || day < 1 || day > 31) {
      sink_.Problem("line", number, "no date or time");
      return;
    }
    const std::optional<int32_t> latitude = Angle(f[3], f[4], 'N', 'S');
    const std::optional<int32_t> longitude = Angle(f[5], f[6], 'E', 'W');
    if (!latitude || !longitude) {
      sink_.Problem("line", number, "position not understood");
      return;
    }
    // Comes after the checks: a rejected RMC leaves the earlier point pending, still open to its
    // GGA.
    Emit();
    TrackPoint point;
    // Two-digit years turn at 80: 79 is 2079, 80 is 1980.
    point.time_ms =
        DaysFromCivil(year < 80 ? 2000 + year : 1900 + year, month, day) *
            86'400'000LL +
        *time_of_day;
    point.latitude_e7 = *latitude;
    point.longitude_e7 = *longitude;
    // The GGA came first. The initial -1 equals no time of day.
    if (gga_time_ == *time_of_day) point.altitude_cm = gga_altitude_;
    pending_ = Pending{point, *time_of_day, number};
  }

  void Gga(const std::vector<std::string_view>& f) {
    gga_seen_ = true;
    if (f.size() < 10) return;
    std::optional<int64_t> time_of_day = TimeOfDay(f[1]);
    double metres = 0;
    int32_t altitude = kNoAltitude;
    if (!time_of_day || f[6] == "0" || !ParseDecimal(f[9], metres) ||
        !MetresToCm(metres, altitude)) {
      return;
    }
    gga_time_ = *time_of_day;
    gga_altitude_ = altitude;
    // The GGA came second; the point is still waiting and is completed in place.
    if (pending_ && pending_->time_of_day == *time_of_day) {
      pending_->point.altitude_cm = altitude;
    }
  }

  void Emit() {
    if (!pending_) return;
    // Names the line of the RMC, not the one being read now.
    sink_.Add(pending_->point, "line", pending_->line);
    pending_.reset();
  }

  TrackSink& sink_;
  std::optional<Pending> pending_;
  int64_t gga_time_ = -1;
  int32_t gga_altitude_ = kNoAltitude;
  bool gga_seen_ = false;
  bool rmc_seen_ = false;
};

}  // namespace

void ReadNmeaTrack(TrackInput& input, TrackSink& sink) {
  NmeaReader reader(sink);
  std::string block(kBlockSize, '\0');
  std::string carry;
  uint64_t line_number = 1;
  while (true) {
    const size_t n = input.Read(block.data(), block.size());
    if (n == 0) break;
    std::string_view rest(block.data(), n);
    while (true) {
      const size_t newline = rest.find('\n');
      if (newline == std::string_view::npos) {
        if (carry.size() + rest.size() <= kLongestLine) carry += rest;
        break;
      }
      if (carry.empty()) {
        reader.Line(rest.substr(0, newline), line_number);
      } else {
        if (carry.size() + newline <= kLongestLine) {
          carry += rest.substr(0, newline);
        }
        reader.Line(carry, line_number);
        carry.clear();
      }
      ++line_number;
      rest.remove_prefix(newline + 1);
    }
  }
  // The last line may lack its newline.
  if (!carry.empty()) reader.Line(carry, line_number);
  reader.Finish();
}

}  // namespace rideridu

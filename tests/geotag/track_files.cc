// Writers of test tracks. They write what devices write, not what this
// program reads back, so they share no code with the readers.
#include "tests/geotag/track_files.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace rideridu::testing {
namespace {

// Each call formats one short piece: text beyond 255 characters would be cut off silently, so long
// literals are appended directly. The values go through C varargs and must match the format
// exactly.
std::string Format(const char* format, auto... values) {
  char text[256];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

// Whole seconds go through gmtime_r and the remainder is appended: 1718445600250 gives
// 2024-06-15T10:00:00.250Z. The time must not be negative, or the remainder would be too.
std::string Iso(int64_t ms) {
  const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  std::tm utc;
  ::gmtime_r(&seconds, &utc);
  char text[64];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  return std::string(text) + Format(".%03dZ", static_cast<int>(ms % 1000));
}

double Deg(int32_t e7) { return e7 / 1e7; }

// The checksum is the XOR of the characters between $ and *, as two hex digits: the body "A,"
// gives 41 xor 2C = 6D.
std::string NmeaSentence(const std::string& body) {
  unsigned sum = 0;
  for (char c : body) sum ^= static_cast<unsigned char>(c);
  return "$" + body + Format("*%02X\r\n", sum);
}

// NMEA joins whole degrees and minutes without a separator: 481030000 is 48.103 degrees, 0.103 *
// 60 = 6.18, so "4806.1800,N". The sign survives only as the letter. Four decimals of a minute are
// about 17 units of 1e-7 degrees, so a value read back can differ slightly.
std::string NmeaAngle(int32_t e7, bool latitude) {
  const double degrees = std::fabs(Deg(e7));
  const int whole = static_cast<int>(degrees);
  const double minutes = (degrees - whole) * 60;
  return Format(latitude ? "%02d%07.4f,%c" : "%03d%07.4f,%c", whole, minutes,
                latitude ? (e7 < 0 ? 'S' : 'N') : (e7 < 0 ? 'W' : 'E'));
}

// Lowest byte first, whatever the host's byte order: 2134 in two bytes is 56 08 in hex.
void Little(std::string& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i));
}

}  // namespace

std::string GpxTrack(const std::vector<TrackPoint>& points) {
  std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<gpx version=\"1.1\" creator=\"test\" "
      "xmlns=\"http://www.topografix.com/GPX/1/1\">\n<trk><trkseg>\n";
  for (const TrackPoint& p : points) {
    text += Format("<trkpt lat=\"%.7f\" lon=\"%.7f\">", Deg(p.latitude_e7),
                   Deg(p.longitude_e7));
    if (p.HasAltitude())
      text += Format("<ele>%.2f</ele>", p.altitude_cm / 100.0);
    text += "<time>" + Iso(p.time_ms) + "</time></trkpt>\n";
  }
  return text + "</trkseg></trk>\n</gpx>\n";
}

std::string KmlTrack(const std::vector<TrackPoint>& points) {
  std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<kml xmlns=\"http://www.opengis.net/kml/2.2\" "
      "xmlns:gx=\"http://www.google.com/kml/ext/2.2\">\n<Document><Placemark>"
      "<gx:Track>\n";
  // All times come before all coordinates, so a reader has to pair the nth when with the nth
  // coord. The coordinates put longitude first.
  for (const TrackPoint& p : points)
    text += "<when>" + Iso(p.time_ms) + "</when>\n";
  for (const TrackPoint& p : points) {
    text += Format("<gx:coord>%.7f %.7f %.2f</gx:coord>\n", Deg(p.longitude_e7),
                   Deg(p.latitude_e7), p.altitude_cm / 100.0);
  }
  return text + "</gx:Track></Placemark></Document></kml>\n";
}

// Each point becomes two sentences with the same time and position: GGA carries the altitude but
// no date, RMC the date but no altitude.
std::string NmeaTrack(const std::vector<TrackPoint>& points) {
  std::string text;
  for (const TrackPoint& p : points) {
    const std::time_t seconds = static_cast<std::time_t>(p.time_ms / 1000);
    std::tm utc;
    ::gmtime_r(&seconds, &utc);
    const std::string time =
        Format("%02d%02d%02d.%02d", utc.tm_hour, utc.tm_min, utc.tm_sec,
               static_cast<int>(p.time_ms % 1000 / 10));
    const std::string position =
        NmeaAngle(p.latitude_e7, true) + "," + NmeaAngle(p.longitude_e7, false);
    text += NmeaSentence("GPGGA," + time + "," + position + ",1,08,0.9," +
                         Format("%.2f", p.altitude_cm / 100.0) + ",M,47.0,M,,");
    text += NmeaSentence(
        "GPRMC," + time + ",A," + position + ",0.0,0.0," +
        Format("%02d%02d%02d", utc.tm_mday, utc.tm_mon + 1, utc.tm_year % 100) +
        ",,,A");
  }
  return text;
}

std::string RecordsJson(const std::vector<TrackPoint>& points, bool millis) {
  std::string text = "{\n  \"locations\": [";
  bool first = true;
  for (const TrackPoint& p : points) {
    text += first ? "{\n" : ", {\n";
    first = false;
    text += Format("    \"latitudeE7\": %d,\n    \"longitudeE7\": %d,\n",
                   p.latitude_e7, p.longitude_e7);
    // Nested arrays, escaped quotes and brackets inside a string stand before the altitude and the
    // time, so a reader must step over them correctly to reach both.
    text +=
        "    \"accuracy\": 12,\n    \"activity\": [{\"activity\": "
        "[{\"type\": \"STILL\", \"confidence\": 100}], \"note\": "
        "\"a \\\"quoted\\\" [text] {with} brackets\"}],\n";
    if (p.HasAltitude()) {
      // Whole metres, cut towards zero: 50350 cm is written as 503.
      text += Format("    \"altitude\": %d,\n", p.altitude_cm / 100);
    }
    text += millis ? Format("    \"timestampMs\": \"%lld\"\n  }",
                            static_cast<long long>(p.time_ms))
                   : "    \"timestamp\": \"" + Iso(p.time_ms) + "\"\n  }";
  }
  return text + "]\n}\n";
}

// Needs at least one point, since the segment's times come from the first and last. Altitude is
// not written.
std::string TimelineJson(const std::vector<TrackPoint>& points) {
  std::string text = "{\"semanticSegments\": [{\"startTime\": \"" +
                     Iso(points.front().time_ms) + "\", \"endTime\": \"" +
                     Iso(points.back().time_ms) + "\", \"timelinePath\": [";
  for (size_t i = 0; i < points.size(); ++i) {
    text += Format("%s{\"point\": \"%.7f\xC2\xB0, %.7f\xC2\xB0\", \"time\": \"",
                   i == 0 ? "" : ", ", Deg(points[i].latitude_e7),
                   Deg(points[i].longitude_e7)) +
            Iso(points[i].time_ms) + "\"}";
  }
  return text + "]}], \"userLocationProfile\": {\"frequentPlaces\": []}}\n";
}

// Points carry no time of their own, just whole minutes after the first one. A point 90 s in is
// written as 1, so only times on full minutes from the start read back exactly. The list must not
// be empty.
std::string IosTimelineJson(const std::vector<TrackPoint>& points) {
  std::string text = "[{\"startTime\": \"" + Iso(points.front().time_ms) +
                     "\", \"timelinePath\": [";
  for (size_t i = 0; i < points.size(); ++i) {
    text += Format(
        "%s{\"point\": \"geo:%.7f,%.7f\", "
        "\"durationMinutesOffsetFromStartTime\": \"%lld\"}",
        i == 0 ? "" : ", ", Deg(points[i].latitude_e7),
        Deg(points[i].longitude_e7),
        static_cast<long long>((points[i].time_ms - points.front().time_ms) /
                               60000));
  }
  return text + "]}]\n";
}

std::string FitTrack(const std::vector<TrackPoint>& points) {
  std::string data;
  // Definition of local message 0 as a record: timestamp, lat, long,
  // enhanced altitude; little-endian.
  data += '\x40';
  data += std::string("\0\0", 2);
  Little(data, 20, 2);
  data += '\x04';
  // Each row is field number, size in bytes and base type. The sizes and their order must match
  // the four values written per point below.
  static constexpr unsigned char kFields[4][3] = {
      {253, 4, 0x86}, {0, 4, 0x85}, {1, 4, 0x85}, {78, 4, 0x86}};
  for (const auto& field : kFields) {
    data.append(reinterpret_cast<const char*>(field), 3);
  }
  for (const TrackPoint& p : points) {
    data += '\x00';
    // FIT counts seconds from 1989-12-31 UTC, which is 631065600 in Unix time. Milliseconds are
    // dropped.
    Little(data, static_cast<uint64_t>(p.time_ms / 1000 - 631065600), 4);
    // FIT angles are semicircles, 2^31 to 180 degrees: 90 degrees is 1073741824. Going through
    // int32_t keeps the two's complement bits of southern and western values.
    Little(data,
           static_cast<uint32_t>(static_cast<int32_t>(
               std::llround(Deg(p.latitude_e7) * 2147483648.0 / 180))),
           4);
    Little(data,
           static_cast<uint32_t>(static_cast<int32_t>(
               std::llround(Deg(p.longitude_e7) * 2147483648.0 / 180))),
           4);
    // Stored in steps of 0.2 m above -500 m: 503 m becomes (503 + 500) * 5 = 5015.
    Little(
        data,
        static_cast<uint64_t>(std::llround((p.altitude_cm / 100.0 + 500) * 5)),
        4);
  }
  std::string file;
  // The header is 14 bytes long and comes last in the code because it needs the size of data,
  // which counts neither the header nor the two closing checksum bytes.
  file += '\x0E';
  file += '\x20';
  Little(file, 2134, 2);
  Little(file, data.size(), 4);
  file += ".FIT";
  Little(file, 0, 2);
  return file + data + std::string("\0\0", 2);
}

}  // namespace rideridu::testing

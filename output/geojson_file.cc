// The GeoJSON file.
#include "geojson_file.h"

#include "escape.h"
#include "photo_link.h"
#include "sweep/position_text.h"
#include "track_lines.h"

namespace rideridu {

// The features array is left open here. Record adds its elements and Tail closes it, so the text
// is valid JSON only once all three parts are written in that order.
std::string GeoJsonWriter::Head() {
  return "{\"type\":\"FeatureCollection\",\"features\":[\r\n";
}

// Each record brings the separator that goes before it and leaves nothing after its closing brace.
// A feature can then follow the last record without a comma too many, and GeoJSON allows no
// trailing comma.
std::string GeoJsonWriter::Record(const MarkerRecord& record) {
  const std::string latitude = MicrodegreesText(record.latitude_microdegrees);
  const std::string longitude = MicrodegreesText(record.longitude_microdegrees);
  const std::string altitude =
      record.altitude_centimetres
          ? CentimetresText(*record.altitude_centimetres)
          : "";
  // ISO 8601 with its "T", as `list --json` writes it; a text that is no
  // date-time stays as the camera wrote it.
  std::string datetime = ShownDateTimeText(record);
  // Only a parsed date-time is reshaped. In "2009-07-14 16:32:08" the date fills positions 0 to 9
  // and the space is at 10, so the result is "2009-07-14T16:32:08", with "+02:00" after it when
  // the offset is known.
  if (record.taken) {
    if (datetime.size() > 10 && datetime[10] == ' ') datetime[10] = 'T';
    if (record.taken->offset_minutes) {
      datetime += OffsetText(*record.taken->offset_minutes);
    }
  }
  const std::optional<std::string> utc = GpxTime(record);
  // RFC 7946: longitude, latitude and the optional height, in that order.
  std::string out = record.index == 0 ? "" : ",\r\n";
  // The numbers go in unquoted, while every other text passes through JsonString. An empty
  // altitude drops the third coordinate altogether but leaves the property in place as null,
  // because a position may not hold a null.
  out +=
      "{\"type\":\"Feature\",\"geometry\":{\"type\":\"Point\","
      "\"coordinates\":[" +
      longitude + "," + latitude + (altitude.empty() ? "" : "," + altitude) +
      "]},\"properties\":{\"name\":" + JsonString(record.name) +
      ",\"photo\":" + JsonString(PhotoUrl(record.link)) +
      ",\"camera\":" + JsonString(record.camera) +
      ",\"datetime\":" + JsonString(datetime) +
      ",\"utc\":" + (utc ? JsonString(*utc) : "null") +
      ",\"altitude\":" + (altitude.empty() ? "null" : altitude) +
      ",\"distance_m\":" + std::to_string(record.distance_metres) + "}}";
  return out;
}

// The line break comes first because neither a record nor the track feature ends with one.
std::string GeoJsonWriter::Tail() { return "\r\n]}\r\n"; }

void GeoJsonWriter::WriteTail(
    const std::function<void(std::string_view)>& write) {
  // The track feature opens with a comma, which relies on at least one record standing before it;
  // no file is kept without a marker.
  if (track_) {
    std::string out =
        ",\r\n{\"type\":\"Feature\",\"geometry\":{\"type\":"
        "\"MultiLineString\",\"coordinates\":[";
    bool first_line = true, first_point = true;
    VisitTrackLines(
        *track_, TrackDetail::kDrawn,
        {.begin_line =
             [&] {
               out += first_line ? "[" : ",\r\n[";
               first_line = false;
               // Commas between points start afresh with every line, whereas first_line is cleared
               // once for the whole track.
               first_point = true;
             },
         .point =
             [&](const TrackPoint& point) {
               out += first_point ? "[" : ",[";
               first_point = false;
               out += TrackDegreesText(point.longitude_e7) + "," +
                      TrackDegreesText(point.latitude_e7);
               if (point.HasAltitude()) {
                 out += "," + CentimetresText(point.altitude_cm);
               }
               out += "]";
               // Text is handed on once it passes 1 MiB, so a long track never sits in memory
               // whole. The two flags live outside the buffer, so the commas stay right after it
               // is cleared.
               if (out.size() > (1 << 20)) {
                 write(out);
                 out.clear();
               }
             },
         .end_line = [&] { out += "]"; }},
        &privacy_);
    // The bracket closes the coordinates and the brace after it the geometry; the last two braces
    // close the properties and the feature.
    out += "]},\"properties\":{\"name\":\"Track\",\"kind\":\"track\"}}";
    write(out);
  }
  write(Tail());
}

OutputResult WriteGeoJsonFile(const PhotoSet& photos,
                              const std::filesystem::path& file,
                              const OutputOptions& options,
                              const SweepControl& control) {
  GeoJsonWriter writer(options.track, options.frame.privacy);
  return WriteOutput(photos,
                     {file, true, "Cannot create " + file.filename().string()},
                     writer, options.frame, control);
}

}  // namespace rideridu

// The GPX 1.1 waypoint file.
#include "gpx_file.h"

#include "escape.h"
#include "geotag/civil_time.h"
#include "rideridu_version.h"
#include "sweep/position_text.h"
#include "track_lines.h"

namespace rideridu {

// The gpx element stays open for the waypoints and the track; Tail closes it. The default
// namespace set here covers every element inside, so none of them needs a prefix.
std::string GpxWriter::Head() {
  return std::string(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
             "<gpx version=\"1.1\" creator=\"Rideridu ") +
         kVersion + "\" xmlns=\"http://www.topografix.com/GPX/1/1\">\r\n";
}

// The GPX 1.1 schema fixes the order of a waypoint's children: ele, then time, then name. A new
// element has to go in at its place in that sequence.
std::string GpxWriter::Record(const MarkerRecord& record) {
  std::string out =
      "<wpt lat=\"" + MicrodegreesText(record.latitude_microdegrees) +
      "\" lon=\"" + MicrodegreesText(record.longitude_microdegrees) + "\">\r\n";
  // An unknown height or time leaves its element out altogether, since an empty one would not be a
  // valid number or date-time.
  if (record.altitude_centimetres) {
    out +=
        "<ele>" + CentimetresText(*record.altitude_centimetres) + "</ele>\r\n";
  }
  if (const auto time = GpxTime(record)) {
    out += "<time>" + *time + "</time>\r\n";
  }
  out += "<name>" + XmlText(record.name) + "</name>\r\n</wpt>\r\n";
  return out;
}

std::string GpxWriter::Tail() { return "</gpx>\r\n"; }

void GpxWriter::WriteTail(
    const std::function<void(std::string_view)>& write) {
  // An empty track is treated like none, so no trk without segments is written. The track comes
  // after all waypoints, as the schema requires.
  if (track_ && !track_->empty()) {
    std::string out = "<trk>\r\n<name>Track</name>\r\n";
    // The three callbacks append to the same buffer, and each line visited becomes one trkseg, so
    // a gap between lines stays a gap in the file.
    VisitTrackLines(
        *track_, TrackDetail::kEveryPoint,
        {.begin_line = [&] { out += "<trkseg>\r\n"; },
         .point =
             [&](const TrackPoint& point) {
               out += "<trkpt lat=\"" + TrackDegreesText(point.latitude_e7) +
                      "\" lon=\"" + TrackDegreesText(point.longitude_e7) + "\">";
               if (point.HasAltitude()) {
                 out += "<ele>" + CentimetresText(point.altitude_cm) + "</ele>";
               }
               out += "<time>" + UtcText(point.time_ms) + "</time></trkpt>\r\n";
               // Hands the text on in pieces of about 1 MiB. This may fall in the middle of a
               // segment, which does no harm because the pieces are written one after the other.
               if (out.size() > (1 << 20)) {
                 write(out);
                 out.clear();
               }
             },
         .end_line = [&] { out += "</trkseg>\r\n"; }});
    out += "</trk>\r\n";
    write(out);
  }
  // Written with or without a track, since it closes the root element.
  write(Tail());
}

OutputResult WriteGpxFile(const PhotoSet& photos,
                          const std::filesystem::path& file,
                          const OutputOptions& options,
                          const SweepControl& control) {
  GpxWriter writer(options.track);
  return WriteOutput(photos,
                     {file, false, "Cannot create " + file.filename().string()},
                     writer, options.frame, control);
}

}  // namespace rideridu

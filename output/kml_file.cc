// The KML file.
#include "kml_file.h"

#include "escape.h"
#include "photo_link.h"
#include "sweep/position_text.h"
#include "track_lines.h"

namespace rideridu {
namespace {

// Places the point in the digits as text, so no rounding takes place. Short numbers are padded to
// four digits first, so that one stands before the point: 7 becomes "0007" and then "0.007", 12345
// becomes "12.345". The metres must not be negative, as a minus sign would count as a digit.
std::string Kilometres(long long metres) {
  std::string digits = std::to_string(metres);
  if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
  digits.insert(digits.size() - 3, ".");
  return digits;
}

}  // namespace

// KML writes colours as alpha, blue, green, red: ff0000ff is an opaque red, and ffd16f1f is the
// opaque blue that HTML calls 1f6fd1. The style ids are the ones PathPlacemark and WriteTail refer
// to.
std::string KmlWriter::Head() {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
         "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\r\n<Document>\r\n"
         "<name>" +
         XmlText(title_) +
         "</name>\r\n"
         "<Style id=\"path\"><LineStyle><color>ff0000ff</color><width>3</width>"
         "</LineStyle></Style>\r\n" +
         (track_ ? "<Style id=\"track\"><LineStyle><color>ffd16f1f</color>"
                   "<width>3</width></LineStyle></Style>\r\n"
                 : "");
}

std::string KmlWriter::Record(const MarkerRecord& record) {
  const std::string latitude = MicrodegreesText(record.latitude_microdegrees);
  const std::string longitude = MicrodegreesText(record.longitude_microdegrees);
  const std::string altitude =
      record.altitude_centimetres
          ? CentimetresText(*record.altitude_centimetres)
          : "";
  // KML wants longitude before latitude. An unknown altitude is left out instead of being written
  // as 0, which would claim sea level.
  const std::string coordinates =
      longitude + "," + latitude + (altitude.empty() ? "" : "," + altitude);
  // Record does more than return text: it gathers the path here, so the records must all have
  // passed through, in order, before the tail is asked for.
  if (show_path_) path_coordinates_ += coordinates + "\r\n";

  const std::string photo = EscapeHtmlAttribute(PhotoUrl(record.link));
  // The description is HTML carried inside XML, so its texts are escaped twice: here for the HTML,
  // and once more with the whole description below. The XML reader undoes one layer and the
  // balloon's HTML the other.
  const std::string description =
      "<a href=\"" + photo + "\"><img src=\"" + photo +
      "\" width=\"320\"></a><br>Camera: " + XmlText(record.camera) +
      "<br>Date-time: " + XmlText(ShownDateTimeText(record)) +
      "<br>Latitude: <b>" + latitude + "</b><br>Longitude: <b>" + longitude +
      "</b><br>Altitude: <b>" + (altitude.empty() ? "---" : altitude + " m") +
      "</b><br>Distance: <b>" + Kilometres(record.distance_metres) + " km</b>";
  std::string out = "<Placemark>\r\n<name>" + XmlText(record.name) +
                    "</name>\r\n<description>" + XmlText(description) +
                    "</description>\r\n";
  if (const auto when = GpxTime(record)) {
    out += "<TimeStamp><when>" + *when + "</when></TimeStamp>\r\n";
  }
  out += "<Point><coordinates>" + coordinates +
         "</coordinates></Point>\r\n</Placemark>\r\n";
  return out;
}

std::string KmlWriter::Tail() {
  return PathPlacemark() + "</Document>\r\n</kml>\r\n";
}

// Tail and WriteTail both close the document, so only one of them may end a file. Tail knows
// nothing of the track; this one adds it, handing the text on in pieces instead of building it
// whole.
void KmlWriter::WriteTail(
    const std::function<void(std::string_view)>& write) {
  if (!track_) {
    write(Tail());
    return;
  }
  std::string out = PathPlacemark() +
                    "<Placemark>\r\n<name>Track</name>\r\n"
                    "<styleUrl>#track</styleUrl>\r\n<MultiGeometry>\r\n";
  VisitTrackLines(
      *track_, TrackDetail::kDrawn,
      {.begin_line =
           [&] {
             out += "<LineString><tessellate>1</tessellate><coordinates>\r\n";
           },
       .point =
           [&](const TrackPoint& point) {
             out += TrackDegreesText(point.longitude_e7) + "," +
                    TrackDegreesText(point.latitude_e7);
             if (point.HasAltitude()) {
               out += "," + CentimetresText(point.altitude_cm);
             }
             out += "\r\n";
             // Passes the text on once it exceeds 1,048,576 bytes, so a long track does not pile
             // up in memory. Without the clear, the same points would be written again.
             if (out.size() > (1 << 20)) {
               write(out);
               out.clear();
             }
           },
       .end_line = [&] { out += "</coordinates></LineString>\r\n"; }});
  out += "</MultiGeometry>\r\n</Placemark>\r\n</Document>\r\n</kml>\r\n";
  // Hands on what is left since the last full piece, together with the closing tags.
  write(out);
}

std::string KmlWriter::PathPlacemark() const {
  std::string out;
  if (show_path_) {
    out +=
        "<Placemark>\r\n<name>Path</name>\r\n<styleUrl>#path</styleUrl>\r\n"
        "<LineString><tessellate>1</tessellate><coordinates>\r\n" +
        path_coordinates_ + "</coordinates></LineString>\r\n</Placemark>\r\n";
  }
  return out;
}

OutputResult WriteKmlFile(const PhotoSet& photos,
                          const std::filesystem::path& file,
                          const OutputOptions& options,
                          const SweepControl& control) {
  KmlWriter writer(FolderTitle(photos.root), options.show_path, options.track);
  // The message names the file without its folder: "/tmp/a/Photos.kml" gives "Cannot create
  // Photos.kml".
  return WriteOutput(photos,
                     {file, true, "Cannot create " + file.filename().string()},
                     writer, options.frame, control);
}

}  // namespace rideridu

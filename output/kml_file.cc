// The KML file written from the marker sweep.
#include "kml_file.h"

#include <optional>

#include "gpx_file.h"
#include "marker_file.h"
#include "open_map_page.h"
#include "position_text.h"
#include "script_text.h"
#include "xml_text.h"

namespace rideridu {
namespace {

std::string Kilometres(long long metres) {
  std::string digits = std::to_string(metres);
  if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
  digits.insert(digits.size() - 3, ".");
  return digits;
}

}  // namespace

OutputResult WriteKmlFile(const std::filesystem::path& folder,
                          const std::vector<std::string>& file_names,
                          bool show_path, PhotoReader& reader,
                          PhotoPosition& position,
                          const SweepProgress& progress) {
  std::filesystem::path title =
      std::filesystem::absolute(folder).lexically_normal();
  if (!title.has_filename()) title = title.parent_path();
  std::string head =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
      "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\r\n<Document>\r\n"
      "<name>" +
      XmlText(title.filename().string()) +
      "</name>\r\n"
      "<Style id=\"path\"><LineStyle><color>ff0000ff</color><width>3</width>"
      "</LineStyle></Style>\r\n";

  // The sweep reports each photograph before it reads it: the placemark can
  // link to the photo itself.
  size_t current = 0;
  const SweepProgress track = [&](int done, int total) {
    current = static_cast<size_t>(done);
    return progress ? progress(done, total) : true;
  };
  RunningDistance distance;
  std::string path_coordinates;
  const auto placemark = [&](int, const std::string& name,
                             const PhotoPosition& p) {
    // Everything that can fail comes before anything is kept.
    const std::string latitude = LatitudeText(p);
    const std::string longitude = LongitudeText(p);
    const std::optional<std::string> altitude = AltitudeText(p);
    const double lat = Degrees(latitude);
    const double lng = Degrees(longitude);
    const std::string coordinates =
        longitude + "," + latitude + (altitude ? "," + *altitude : "");
    const long long metres = distance.Next(lat, lng);
    path_coordinates += coordinates + "\r\n";

    const std::string photo = PercentEncodeQueryValue(file_names.at(current));
    const std::string description =
        "<a href=\"" + photo + "\"><img src=\"" + photo +
        "\" width=\"320\"></a><br>Camera: " + XmlText(p.camera) +
        "<br>Date-time: " + XmlText(OpenMapDateTime(p.datetime)) +
        "<br>Latitude: <b>" + latitude + "</b><br>Longitude: <b>" + longitude +
        "</b><br>Altitude: <b>" + altitude.value_or("---") +
        " m</b><br>Distance: <b>" + Kilometres(metres) + " km</b>";
    std::string out = "<Placemark>\r\n<name>" + XmlText(name) +
                      "</name>\r\n<description>" + XmlText(description) +
                      "</description>\r\n";
    if (const auto when = GpxTime(p.datetime, p.offset)) {
      out += "<TimeStamp><when>" + *when + "</when></TimeStamp>\r\n";
    }
    out += "<Point><coordinates>" + coordinates +
           "</coordinates></Point>\r\n</Placemark>\r\n";
    return out;
  };
  const auto tail = [&] {
    std::string out;
    if (show_path) {
      out +=
          "<Placemark>\r\n<name>Path</name>\r\n<styleUrl>#path</styleUrl>\r\n"
          "<LineString><tessellate>1</tessellate><coordinates>\r\n" +
          path_coordinates + "</coordinates></LineString>\r\n</Placemark>\r\n";
    }
    out += "</Document>\r\n</kml>\r\n";
    return out;
  };
  return WriteMarkerFile(folder, kKmlFileName, file_names, head, placemark,
                         tail, reader, position, track);
}

}  // namespace rideridu

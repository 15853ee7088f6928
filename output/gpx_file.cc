// The GPX 1.1 waypoint file.
#include "gpx_file.h"

#include "escape.h"
#include "rideridu_version.h"
#include "sweep/position_text.h"

namespace rideridu {

std::string GpxWriter::Head() {
  return std::string(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
             "<gpx version=\"1.1\" creator=\"Rideridu ") +
         kVersion + "\" xmlns=\"http://www.topografix.com/GPX/1/1\">\r\n";
}

std::string GpxWriter::Record(const MarkerRecord& record) {
  std::string out =
      "<wpt lat=\"" + MicrodegreesText(record.latitude_microdegrees) +
      "\" lon=\"" + MicrodegreesText(record.longitude_microdegrees) + "\">\r\n";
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

OutputResult WriteGpxFile(const PhotoSet& photos,
                          const std::filesystem::path& file,
                          const OutputOptions& options,
                          const SweepControl& control) {
  GpxWriter writer;
  return WriteOutput(photos,
                     {file, false, "Cannot create " + file.filename().string()},
                     writer, options.frame, control);
}

}  // namespace rideridu

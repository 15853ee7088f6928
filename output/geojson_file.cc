// The GeoJSON file written from the marker sweep.
#include "geojson_file.h"

#include "exif/text_encoding.h"
#include "marker_file.h"
#include "open_map_page.h"
#include "position_text.h"

namespace rideridu {

std::string JsonString(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::u32string out = U"\"";
  for (char32_t c : DecodeText(bytes)) {
    switch (c) {
      case '"':
        out += U"\\\"";
        break;
      case '\\':
        out += U"\\\\";
        break;
      case '\n':
        out += U"\\n";
        break;
      case '\r':
        out += U"\\r";
        break;
      case '\t':
        out += U"\\t";
        break;
      default:
        if (c < 0x20 || c == 0x7F) {
          out += U"\\u00";
          out += static_cast<char32_t>(kHex[c >> 4]);
          out += static_cast<char32_t>(kHex[c & 0xF]);
        } else if (c >= 0xD800 && c <= 0xDFFF) {
          out += U'\uFFFD';  // a lone surrogate is no character
        } else {
          out += c;
        }
    }
  }
  out += U'"';
  return EncodeUtf8(out);
}

std::string JsonNumber(std::string text) {
  const size_t sign = !text.empty() && text[0] == '-' ? 1 : 0;
  if (text.size() > sign && text[sign] == '.') text.insert(sign, "0");
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

OutputResult WriteGeoJsonFile(const std::filesystem::path& folder,
                              const std::vector<std::string>& file_names,
                              PhotoReader& reader, PhotoPosition& position,
                              const SweepProgress& progress) {
  // The sweep reports each photograph before it reads it: the feature can
  // name the photo's file.
  size_t current = 0;
  const SweepProgress track = [&](int done, int total) {
    current = static_cast<size_t>(done);
    return progress ? progress(done, total) : true;
  };
  RunningDistance distance;
  const auto feature = [&](int index, const std::string& name,
                           const PhotoPosition& p) {
    // Everything that can fail comes before anything is kept.
    const std::string latitude = JsonNumber(LatitudeText(p));
    const std::string longitude = JsonNumber(LongitudeText(p));
    std::optional<std::string> altitude = AltitudeText(p);
    if (altitude) altitude = JsonNumber(*altitude);
    const double lat = Degrees(latitude);
    const double lng = Degrees(longitude);
    const long long metres = distance.Next(lat, lng);
    // RFC 7946: longitude, latitude and the optional height, in that order.
    std::string out = index == 0 ? "" : ",\r\n";
    out +=
        "{\"type\":\"Feature\",\"geometry\":{\"type\":\"Point\","
        "\"coordinates\":[" +
        longitude + "," + latitude + (altitude ? "," + *altitude : "") +
        "]},\"properties\":{\"name\":" + JsonString(name) +
        ",\"photo\":" + JsonString(file_names.at(current)) +
        ",\"camera\":" + JsonString(p.camera) +
        ",\"datetime\":" + JsonString(OpenMapDateTime(p.datetime)) +
        ",\"altitude\":" + altitude.value_or("null") +
        ",\"distance_m\":" + std::to_string(metres) + "}}";
    return out;
  };
  return WriteMarkerFile(
      folder, kGeoJsonFileName, file_names,
      "{\"type\":\"FeatureCollection\",\"features\":[\r\n", feature,
      [] { return std::string("\r\n]}\r\n"); }, reader, position, track);
}

}  // namespace rideridu

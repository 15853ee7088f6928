// Writes a folder of test photographs for the page tests: reads a JSON array
// of {"file", "lat", "lon", "alt", "camera", "datetime"} from standard input
// ("alt": null for no altitude; "lat" or "lon" null for no position at all;
// "datetime": null for no creation date-time). Given a JPEG picture as second
// argument, every photo carries that picture after its Exif segment, so a
// browser can show it.
#include <exception>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "tests/support/exif_builder.h"

namespace {

using rideridu::testing::BuildJpeg;
using rideridu::testing::GeotaggedPhoto;
using rideridu::testing::Photo;
using rideridu::testing::WriteFile;

Photo PhotoFor(const nlohmann::json& wanted) {
  const std::string camera = wanted.value("camera", "Test Camera");
  const bool has_datetime =
      !wanted.contains("datetime") || !wanted["datetime"].is_null();
  const std::string datetime =
      has_datetime ? wanted.value("datetime", "2024:05:06 07:08:09") : "";
  const bool has_position = wanted.contains("lat") && !wanted["lat"].is_null() &&
                            wanted.contains("lon") && !wanted["lon"].is_null();
  std::optional<double> altitude;
  if (wanted.contains("alt") && !wanted["alt"].is_null()) {
    altitude = wanted["alt"].get<double>();
  }
  Photo photo = GeotaggedPhoto(has_position ? wanted["lat"].get<double>() : 0,
                               has_position ? wanted["lon"].get<double>() : 0,
                               altitude, camera, datetime);
  if (!has_position) photo.gps.clear();
  if (!has_datetime) photo.exif.clear();
  return photo;
}

// The built photo's Exif segment followed by the picture's own segments and
// image data (everything after its start-of-image marker).
std::string WithPicture(const std::string& built, const std::string& picture) {
  // FF D8, then FF E1 with a two-byte big-endian length that counts itself.
  const size_t exif_length = static_cast<unsigned char>(built[4]) << 8 |
                             static_cast<unsigned char>(built[5]);
  return built.substr(0, 4 + exif_length) + picture.substr(2);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::cerr << "usage: rideridu-page-photos FOLDER [PICTURE.jpg] < "
                 "photos.json\n";
    return 2;
  }
  try {
    const nlohmann::json wanted_photos = nlohmann::json::parse(std::cin);
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    const std::string picture =
        argc == 3 ? rideridu::testing::ReadFile(argv[2]) : "";
    for (const nlohmann::json& wanted : wanted_photos) {
      std::string photo = BuildJpeg(PhotoFor(wanted));
      if (!picture.empty()) photo = WithPicture(photo, picture);
      WriteFile(folder / wanted.at("file").get<std::string>(), photo);
    }
  } catch (const std::exception& e) {
    std::cerr << "rideridu-page-photos: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

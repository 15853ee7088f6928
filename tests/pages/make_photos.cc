// Writes a folder of test photographs for the page tests: reads a JSON array
// of {"file", "lat", "lon", "alt", "camera", "datetime"} from standard input
// ("alt": null for no altitude; "lat" or "lon" null for no position at all).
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
  const std::string datetime = wanted.value("datetime", "2024:05:06 07:08:09");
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
  return photo;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: rideridu-page-photos FOLDER < photos.json\n";
    return 2;
  }
  try {
    const nlohmann::json specs = nlohmann::json::parse(std::cin);
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    for (const nlohmann::json& wanted : specs) {
      WriteFile(folder / wanted.at("file").get<std::string>(),
                BuildJpeg(PhotoFor(wanted)));
    }
  } catch (const std::exception& e) {
    std::cerr << "rideridu-page-photos: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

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

Photo PhotoFor(const nlohmann::json& spec) {
  const std::string camera = spec.value("camera", "Test Camera");
  const std::string datetime = spec.value("datetime", "2024:05:06 07:08:09");
  const bool has_position = spec.contains("lat") && !spec["lat"].is_null() &&
                            spec.contains("lon") && !spec["lon"].is_null();
  std::optional<double> altitude;
  if (spec.contains("alt") && !spec["alt"].is_null()) {
    altitude = spec["alt"].get<double>();
  }
  Photo photo = GeotaggedPhoto(has_position ? spec["lat"].get<double>() : 0,
                               has_position ? spec["lon"].get<double>() : 0,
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
    for (const nlohmann::json& spec : specs) {
      WriteFile(folder / spec.at("file").get<std::string>(),
                BuildJpeg(PhotoFor(spec)));
    }
  } catch (const std::exception& e) {
    std::cerr << "rideridu-page-photos: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

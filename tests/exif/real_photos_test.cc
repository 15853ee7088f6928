// The positions read from real photographs of many cameras and phones.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "exif/photo_reader.h"

namespace rideridu {
namespace {

struct ExpectedPhoto {
  std::string file, has_position, latitude, longitude, altitude, camera,
      datetime;
};

std::vector<ExpectedPhoto> LoadExpected(const std::filesystem::path& tsv) {
  std::vector<ExpectedPhoto> photos;
  std::ifstream in(tsv);
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    ExpectedPhoto p;
    std::getline(fields, p.file, '\t');
    std::getline(fields, p.has_position, '\t');
    std::getline(fields, p.latitude, '\t');
    std::getline(fields, p.longitude, '\t');
    std::getline(fields, p.altitude, '\t');
    std::getline(fields, p.camera, '\t');
    std::getline(fields, p.datetime, '\t');
    if (!p.file.empty()) photos.push_back(p);
  }
  return photos;
}

TEST(RealPhotosTest, PositionsMatchWhatTheCamerasRecorded) {
  const std::filesystem::path folder = RIDERIDU_SHARED_PHOTOS;
  if (!std::filesystem::exists(folder / "expected.tsv")) {
    GTEST_SKIP() << "no real photographs at " << folder;
  }
  std::vector<ExpectedPhoto> photos = LoadExpected(folder / "expected.tsv");
  ASSERT_GT(photos.size(), 20u);
  PhotoReader reader('.');
  for (const ExpectedPhoto& expected : photos) {
    SCOPED_TRACE(expected.file);
    PhotoPosition position;
    position.ResetForRead();
    EXPECT_NO_THROW(
        reader.ReadPhoto((folder / expected.file).string(), position));
    EXPECT_EQ(position.HasPosition(), expected.has_position == "yes");
    if (expected.has_position == "yes") {
      EXPECT_NEAR(std::stod(position.latitude), std::stod(expected.latitude),
                  0.0000015);
      EXPECT_NEAR(std::stod(position.longitude), std::stod(expected.longitude),
                  0.0000015);
    }
    EXPECT_EQ(position.altitude, expected.altitude);
  }
}

}  // namespace
}  // namespace rideridu

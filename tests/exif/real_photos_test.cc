// The positions read from real photographs of many cameras and phones.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "exif/photo_reader.h"
#include "tests/support/expected_photos.h"
#include "tests/support/read_photo.h"

namespace rideridu {
namespace {

using testing::ExpectedPhoto;

// Reads every photograph listed in the shared folder's table and compares position and altitude
// with the listed values, coordinates as numbers and altitude as text.
TEST(RealPhotosTest, PositionsMatchWhatTheCamerasRecorded) {
  const std::filesystem::path folder = RIDERIDU_SHARED_PHOTOS;
  ASSERT_TRUE(std::filesystem::exists(folder / "expected.tsv")) << folder;
  std::vector<ExpectedPhoto> photos = testing::LoadExpectedPhotos(folder);
  // A list that is empty or cut short would otherwise pass with little or nothing compared.
  ASSERT_GT(photos.size(), 20u);
  // One reader serves all the photographs, so anything it carried over from one file could show up
  // as a wrong result in the next.
  PhotoReader reader('.');
  for (const ExpectedPhoto& expected : photos) {
    SCOPED_TRACE(expected.file);
    PhotoPosition position;
    position.ResetForRead();
    EXPECT_NO_THROW(
        reader.ReadPhoto((folder / expected.file).string(), position));
    EXPECT_EQ(position.HasPosition(), expected.has_position);
    if (expected.has_position) {
      EXPECT_NEAR(std::stod(testing::LatitudeOf(position)),
                  std::stod(expected.latitude), 0.0000015);
      EXPECT_NEAR(std::stod(testing::LongitudeOf(position)),
                  std::stod(expected.longitude), 0.0000015);
    }
    EXPECT_EQ(testing::AltitudeOf(position), expected.altitude);
  }
}

}  // namespace
}  // namespace rideridu

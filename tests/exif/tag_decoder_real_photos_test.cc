// Camera model and creation date-time of the real camera photographs, against
// what expected.tsv beside them names ("-" for none).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "exif/photo_position.h"
#include "exif/photo_reader.h"
#include "tests/support/expected_photos.h"

namespace rideridu {
namespace {

using testing::ExpectedPhoto;

TEST(TagDecoderRealPhotosTest, CameraAndDateTimeAsExpected) {
  const std::filesystem::path folder = RIDERIDU_SHARED_PHOTOS;
  ASSERT_TRUE(std::filesystem::exists(folder / "expected.tsv")) << folder;
  std::vector<ExpectedPhoto> photos = testing::LoadExpectedPhotos(folder);
  ASSERT_FALSE(photos.empty());
  PhotoReader reader('.');
  for (const ExpectedPhoto& photo : photos) {
    SCOPED_TRACE(photo.file);
    PhotoPosition position;
    position.ResetForRead();
    EXPECT_NO_THROW(reader.ReadPhoto((folder / photo.file).string(), position));
    EXPECT_EQ(position.camera, photo.camera);
    EXPECT_EQ(position.datetime, photo.datetime);
    // The time of the info window is the hour and minute of the date-time.
    EXPECT_EQ(position.time,
              photo.datetime.empty() ? "" : photo.datetime.substr(11, 5));
  }
}

}  // namespace
}  // namespace rideridu

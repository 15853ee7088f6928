// Camera model and creation date-time of the real camera photographs, against
// what expected.tsv beside them names ("-" for none).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "exif/photo_position.h"
#include "exif/photo_reader.h"

namespace rideridu {
namespace {

struct ExpectedPhoto {
  std::string file;
  std::string camera;
  std::string datetime;
};

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream stream(line);
  for (std::string field; std::getline(stream, field, '\t');) {
    fields.push_back(field);
  }
  return fields;
}

// The rows of expected.tsv, the columns found by their header names.
std::vector<ExpectedPhoto> ReadExpected(const std::filesystem::path& tsv) {
  std::ifstream in(tsv);
  std::string line;
  std::getline(in, line);
  std::vector<std::string> header = SplitTabs(line);
  auto column = [&](const std::string& name) {
    for (size_t i = 0; i < header.size(); ++i) {
      if (header[i] == name) return i;
    }
    ADD_FAILURE() << "expected.tsv has no column " << name;
    return size_t{0};
  };
  size_t file = column("file"), camera = column("camera"),
         datetime = column("datetime");
  std::vector<ExpectedPhoto> photos;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> fields = SplitTabs(line);
    if (fields.size() <= std::max({file, camera, datetime})) continue;
    auto none_as_empty = [](const std::string& s) {
      return s == "-" ? std::string() : s;
    };
    photos.push_back({fields[file], none_as_empty(fields[camera]),
                      none_as_empty(fields[datetime])});
  }
  return photos;
}

TEST(TagDecoderRealPhotosTest, CameraAndDateTimeAsExpected) {
  const std::filesystem::path folder = RIDERIDU_SHARED_PHOTOS;
  if (!std::filesystem::exists(folder / "expected.tsv")) {
    GTEST_SKIP() << "no real photographs at " << folder;
  }
  std::vector<ExpectedPhoto> photos = ReadExpected(folder / "expected.tsv");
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

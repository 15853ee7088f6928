// The Open map's thumbnails: what each photograph gets, and the folder kept in
// step with the photographs between runs.
#include "output/thumbnails.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <turbojpeg.h>

#include <algorithm>
#include <set>

#include "output/date_range.h"
#include "tests/support/exif_builder.h"

namespace rideridu {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;

// A real JPEG picture of the given size: a colour ramp.
std::string Picture(int width, int height) {
  std::vector<uint8_t> pixels(size_t(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &pixels[(size_t(y) * width + x) * 3];
      p[0] = uint8_t(x * 255 / width);
      p[1] = uint8_t(y * 255 / height);
      p[2] = 128;
    }
  }
  tjhandle handle = tjInitCompress();
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  EXPECT_EQ(tjCompress2(handle, pixels.data(), width, 0, height, TJPF_RGB,
                        &jpeg, &size, TJSAMP_420, 90, 0),
            0);
  std::string out(reinterpret_cast<char*>(jpeg), size);
  tjFree(jpeg);
  tjDestroy(handle);
  return out;
}

std::pair<int, int> JpegSize(const std::string& jpeg) {
  tjhandle handle = tjInitDecompress();
  int width = 0, height = 0, subsampling = 0, colorspace = 0;
  const int status = tjDecompressHeader3(
      handle, reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size(),
      &width, &height, &subsampling, &colorspace);
  tjDestroy(handle);
  return status == 0 ? std::pair{width, height} : std::pair{0, 0};
}

TEST(ThumbnailTest, EachPhotoGetsItsOwnThumbnailAScaledPictureOrAPlaceholder) {
  TempFolder folder;
  const std::string own = Picture(160, 120);
  // A photograph whose file holds a small JPEG at a known place.
  const std::string with_own = "\xFF\xD8 some header " + own + " the rest";
  WriteFile(folder.path() / "own.jpg", with_own);
  WriteFile(folder.path() / "wide.jpg", Picture(1600, 900));
  WriteFile(folder.path() / "tall.jpg", Picture(300, 2000));
  WriteFile(folder.path() / "small.jpg", Picture(100, 80));
  WriteFile(folder.path() / "cut.jpg", Picture(1600, 900).substr(0, 3000));
  WriteFile(folder.path() / "not a picture.jpg", "not a picture at all");
  WriteFile(folder.path() / "exif only.jpg",
            testing::BuildJpeg(testing::GeotaggedPhoto(1, 2, 3)));

  EXPECT_EQ(
      MakeThumbnail(folder.path() / "own.jpg", ThumbnailBytes{15, own.size()}),
      own)
      << "copied byte for byte";
  // A range that is no JPEG, or runs past the end, falls back to decoding.
  EXPECT_EQ(JpegSize(MakeThumbnail(folder.path() / "wide.jpg",
                                   ThumbnailBytes{3, 100})),
            (std::pair{256, 144}));
  EXPECT_EQ(JpegSize(MakeThumbnail(folder.path() / "wide.jpg",
                                   ThumbnailBytes{0, 1u << 30})),
            (std::pair{256, 144}));
  EXPECT_EQ(JpegSize(MakeThumbnail(folder.path() / "tall.jpg", {})),
            (std::pair{38, 256}));
  EXPECT_EQ(JpegSize(MakeThumbnail(folder.path() / "small.jpg", {})),
            (std::pair{100, 80}))
      << "never enlarged";
  // A cut file still gives what it holds, at the full size.
  EXPECT_EQ(JpegSize(MakeThumbnail(folder.path() / "cut.jpg", {})),
            (std::pair{256, 144}));
  for (const char* name : {"not a picture.jpg", "exif only.jpg", "gone.jpg"}) {
    EXPECT_EQ(MakeThumbnail(folder.path() / name, {}), PlaceholderThumbnail())
        << name;
  }
  EXPECT_EQ(JpegSize(PlaceholderThumbnail()), (std::pair{256, 192}));
}

TEST(ThumbnailTest, HeifPhotosAreDecodedWithTheLibraryLoadedWhenFirstNeeded) {
  const fs::path heic =
      fs::path(RIDERIDU_FORMATS_DATA) / "exifr_heic-iphone.heic";
  const std::string thumbnail = MakeThumbnail(heic, {});
  EXPECT_NE(thumbnail, PlaceholderThumbnail());
  const auto [width, height] = JpegSize(thumbnail);
  EXPECT_EQ(std::max(width, height), 256) << width << " x " << height;
}

TEST(ThumbnailTest, FolderKeepsUnchangedMakesNewAndDropsThoseOfGonePhotos) {
  TempFolder page;
  fs::create_directories(page.path() / "2024" / "May");
  const std::vector<std::string> names = {"a.jpg", "2024/May/b.jpg", "c.jpg"};
  for (const std::string& name : names) {
    WriteFile(page.path() / name, Picture(640, 480));
  }
  std::vector<ThumbnailJob> jobs;
  for (const std::string& name : names) {
    jobs.push_back({page.path() / name, name, std::nullopt});
  }
  const fs::path thumbnails = page.path() / kThumbnailFolder;
  const ThumbnailRun first = UpdateThumbnails(page.path(), jobs);
  EXPECT_EQ(first.made, 3);
  EXPECT_EQ(std::set<std::string>(first.keys.begin(), first.keys.end()).size(),
            3u);
  WriteFile(thumbnails / "notes.txt", "mine");

  // Unchanged: nothing made, nothing removed, the same names.
  const ThumbnailRun second = UpdateThumbnails(page.path(), jobs);
  EXPECT_EQ(second.made, 0);
  EXPECT_EQ(second.kept, 3);
  EXPECT_EQ(second.keys, first.keys);

  // c.jpg changes, a.jpg is gone from the page.
  WriteFile(page.path() / "c.jpg", Picture(200, 100));
  fs::last_write_time(
      page.path() / "c.jpg",
      fs::last_write_time(page.path() / "c.jpg") + std::chrono::seconds(5));
  jobs.erase(jobs.begin());
  const ThumbnailRun third = UpdateThumbnails(page.path(), jobs, 1);
  EXPECT_EQ(third.made, 1);
  EXPECT_EQ(third.kept, 1);
  EXPECT_EQ(third.removed, 2);
  EXPECT_EQ(third.keys[0], first.keys[1]);
  EXPECT_NE(third.keys[1], first.keys[2]);
  std::set<std::string> left;
  for (const auto& entry : fs::directory_iterator(thumbnails)) {
    left.insert(entry.path().filename().string());
  }
  EXPECT_EQ(left, (std::set<std::string>{third.keys[0] + ".jpg",
                                         third.keys[1] + ".jpg", "notes.txt"}));
  EXPECT_EQ(JpegSize(ReadThumbnail(page.path(), third.keys[1])),
            (std::pair{200, 100}));
}

TEST(ThumbnailTest, KeyDependsOnPathSizeAndTime) {
  const std::string key = ThumbnailKey("a/b.jpg", 100, 5);
  EXPECT_THAT(key, ::testing::MatchesRegex("[0-9a-f]{16}"));
  EXPECT_EQ(ThumbnailKey("a/b.jpg", 100, 5), key);
  for (const std::string& other :
       {ThumbnailKey("a/c.jpg", 100, 5), ThumbnailKey("a/b.jpg", 101, 5),
        ThumbnailKey("a/b.jpg", 100, 6)}) {
    EXPECT_NE(other, key);
  }
}

TEST(DateRangeTest, ReadsYearsMonthsAndDaysAsWholePeriods) {
  struct Case {
    const char* text;
    std::optional<int64_t> from, to;
  };
  const Case cases[] = {
      {"2024", 20240101000000, 20241231235959},
      {"2024-02", 20240201000000, 20240229235959},
      {"2023-02", 20230201000000, 20230228235959},
      {"2024-05-06", 20240506000000, 20240506235959},
      {"2024-13", std::nullopt, std::nullopt},
      {"2023-02-29", std::nullopt, std::nullopt},
      {"24-05-06", std::nullopt, std::nullopt},
      {"2024/05/06", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseRangeDate(c.text, false), c.from) << c.text;
    EXPECT_EQ(ParseRangeDate(c.text, true), c.to) << c.text;
  }
  const DateRange may{ParseRangeDate("2024-05", false),
                      ParseRangeDate("2024-05", true)};
  EXPECT_TRUE(may.Contains("2024:05:31 23:59:59"));
  EXPECT_FALSE(may.Contains("2024:06:01 00:00:00"));
  EXPECT_FALSE(may.Contains("")) << "no date-time is outside a set range";
  EXPECT_TRUE(DateRange{}.Contains(""));
  const DateRange from{ParseRangeDate("2024", false), std::nullopt};
  EXPECT_TRUE(from.Contains("2030:01:01 00:00:00"));
  EXPECT_FALSE(from.Contains("2023:12:31 23:59:59"));
}

}  // namespace
}  // namespace rideridu

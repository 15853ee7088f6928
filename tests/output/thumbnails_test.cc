// The Open map's thumbnails: what each photograph gets, upright and within its
// memory cap, and the folder that only ever holds the program's own files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <set>

#include "base/file_error_at.h"
#include "output/date_range.h"
#include "output/thumbnail_decode.h"
#include "output/thumbnail_folder.h"
#include "output/thumbnail_stage.h"
#include "sweep/photo_files.h"
#include "tests/support/exif_builder.h"

namespace rideridu {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;

// A real JPEG picture of the given size: a colour ramp.
std::string Picture(int width, int height) {
  // Widening to size_t before multiplying keeps the product out of int arithmetic.
  std::vector<uint8_t> pixels(size_t(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &pixels[(size_t(y) * width + x) * 3];
      p[0] = uint8_t(x * 255 / width);
      p[1] = uint8_t(y * 255 / height);
      p[2] = 128;
    }
  }
  // With a null buffer and size zero TurboJPEG allocates the output itself, so the bytes are
  // copied into a string before tjFree releases them. The pitch of 0 means rows packed without
  // padding, as `pixels` is laid out.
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
  // An unreadable header gives 0 x 0, so a caller comparing sizes sees a plain mismatch.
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
  // The first 3000 bytes keep the frame header, so the full 1600 x 900 is still known although
  // most of the image data is gone.
  WriteFile(folder.path() / "cut.jpg", Picture(1600, 900).substr(0, 3000));
  WriteFile(folder.path() / "not a picture.jpg", "not a picture at all");
  WriteFile(folder.path() / "exif only.jpg",
            testing::BuildJpeg(testing::GeotaggedPhoto(1, 2, 3)));

  // The own picture starts at byte 15: two bytes of JPEG marker and the 13 characters of " some
  // header ".
  EXPECT_EQ(
      MakeThumbnail(folder.path() / "own.jpg", ThumbnailBytes{15, own.size()})
          .jpeg,
      own)
      << "copied byte for byte";
  // A range that is no JPEG, or runs past the end, falls back to decoding.
  EXPECT_EQ(
      JpegSize(MakeThumbnail(folder.path() / "wide.jpg", ThumbnailBytes{3, 100})
                   .jpeg),
      (std::pair{256, 144}));
  // The longer side is brought to 256 and the other follows: 900 * 256 / 1600 = 144.
  EXPECT_EQ(JpegSize(MakeThumbnail(folder.path() / "wide.jpg",
                                   ThumbnailBytes{0, 1u << 30})
                         .jpeg),
            (std::pair{256, 144}));
  // The height is the longer side here, and 300 * 256 / 2000 = 38.4 becomes 38.
  EXPECT_EQ(JpegSize(MakeThumbnail(folder.path() / "tall.jpg").jpeg),
            (std::pair{38, 256}));
  EXPECT_EQ(JpegSize(MakeThumbnail(folder.path() / "small.jpg").jpeg),
            (std::pair{100, 80}))
      << "never enlarged";
  // A cut file still gives what it holds, at the full size.
  EXPECT_EQ(JpegSize(MakeThumbnail(folder.path() / "cut.jpg").jpeg),
            (std::pair{256, 144}));
  // The last name was never written to the folder, so a missing file must end in the placeholder
  // too, and not in an exception.
  for (const char* name : {"not a picture.jpg", "exif only.jpg", "gone.jpg"}) {
    EXPECT_EQ(MakeThumbnail(folder.path() / name).jpeg, PlaceholderThumbnail())
        << name;
  }
  EXPECT_EQ(JpegSize(PlaceholderThumbnail()), (std::pair{256, 192}));
}

TEST(ThumbnailTest, HeifPhotosAreDecodedWithTheLibraryLoadedWhenFirstNeeded) {
  const fs::path heic =
      fs::path(RIDERIDU_FORMATS_DATA) / "exifr_heic-iphone.heic";
  const std::string thumbnail = MakeThumbnail(heic).jpeg;
  // This check has to stand beside the size check below: the placeholder is 256 wide as well, so a
  // failed decode would pass on size alone.
  EXPECT_NE(thumbnail, PlaceholderThumbnail());
  const auto [width, height] = JpegSize(thumbnail);
  EXPECT_EQ(std::max(width, height), 256) << width << " x " << height;
}

// A picture whose corners say which way is up: red at the top left, green at
// the top right, blue elsewhere, stored as Exif Orientation `orientation`
// says a camera stores it (`red` and `green`: where those corners lie in the
// stored picture, 0 top left, 1 top right, 2 bottom left, 3 bottom right).
std::string StoredPicture(int orientation, int red, int green) {
  // Orientations 5 to 8 swap the axes, so the stored picture is 32 x 64 and must come out as 64 x
  // 32, like the other four.
  const bool tall = orientation >= 5;
  const int width = tall ? 32 : 64, height = tall ? 64 : 32;
  std::vector<uint8_t> pixels(size_t(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The two parts add up to 0 to 3 only inside an 8 x 8 corner, for example 2 + 1 = 3 at the
      // bottom right. Elsewhere at least one part is -10 and the sum is at most -8, which matches
      // neither `red` nor `green`.
      const int corner = (y < 8             ? 0
                          : y >= height - 8 ? 2
                                            : -10) +
                         (x < 8            ? 0
                          : x >= width - 8 ? 1
                                           : -10);
      uint8_t* p = &pixels[(size_t(y) * width + x) * 3];
      p[0] = corner == red ? 255 : 0;
      p[1] = corner == green ? 255 : 0;
      p[2] = corner == red || corner == green ? 0 : 255;
    }
  }
  tjhandle handle = tjInitCompress();
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  // Without chroma subsampling each 8 x 8 corner fills exactly one JPEG block, so its colour does
  // not bleed into the blue around it.
  tjCompress2(handle, pixels.data(), width, 0, height, TJPF_RGB, &jpeg, &size,
              TJSAMP_444, 95, 0);
  std::string picture(reinterpret_cast<char*>(jpeg), size);
  tjFree(jpeg);
  tjDestroy(handle);
  // The Exif segment of a built photo, put right after the picture's SOI.
  testing::Photo exif;
  exif.ifd0 = {testing::Shorts(0x0112, {uint32_t(orientation)})};
  exif.exif_pointer = false;
  const std::string built = testing::BuildJpeg(exif);
  // Bytes 4 and 5 hold the segment's big-endian length, which counts itself but not the two marker
  // bytes before it, hence the 2 added. This relies on the Exif segment coming directly after the
  // start-of-image marker.
  const size_t length = (uint8_t(built[4]) << 8 | uint8_t(built[5])) + 2;
  return picture.substr(0, 2) + built.substr(2, length) + picture.substr(2);
}

// The RGB pixels of a JPEG and its size.
std::vector<uint8_t> Pixels(const std::string& jpeg, int& width, int& height) {
  tjhandle handle = tjInitDecompress();
  int subsampling = 0, colorspace = 0;
  const auto* data = reinterpret_cast<const unsigned char*>(jpeg.data());
  // The header has to be read first, because the pixel buffer is sized from the width and height
  // it fills in.
  tjDecompressHeader3(handle, data, jpeg.size(), &width, &height, &subsampling,
                      &colorspace);
  std::vector<uint8_t> pixels(size_t(width) * height * 3);
  tjDecompress2(handle, data, jpeg.size(), pixels.data(), width, 0, height,
                TJPF_RGB, 0);
  tjDestroy(handle);
  return pixels;
}

TEST(ThumbnailTest, EveryExifOrientationGivesAnUprightThumbnail) {
  struct Case {
    int orientation, red, green;
  };
  // Each row is orientation, stored corner of red, stored corner of green. For 6 the viewer turns
  // the picture clockwise by 90 degrees, so red at the top left comes from the stored bottom left
  // (2), and green at the top right from the stored top left (0).
  const Case cases[] = {{1, 0, 1}, {2, 1, 0}, {3, 3, 2}, {4, 2, 3},
                        {5, 0, 2}, {6, 2, 0}, {7, 3, 1}, {8, 1, 3}};
  TempFolder folder;
  for (const Case& c : cases) {
    const fs::path photo = folder.path() / "p.jpg";
    WriteFile(photo, StoredPicture(c.orientation, c.red, c.green));
    int width = 0, height = 0;
    const std::vector<uint8_t> pixels =
        Pixels(MakeThumbnail(photo).jpeg, width, height);
    // The sizes are asserted, not just expected, because the fixed coordinates below would read
    // outside the buffer of a smaller picture.
    ASSERT_EQ(width, 64) << c.orientation;
    ASSERT_EQ(height, 32) << c.orientation;
    // Points at a pixel's red, green and blue bytes. The samples at (3, 3) and (60, 3) lie within
    // the 8-pixel corners and (32, 28) between the lower ones; the limit is 200 and not 255
    // because the colours have been through lossy JPEG coding.
    const auto at = [&](int x, int y) { return &pixels[(y * width + x) * 3]; };
    EXPECT_GT(at(3, 3)[0], 200)
        << "red top left, orientation " << c.orientation;
    EXPECT_GT(at(60, 3)[1], 200) << "green top right, " << c.orientation;
    EXPECT_GT(at(32, 28)[2], 200) << "blue below, " << c.orientation;
  }
}

TEST(ThumbnailTest, APictureTooLargeToDecodeSmallGetsNone) {
  TempFolder folder;
  // A small JPEG whose frame header claims 60000 x 60000: even an eighth of
  // it is far above the cap.
  std::string bomb = Picture(64, 64);
  // FF C0 marks a baseline frame header. After the marker come two bytes of length and one of
  // precision, so height and width stand at offset 5, two bytes each; EA 60 is 60000.
  const size_t frame = bomb.find("\xFF\xC0");
  ASSERT_NE(frame, std::string::npos);
  bomb.replace(frame + 5, 4, std::string("\xEA\x60\xEA\x60", 4));
  WriteFile(folder.path() / "bomb.jpg", bomb);
  const Thumbnail thumbnail = MakeThumbnail(folder.path() / "bomb.jpg");
  // Too large is reported apart from unreadable: the result is flagged and empty, where an
  // unreadable file gets the placeholder. An eighth of each side would still be 7500 x 7500, over
  // 56 million pixels.
  EXPECT_TRUE(thumbnail.too_large);
  EXPECT_TRUE(thumbnail.jpeg.empty());
}

// The folder's entries, names only.
std::set<std::string> Entries(const fs::path& folder) {
  // A set makes the comparison independent of the order in which the directory is listed, which is
  // unspecified.
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

TEST(ThumbnailFolderTest, WhatStandsUnderAThumbnailsNameIsReplacedNeverRead) {
  TempFolder page;
  const fs::path folder = page.path() / kThumbnailFolder;
  fs::create_directory(folder);
  // The secret begins with the bytes of a JPEG, so its content alone gives no reason to refuse it;
  // the link itself has to be noticed.
  const std::string secret = "\xFF\xD8\xFF secret key";
  WriteFile(page.path() / "secret.txt", secret);
  const std::string link = "0000000000000001", large = "0000000000000002",
                    not_jpeg = "0000000000000003", good = "0000000000000004";
  fs::create_symlink(page.path() / "secret.txt", folder / (link + ".jpg"));
  // This file has a JPEG's first bytes as well and is three bytes over the limit, so size is what
  // must rule it out.
  WriteFile(folder / (large + ".jpg"),
            "\xFF\xD8\xFF" + std::string(kMaxThumbnailFileBytes, 'x'));
  WriteFile(folder / (not_jpeg + ".jpg"), "plain text");
  const std::string jpeg = Picture(16, 16);
  WriteFile(folder / (good + ".jpg"), jpeg);

  ThumbnailFolder thumbnails(page.path());
  EXPECT_FALSE(thumbnails.Has(link));
  EXPECT_FALSE(thumbnails.Has(large));
  EXPECT_TRUE(thumbnails.Has(good));
  for (const std::string& key : {link, large, not_jpeg})
    EXPECT_EQ(thumbnails.Read(key), "") << key;
  EXPECT_EQ(thumbnails.Read(good), jpeg);

  // Writing must put a regular file in the link's place. Had it gone through the link, secret.txt
  // would hold the thumbnail, which the last of the checks below would show.
  for (const std::string& key : {link, large}) thumbnails.Write(key, jpeg);
  EXPECT_FALSE(fs::is_symlink(folder / (link + ".jpg")));
  EXPECT_EQ(ReadFile(folder / (link + ".jpg")), jpeg);
  EXPECT_EQ(ReadFile(folder / (large + ".jpg")), jpeg);
  EXPECT_EQ(ReadFile(page.path() / "secret.txt"), secret) << "never followed";

  // A folder under the name cannot be replaced; the error names it.
  fs::remove(folder / (not_jpeg + ".jpg"));
  fs::create_directory(folder / (not_jpeg + ".jpg"));
  try {
    thumbnails.Write(not_jpeg, jpeg);
    // Reached only when Write returns normally; an exception of another type would fail the test
    // by itself.
    ADD_FAILURE() << "written over a folder";
  } catch (const FileErrorAt& error) {
    EXPECT_EQ(error.path(), folder / (not_jpeg + ".jpg"));
  }
}

TEST(ThumbnailFolderTest, AFolderThatIsALinkIsRefusedAndNamed) {
  TempFolder page;
  fs::create_directory(page.path() / "elsewhere");
  WriteFile(page.path() / "elsewhere" / "0123456789abcdef.jpg", "theirs");
  fs::create_directory_symlink(page.path() / "elsewhere",
                               page.path() / kThumbnailFolder);
  try {
    // The refusal is expected from the constructor, before there is an object through which
    // anything could be written.
    ThumbnailFolder thumbnails(page.path());
    ADD_FAILURE() << "a link was entered";
  } catch (const FileErrorAt& error) {
    EXPECT_EQ(error.path(), page.path() / kThumbnailFolder);
    EXPECT_STREQ(error.what(), "Is a link, not a folder");
  }
  // The linked folder must hold just the file it had: nothing removed and no "pages" entry added.
  EXPECT_EQ(Entries(page.path() / "elsewhere"),
            (std::set<std::string>{"0123456789abcdef.jpg"}));
}

TEST(ThumbnailFolderTest, AThumbnailGoesOnlyWhenNoPageInTheFolderListsIt) {
  TempFolder page;
  WriteFile(page.path() / "A.htm", "page");
  WriteFile(page.path() / "B.htm", "page");
  const std::string jpeg = Picture(16, 16);
  // Plays one run of the program for a page: opens the folder afresh and writes the given
  // thumbnails. The caller then calls Adopt with the page's full list, which may name thumbnails
  // that an earlier run wrote, and gets back how many were removed.
  const auto make = [&](const std::vector<std::string>& keys) {
    auto folder = std::make_unique<ThumbnailFolder>(page.path());
    for (const std::string& key : keys) folder->Write(key, jpeg);
    return folder;
  };
  const std::string a = "000000000000000a", b = "000000000000000b",
                    c = "000000000000000c", d = "000000000000000d";
  EXPECT_EQ(make({a, b})->Adopt("A.htm", {a, b}), 0);
  // B, written after A in the same folder, keeps A's.
  EXPECT_EQ(make({b, c})->Adopt("B.htm", {b, c}), 0);
  // A again without a: a is no page's; b and c are still B's.
  {
    auto folder = make({d});
    // The one removed is a, since A no longer lists it and B never did. A's new list replaces its
    // old one; it is not added to it.
    EXPECT_EQ(folder->Adopt("A.htm", {b, d}), 1);
  }
  const fs::path thumbnails = page.path() / kThumbnailFolder;
  // The "pages" entry stands among the thumbnails and must outlive the cleaning.
  EXPECT_EQ(Entries(thumbnails), (std::set<std::string>{b + ".jpg", c + ".jpg",
                                                        d + ".jpg", "pages"}));
  // A page that is gone no longer keeps its thumbnails.
  fs::remove(page.path() / "B.htm");
  // Only c goes, as B alone listed it; b survives because A lists it too.
  EXPECT_EQ(make({})->Adopt("A.htm", {b, d}), 1);
  EXPECT_FALSE(fs::exists(thumbnails / (c + ".jpg")));
}

TEST(ThumbnailStageTest, MakesWhatIsMissingKeepsWhatIsThereAndStopsOnCancel) {
  TempFolder page;
  std::vector<ThumbnailJob> jobs;
  for (int i = 0; i < 20; ++i) {
    const std::string name = "p" + std::to_string(i) + ".jpg";
    // All twenty pictures have the same bytes, so distinct keys can come only from what differs
    // between the files, such as their names.
    WriteFile(page.path() / name, Picture(640, 480));
    jobs.push_back({page.path() / name, name});
  }
  size_t last_done = 0;
  ThumbnailStageOptions options;
  options.jobs = 3;
  // Checks on every call that the total is right and that the count never falls. It holds `jobs`
  // by reference, so the total stays correct after jobs are added further down.
  options.progress = [&](size_t done, size_t total) {
    EXPECT_EQ(total, jobs.size());
    EXPECT_GE(done, last_done);
    last_done = done;
    return true;
  };
  ThumbnailStageResult first;
  {
    ThumbnailFolder folder(page.path());
    first = RunThumbnailStage(&folder, jobs, options);
  }
  EXPECT_EQ(first.made, 20);
  EXPECT_EQ(last_done, jobs.size());
  EXPECT_EQ(std::set<std::string>(first.keys.begin(), first.keys.end()).size(),
            jobs.size());
  {
    ThumbnailFolder folder(page.path());
    const ThumbnailStageResult second = RunThumbnailStage(&folder, jobs, {});
    // Adopt was not called after the first run, so thumbnails must be found again in the folder
    // even before a page has claimed them.
    EXPECT_EQ(second.kept, 20);
    EXPECT_EQ(second.keys, first.keys);
  }
  // In memory, without a folder.
  const ThumbnailStageResult embedded = RunThumbnailStage(nullptr, jobs, {});
  ASSERT_EQ(embedded.jpegs.size(), jobs.size());
  EXPECT_EQ(JpegSize(embedded.jpegs[7]), (std::pair{256, 192}));

  std::atomic<bool> cancel{true};
  options.cancel = &cancel;
  // The callback compares against this count, which stands at 20 after the first run; a new run
  // starting lower would fail the check.
  last_done = 0;
  ThumbnailFolder folder(page.path());
  // The same photograph under a name no earlier run has used, so there is a thumbnail left to make
  // when the cancel flag is seen.
  jobs.push_back({page.path() / "p0.jpg", "new/p0.jpg"});
  EXPECT_TRUE(RunThumbnailStage(&folder, jobs, options).cancelled);
  // The window's Cancel: its progress callback says no.
  options.cancel = nullptr;
  // With the flag taken away, the callback's false is the only thing that can stop the run. The
  // 200 new names below give it plenty of unfinished work to stop.
  options.progress = [](size_t, size_t) { return false; };
  for (int i = 0; i < 200; ++i)
    jobs.push_back({page.path() / "p1.jpg", "more/" + std::to_string(i)});
  EXPECT_TRUE(RunThumbnailStage(&folder, jobs, options).cancelled);
}

TEST(ThumbnailTest, KeyDependsOnPathSizeAndTime) {
  const std::string key = ThumbnailKey("a/b.jpg", 100, 5);
  EXPECT_THAT(key, ::testing::MatchesRegex("[0-9a-f]{16}"));
  EXPECT_EQ(ThumbnailKey("a/b.jpg", 100, 5), key);
  // Each of these keys differs from the first in one argument only, so a key that ignored the
  // path, the size or the time would be caught.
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
  // Bounds are the digits of year, month, day, hour, minute and second read as one number, so they
  // compare in time order. February 2024 ends on the 29th and February 2023 on the 28th.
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
    // The flag selects the last second of the period instead of its first; text that is not a
    // valid date gives no value either way.
    EXPECT_EQ(ParseRangeDate(c.text, true), c.to) << c.text;
  }
  const DateRange may{ParseRangeDate("2024-05", false),
                      ParseRangeDate("2024-05", true)};
  // The bounds are inclusive: this time reads as 20240531235959, exactly the upper bound.
  EXPECT_TRUE(may.Contains("2024:05:31 23:59:59"));
  EXPECT_FALSE(may.Contains("2024:06:01 00:00:00"));
  EXPECT_FALSE(may.Contains("")) << "no date-time is outside a set range";
  // With neither bound set there is nothing to fail, so even a missing date-time is inside.
  EXPECT_TRUE(DateRange{}.Contains(""));
  const DateRange from{ParseRangeDate("2024", false), std::nullopt};
  EXPECT_TRUE(from.Contains("2030:01:01 00:00:00"));
  EXPECT_FALSE(from.Contains("2023:12:31 23:59:59"));
}

}  // namespace
}  // namespace rideridu

// The sweep over a folder's photographs and the files the writers leave.
#include "output/marker_sweep.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <fstream>
#include <sstream>

#include "exif/errors.h"
#include "output/bing_page.h"
#include "output/google_page.h"
#include "output/gpx_file.h"
#include "output/photo_files.h"
#include "tests/support/exif_builder.h"

namespace rideridu {
namespace {

namespace fs = std::filesystem;
using testing::BuildJpeg;
using ::testing::ElementsAre;
using testing::GeotaggedPhoto;
using ::testing::HasSubstr;
using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;

struct SeenMarker {
  int index;
  std::string name;
  PhotoPosition position;
};

class SweepTest : public ::testing::Test {
 protected:
  void Write(const std::string& name, const testing::Photo& photo) {
    WriteFile(folder_.path() / name, BuildJpeg(photo));
  }
  // A photograph cut off inside its first directory: reading it fails.
  void WriteTruncated(const std::string& name) {
    WriteFile(folder_.path() / name,
              BuildJpeg(GeotaggedPhoto(1, 2, {})).substr(0, 40));
  }
  SweepResult Sweep(const std::vector<std::string>& names,
                    const SweepProgress& progress = {}) {
    seen_.clear();
    return SweepMarkers(
        names, folder_.path(), reader_, position_,
        [&](int index, const std::string& name, const PhotoPosition& p) {
          seen_.push_back({index, name, p});
        },
        progress);
  }
  std::vector<std::string> TempFiles() {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder_.path())) {
      if (entry.path().extension() == ".tmp")
        found.push_back(entry.path().string());
    }
    return found;
  }

  TempFolder folder_;
  PhotoReader reader_{'.'};
  PhotoPosition position_;
  std::vector<SeenMarker> seen_;
};

TEST_F(SweepTest, CountsMarkersNotFilesAndNamesThemWithoutExtension) {
  Write("IMG_0042.JPG",
        GeotaggedPhoto(51.5, -0.25, 35.5, "Cam A", "2024:05:06 07:08:09"));
  testing::Photo no_gps = GeotaggedPhoto(1, 1, {}, "Cam B");
  no_gps.gps.clear();
  Write("b.jpg", no_gps);
  Write("z.jpeg", GeotaggedPhoto(-33.5, 151.25, {}, "Cam C"));
  const SweepResult result = Sweep(ListPhotoFiles(folder_.path()));
  EXPECT_EQ(result.marker_count, 2);
  EXPECT_TRUE(result.skipped.empty());
  ASSERT_EQ(seen_.size(), 2u);
  EXPECT_EQ(seen_[0].index, 0);
  EXPECT_EQ(seen_[0].name, "IMG_0042");
  EXPECT_EQ(seen_[0].position.latitude_microdegrees, 51500000);
  EXPECT_EQ(seen_[0].position.altitude_centimetres, 3550);
  EXPECT_EQ(seen_[0].position.time, "07:08");
  EXPECT_EQ(seen_[1].index, 1);
  EXPECT_EQ(seen_[1].name, "z");
  EXPECT_FALSE(seen_[1].position.altitude_centimetres);
  EXPECT_EQ(seen_[1].position.camera, "Cam C");
}

TEST_F(SweepTest, APhotographNeverShowsTheTimeOrCameraOfTheOneBefore) {
  Write("a.jpg", GeotaggedPhoto(10, 20, {}, "Cam A", "2024:05:06 07:08:09"));
  testing::Photo bare = GeotaggedPhoto(11, 21, {});
  bare.ifd0.clear();
  bare.exif.clear();
  Write("b.jpg", bare);
  Sweep({"a.jpg", "b.jpg"});
  ASSERT_EQ(seen_.size(), 2u);
  EXPECT_EQ(seen_[1].position.camera, "");
  EXPECT_EQ(seen_[1].position.time, "");
  EXPECT_EQ(seen_[1].position.datetime, "");
}

TEST_F(SweepTest, SkipsPhotographsThatCannotBeReadAndGoesOn) {
  Write("a.jpg", GeotaggedPhoto(10, 20, {}));
  WriteTruncated("b.jpg");
  Write("d.jpg", GeotaggedPhoto(30, 40, {}));
  const SweepResult result = Sweep({"a.jpg", "b.jpg", "missing.jpg", "d.jpg"});
  EXPECT_EQ(result.marker_count, 2);
  ASSERT_EQ(seen_.size(), 2u);
  EXPECT_EQ(seen_[1].name, "d");
  EXPECT_EQ(seen_[1].index, 1);
  ASSERT_EQ(result.skipped.size(), 2u);
  EXPECT_EQ(result.skipped[0].file_name, "b.jpg");
  EXPECT_EQ(result.skipped[1].file_name, "missing.jpg");
  EXPECT_EQ(result.skipped[1].error, "File not found");
  // The last photograph read is what the window's list shows afterwards.
  EXPECT_EQ(position_.latitude_microdegrees, 30000000);
}

TEST_F(SweepTest, ProgressCanCancel) {
  Write("a.jpg", GeotaggedPhoto(10, 20, {}));
  Write("b.jpg", GeotaggedPhoto(11, 21, {}));
  std::vector<std::pair<int, int>> calls;
  const SweepResult result =
      Sweep({"a.jpg", "b.jpg"}, [&](int done, int total) {
        calls.emplace_back(done, total);
        return done < 1;
      });
  EXPECT_TRUE(result.cancelled);
  EXPECT_EQ(seen_.size(), 1u);
  EXPECT_THAT(calls, ElementsAre(std::pair(0, 2), std::pair(1, 2)));
}

TEST_F(SweepTest, PagesReportTheirFileAndSkippedPhotographs) {
  Write("a.jpg", GeotaggedPhoto(10, 20, 5));
  for (const char* name : {"x1.jpg", "x2.jpg", "x3.jpg", "x4.jpg"}) {
    WriteTruncated(name);
  }
  MapPageOptions options;
  options.style = 3;
  const OutputResult google =
      GoogleMapSelect(folder_.path(), ListPhotoFiles(folder_.path()), options,
                      reader_, position_);
  EXPECT_TRUE(google.written);
  EXPECT_EQ(google.marker_count, 1);
  EXPECT_EQ(
      google.message,
      "A file \"Road Map (labelled).htm\" has been created in the folder "
      "containing the photographs\n4 photographs could not be read and were "
      "left out: x1.jpg (" +
          google.skipped[0].error + "), x2.jpg (" + google.skipped[1].error +
          "), x3.jpg (" + google.skipped[2].error + "), ...");
  EXPECT_THAT(ReadFile(folder_.path() / "Road Map (labelled).htm"),
              HasSubstr(";mkr[0]=t;\r\n"));
  EXPECT_TRUE(TempFiles().empty());
}

TEST_F(SweepTest, WithoutAMarkerNoPageIsWritten) {
  MapPageOptions options;
  const OutputResult google =
      GoogleMapSelect(folder_.path(), {}, options, reader_, position_);
  EXPECT_FALSE(google.written);
  EXPECT_EQ(google.message, "  No GPS data present\nCannot create Google Map");
  const OutputResult bing =
      BingMapSelect(folder_.path(), {}, options, reader_, position_);
  EXPECT_EQ(bing.message, "  No GPS data present\nCannot create Bing Map");
  EXPECT_TRUE(fs::is_empty(folder_.path()));
}

TEST_F(SweepTest, ACancelledRunLeavesTheEarlierFileAsItWas) {
  Write("a.jpg", GeotaggedPhoto(10, 20, 5));
  WriteFile(folder_.path() / "BingSatelliteMap.htm", "earlier page");
  WriteFile(folder_.path() / kGpxFileName, "earlier gpx");
  MapPageOptions options;
  auto cancel = [](int, int) { return false; };
  EXPECT_TRUE(BingMapSelect(folder_.path(), {"a.jpg"}, options, reader_,
                            position_, cancel)
                  .cancelled);
  EXPECT_TRUE(
      WriteGpxFile(folder_.path(), {"a.jpg"}, reader_, position_, cancel)
          .cancelled);
  EXPECT_EQ(ReadFile(folder_.path() / "BingSatelliteMap.htm"), "earlier page");
  EXPECT_EQ(ReadFile(folder_.path() / kGpxFileName), "earlier gpx");
  EXPECT_TRUE(TempFiles().empty());
}

TEST_F(SweepTest, AFailedWriteLeavesTheEarlierFileAsItWas) {
  Write("a.jpg", GeotaggedPhoto(10, 20, 5));
  WriteFile(folder_.path() / "GoogleSatelliteMap.htm", "earlier page");
  // A file size limit makes the page's writes fail as a full disk would.
  struct rlimit old_limit;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  auto old_handler = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old_limit;
  small.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  MapPageOptions options;
  EXPECT_THROW(
      GoogleMapSelect(folder_.path(), {"a.jpg"}, options, reader_, position_),
      FileError);
  setrlimit(RLIMIT_FSIZE, &old_limit);
  signal(SIGXFSZ, old_handler);
  EXPECT_EQ(ReadFile(folder_.path() / "GoogleSatelliteMap.htm"),
            "earlier page");
  EXPECT_TRUE(TempFiles().empty());
}

TEST_F(SweepTest, AnUnwritableFolderIsReportedBeforeAnyPhotoIsRead) {
  Write("a.jpg", GeotaggedPhoto(10, 20, 5));
  const fs::path not_a_folder = folder_.path() / "a.jpg";
  MapPageOptions options;
  try {
    WriteGpxFile(not_a_folder, {"a.jpg"}, reader_, position_);
    FAIL() << "no error";
  } catch (const FileError& e) {
    EXPECT_STREQ(e.what(), "Not a folder");
  }
}

TEST(PhotoFilesTest, ListsJpegFilesOfAnyCaseSortedCaseInsensitively) {
  TempFolder folder;
  for (const char* name :
       {"b.JPG", "A.jpeg", "c.jpg", "a.Jpg", "d.xmp", "e.jpg.txt", "f.HEIC"}) {
    WriteFile(folder.path() / name, "x");
  }
  fs::create_directory(folder.path() / "dir.jpg");
  EXPECT_THAT(ListPhotoFiles(folder.path()),
              ElementsAre("A.jpeg", "a.Jpg", "b.JPG", "c.jpg", "f.HEIC"));
  EXPECT_THROW(ListPhotoFiles(folder.path() / "none"), FileError);
}

TEST(PhotoFilesTest, MarkerNameDropsTheExtension) {
  const std::pair<std::string, std::string> cases[] = {
      {"IMG_0042.jpg", "IMG_0042"},
      {"IMG_0042.JPG", "IMG_0042"},
      {"DSC 1.jpeg", "DSC 1"},
      {"x.JPEG", "x"},
      {"IMG_0042.HEIC", "IMG_0042"},
      {"clip.3gp", "clip"},
      {".jpg", ""},
      {"abc", ""},
  };
  for (const auto& [file, name] : cases)
    EXPECT_EQ(MarkerName(file), name) << file;
}

}  // namespace
}  // namespace rideridu

// The sweep over a folder's photographs and the files the writers leave.
#include "sweep/marker_sweep.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "base/file_error.h"
#include "output/bing_page.h"
#include "output/google_page.h"
#include "output/gpx_file.h"
#include "output/writer_frame.h"
#include "sweep/photo_files.h"
#include "tests/support/container_builders.h"
#include "tests/support/exif_builder.h"

namespace rideridu {
namespace {

namespace fs = std::filesystem;
using testing::BuildJpeg;
using ::testing::ElementsAre;
using testing::GeotaggedPhoto;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;

// Runs the photograph sweep and the file writers on real files in a temporary folder. The fixture
// builds photographs, sweeps them and records what the callback receives, so tests can compare
// markers, skipped entries and their order. Later tests go through the page and GPX writers and
// check the messages, and that a cancelled or failed run keeps the earlier file and leaves no
// temporary file. The last tests cover the listing of photographs and the names made from their
// files.
struct SeenPhoto {
  std::string path;
  PhotoPosition position;
};

// Holds a temporary folder and the positions handed out by the latest sweep. GoogleTest builds a
// new fixture for each test, so neither files nor positions carry over.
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
  // Clears what an earlier call recorded, then sweeps the names in the given order. The names need
  // not exist, which lets a test ask for a missing photograph. Photographs that give no marker
  // never reach seen_; they show up in the result, if at all.
  SweepResult Sweep(const std::vector<std::string>& names,
                    const SweepProgress& progress = {},
                    const SweepOptions& options = {}) {
    seen_.clear();
    return SweepMarkers({folder_.path(), names},
                        [&](const std::string& path, const PhotoPosition& p) {
                          seen_.push_back({path, p});
                        },
                        options, {progress});
  }
  // Lists the folder anew on each call, so photographs must be written before it is called.
  PhotoSet All() { return {folder_.path(), ListPhotoFiles(folder_.path())}; }
  // Looks in the top folder alone, which is where the tests that use it put their output. An empty
  // result shows that no partly written file stayed behind.
  std::vector<std::string> TempFiles() {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder_.path())) {
      if (entry.path().extension() == ".tmp")
        found.push_back(entry.path().string());
    }
    return found;
  }

  TempFolder folder_;
  std::vector<SeenPhoto> seen_;
};

TEST_F(SweepTest, CountsMarkersNotFilesAndHandsOnTheLastListing) {
  Write("IMG_0042.JPG",
        GeotaggedPhoto(51.5, -0.25, 35.5, "Cam A", "2024:05:06 07:08:09"));
  testing::Photo no_gps = GeotaggedPhoto(1, 1, {}, "Cam B");
  // Without its GPS entries the photograph is neither a marker nor a skipped file: three files
  // give two markers and an empty skipped list.
  no_gps.gps.clear();
  Write("b.jpg", no_gps);
  Write("z.jpeg", GeotaggedPhoto(-33.5, 151.25, {}, "Cam C"));
  const SweepResult result = Sweep(ListPhotoFiles(folder_.path()));
  EXPECT_EQ(result.marker_count, 2);
  EXPECT_TRUE(result.skipped.empty());
  ASSERT_EQ(seen_.size(), 2u);
  // The listing ignores case and puts b.jpg first, but that one has no position, so IMG_0042.JPG
  // is the first one seen.
  EXPECT_EQ(seen_[0].path, "IMG_0042.JPG");
  // Positions are whole numbers: 51.5 degrees is 51500000 microdegrees and 35.5 metres is 3550
  // centimetres. The time keeps hours and minutes and drops the seconds.
  EXPECT_EQ(seen_[0].position.latitude_microdegrees, 51500000);
  EXPECT_EQ(seen_[0].position.altitude_centimetres, 3550);
  EXPECT_EQ(seen_[0].position.time, "07:08");
  EXPECT_EQ(seen_[1].path, "z.jpeg");
  EXPECT_FALSE(seen_[1].position.altitude_centimetres);
  EXPECT_EQ(seen_[1].position.camera, "Cam C");
  // The last photograph is read with its listing, for the window's list.
  ASSERT_TRUE(result.last_listing);
  EXPECT_FALSE(result.last_listing->lines.empty());
  EXPECT_EQ(result.last_position.camera, "Cam C");
}

// The frame's records: numbers, names without extension, links relative to
// the output file, the running distance, written in list or time order.
class RecordingWriter : public RecordWriter {
 public:
  std::string Head() override { return "head\n"; }
  // Keeps a copy of the record for the test and returns just its name, so the written file shows
  // the order at a glance.
  std::string Record(const MarkerRecord& record) override {
    records.push_back(record);
    return record.name + "\n";
  }
  std::string Tail() override { return "tail\n"; }
  std::vector<MarkerRecord> records;
};

TEST_F(SweepTest, TheFrameHandsEachWriterTypedRecordsInTheChosenOrder) {
  Write("a.JPG",
        GeotaggedPhoto(51.5, -0.25, 35.5, "Cam A", "2024:05:06 07:08:09"));
  Write("b c.jpg",
        GeotaggedPhoto(51.5, -0.24, {}, "Cam B", "2023:01:02 03:04:05"));
  Write("d.jpg", GeotaggedPhoto(51.6, -0.24, {}, "Cam D", "no date"));
  // The output goes into a subfolder, so a link must climb out of it with "../" to reach the
  // photograph.
  const fs::path out = folder_.path() / "sub" / "x.txt";
  fs::create_directory(out.parent_path());
  RecordingWriter by_name;
  const OutputResult result = WriteOutput(All(), {out, "w", "c"}, by_name);
  EXPECT_TRUE(result.written);
  EXPECT_EQ(ReadFile(out), "head\na\nb c\nd\ntail\n");
  ASSERT_EQ(by_name.records.size(), 3u);
  // The reference stays valid because this writer gets no further records; the second run below
  // has a writer of its own.
  const MarkerRecord& first = by_name.records[0];
  EXPECT_EQ(first.index, 0);
  EXPECT_EQ(first.latitude_microdegrees, 51500000);
  EXPECT_EQ(first.longitude_microdegrees, -250000);
  EXPECT_EQ(first.altitude_centimetres, 3550);
  ASSERT_TRUE(first.taken);
  EXPECT_EQ(ShownDateTime(*first.taken), "2024-05-06 07:08:09");
  EXPECT_EQ(first.time, "07:08");
  EXPECT_EQ(first.camera, "Cam A");
  EXPECT_EQ(first.link, "../a.JPG");
  EXPECT_EQ(first.photo_path, folder_.path() / "a.JPG");
  EXPECT_EQ(first.distance_metres, 0);
  EXPECT_EQ(by_name.records[1].link, "../b c.jpg");
  // 0.01 degrees of longitude at 51.5 degrees north.
  EXPECT_EQ(by_name.records[1].distance_metres, 692);
  // A date that cannot be parsed is kept as text while the parsed time stays empty.
  EXPECT_EQ(by_name.records[2].datetime_text, "no date");
  EXPECT_FALSE(by_name.records[2].taken);

  // A second writer is needed because records pile up in the vector over runs.
  RecordingWriter by_time;
  WriteOutput(All(), {out, "w", "c"}, by_time, {.order = MarkerOrder::kTime});
  // Time order puts the photograph of 2023 before that of 2024, and the one without a usable date
  // last.
  EXPECT_EQ(ReadFile(out), "head\nb c\na\nd\ntail\n");
  // Index and distance follow the written order. "a" is now the second record, and the way to it
  // from "b c" is the same 692 metres as before in the other direction.
  EXPECT_EQ(by_time.records[1].index, 1);
  EXPECT_EQ(by_time.records[1].distance_metres, 692);
}

TEST_F(SweepTest, APhotographNeverShowsTheTimeOrCameraOfTheOneBefore) {
  Write("a.jpg", GeotaggedPhoto(10, 20, {}, "Cam A", "2024:05:06 07:08:09"));
  testing::Photo bare = GeotaggedPhoto(11, 21, {});
  // Clearing both directories removes camera and date but leaves the GPS entries, so the
  // photograph still becomes a marker and any left-over text from a.jpg would show.
  bare.ifd0.clear();
  bare.exif.clear();
  Write("b.jpg", bare);
  Sweep({"a.jpg", "b.jpg"});
  ASSERT_EQ(seen_.size(), 2u);
  EXPECT_EQ(seen_[0].position.camera, "Cam A");
  EXPECT_EQ(seen_[1].position.camera, "");
  EXPECT_EQ(seen_[1].position.time, "");
  EXPECT_EQ(seen_[1].position.datetime, "");
}

TEST_F(SweepTest, SkipsPhotographsThatCannotBeReadAndGoesOn) {
  Write("a.jpg", GeotaggedPhoto(10, 20, {}));
  WriteTruncated("b.jpg");
  Write("d.jpg", GeotaggedPhoto(30, 40, {}));
  // The file missing.jpg was never written; it stands for a photograph that vanishes after the
  // listing.
  const SweepResult result = Sweep({"a.jpg", "b.jpg", "missing.jpg", "d.jpg"});
  EXPECT_EQ(result.marker_count, 2);
  ASSERT_EQ(seen_.size(), 2u);
  EXPECT_EQ(seen_[1].path, "d.jpg");
  ASSERT_EQ(result.skipped.size(), 2u);
  EXPECT_EQ(result.skipped[0].file_name, "b.jpg");
  EXPECT_EQ(result.skipped[1].file_name, "missing.jpg");
  EXPECT_EQ(result.skipped[1].error, "File not found");
  // The last photograph read is what the window's list shows afterwards.
  EXPECT_EQ(result.last_position.latitude_microdegrees, 30000000);
}

// A library's sweep: each photograph read with the sidecar the walk found,
// and every entry left out (by the walk, or as no photo at all) reported in
// its place in path order, whatever the threads; the outputs count and name
// them, a folder as a folder.
TEST_F(SweepTest, ATreeSweepReadsSidecarsAndReportsEveryEntryLeftOutInOrder) {
  testing::Photo no_gps = GeotaggedPhoto(1, 1, {});
  no_gps.gps.clear();
  fs::create_directories(folder_.path() / "a");
  fs::create_directories(folder_.path() / "b");
  Write("a/1.jpg", no_gps);
  // The sidecar shares the photograph's stem and supplies the position that the photograph lacks.
  // Its values are degrees and decimal minutes: 53,7.95354N is 53 + 7.95354 / 60, about 53.132559
  // degrees north.
  WriteFile(folder_.path() / "a/1.xmp",
            testing::BuildXmp(
                {.latitude = "53,7.9535400N", .longitude = "8,43.1517600E"}));
  // The target does not exist, so the link is broken.
  fs::create_symlink("gone.jpg", folder_.path() / "a/2.jpg");
  // The name passes as a photograph but the content does not, so this entry gets through the walk
  // and is left out when it is read.
  WriteFile(folder_.path() / "b/notes.jpg", "just a text");
  Write("c.jpg", GeotaggedPhoto(10, 20, {}));
  // A named pipe would block a plain open for reading until someone writes to it, so it has to be
  // turned away by its file type.
  ASSERT_EQ(::mkfifo((folder_.path() / "d.jpg").c_str(), 0644), 0);
  const PhotoSet photos = WalkPhotoSet(folder_.path(), {.recursive = true});
  // One and four threads must give the same lists in the same order, so the expectations are the
  // same for both rounds.
  for (int jobs : {1, 4}) {
    SCOPED_TRACE(jobs);
    std::vector<std::string> paths;
    std::vector<PositionSource> sources;
    const SweepResult result = SweepMarkers(
        photos,
        [&](const std::string& path, const PhotoPosition& position) {
          // These vectors have no lock, so the test relies on the sweep not calling back from two
          // threads at once.
          paths.push_back(path);
          sources.push_back(position.position_source);
        },
        {.jobs = jobs});
    EXPECT_THAT(paths, ElementsAre("a/1.jpg", "c.jpg"));
    EXPECT_THAT(sources, ElementsAre(PositionSource::kXmpSidecar,
                                     PositionSource::kExif));
    std::vector<std::string> skipped;
    for (const SkippedPhoto& s : result.skipped)
      skipped.push_back(s.file_name + ": " + s.error);
    // The broken link and the pipe come from the walk and the text file from the reading, yet they
    // are merged into one list in path order.
    EXPECT_THAT(skipped,
                ElementsAre("a/2.jpg: Broken symbolic link",
                            "b/notes.jpg: " + std::string(kNotAPhotoText),
                            "d.jpg: Not a regular file"));
  }
  // Works on a copy with a folder added by hand, as if the walk had been refused entry to it.
  PhotoSet with_folder = photos;
  with_folder.skipped.push_back(
      {"e", "Folder cannot be read: File access denied", true, 3});
  const OutputResult gpx =
      WriteGpxFile(with_folder, folder_.path() / kGpxFileName);
  // The folder does not count as a photograph, so the total is 5 and not 6.
  EXPECT_EQ(gpx.photo_count, 5);  // three read, two left out by the walk
  EXPECT_THAT(gpx.message,
              HasSubstr("3 photographs could not be read and were left "
                        "out: a/2.jpg (Broken symbolic link), b/notes.jpg"));
  // Folders are counted in a sentence of their own, apart from the photographs.
  EXPECT_THAT(gpx.message,
              HasSubstr("\n1 folder was left out: e (Folder cannot be read: "
                        "File access denied)"));
}

// A position that cannot be is no position, and 0° 0° is what cameras write
// without a fix: both are left out and named, unless 0° 0° is asked for.
TEST_F(SweepTest, LeavesOutPositionsThatCannotBeAndNamesThem) {
  struct Case {
    double latitude, longitude;
    bool keep_zero;
    std::string problem;  // "" when the photograph is kept
  };
  // The limits themselves are valid, and one microdegree beyond them is not. Asking for zero
  // positions does not relax the range check, as the case of -180.5 shows. Both coordinates must
  // be zero to count as no fix: 0 and 0.000001 is kept.
  const Case cases[] = {
      {90, 180, false, ""},
      {-90, -180, false, ""},
      {213.64, 10, false, "latitude out of range: 213.64\xC2\xB0"},
      {-90.000001, 10, false, "latitude out of range: -90.000001\xC2\xB0"},
      {10, 9999.4, false, "longitude out of range: 9999.4\xC2\xB0"},
      {10, -180.5, true, "longitude out of range: -180.5\xC2\xB0"},
      {0, 0, false, "no GPS fix: 0\xC2\xB0 0\xC2\xB0"},
      {0, 0, true, ""},
      {0, 0.000001, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.latitude) + " " +
                 std::to_string(c.longitude));
    // Each round overwrites the same file, so a case sees its own position alone.
    Write("a.jpg", GeotaggedPhoto(c.latitude, c.longitude, {}));
    const SweepResult result = Sweep({"a.jpg"}, {}, {.keep_zero = c.keep_zero});
    EXPECT_EQ(result.marker_count, c.problem.empty() ? 1 : 0);
    if (c.problem.empty()) {
      EXPECT_TRUE(result.skipped.empty());
      continue;
    }
    ASSERT_EQ(result.skipped.size(), 1u);
    EXPECT_EQ(result.skipped[0].file_name, "a.jpg");
    EXPECT_EQ(result.skipped[0].error, c.problem);
    // The reason sets a photograph with an unusable position apart from one that cannot be read,
    // and the messages count the two separately.
    EXPECT_EQ(result.skipped[0].why, SkippedPhoto::Why::kNoPosition);
  }
}

TEST_F(SweepTest, AnOutputNamesPhotosLeftOutForTheirPosition) {
  Write("a.jpg", GeotaggedPhoto(10, 20, {}));
  Write("zero.jpg", GeotaggedPhoto(0, 0, {}));
  WriteTruncated("cut.jpg");
  const fs::path gpx = folder_.path() / kGpxFileName;
  const OutputResult result = WriteGpxFile(All(), gpx);
  EXPECT_TRUE(result.written);
  EXPECT_EQ(result.marker_count, 1);
  // Unreadable photographs are named before those without a usable position. The first skipped
  // entry is cut.jpg because the listing puts it before zero.jpg, so its error text can be taken
  // from the result.
  EXPECT_EQ(result.message,
            "1 photograph could not be read and was left out: cut.jpg (" +
                result.skipped[0].error +
                ")\n1 photograph has no usable position and was left out: "
                "zero.jpg (no GPS fix: 0\xC2\xB0 0\xC2\xB0)");
  EXPECT_THAT(ReadFile(gpx), Not(HasSubstr("lat=\"0.000000\"")));
  // The same folder and the same output file again, now keeping zero positions: two markers, and
  // the zero latitude appears in the file.
  EXPECT_EQ(
      WriteGpxFile(All(), gpx, {.frame = {.keep_zero = true}}).marker_count, 2);
  EXPECT_THAT(ReadFile(gpx), HasSubstr("lat=\"0.000000\""));
}

TEST_F(SweepTest, ProgressCanCancel) {
  Write("a.jpg", GeotaggedPhoto(10, 20, {}));
  Write("b.jpg", GeotaggedPhoto(11, 21, {}));
  std::vector<std::pair<int, int>> calls;
  const SweepResult result =
      Sweep({"a.jpg", "b.jpg"}, [&](int done, int total) {
        calls.emplace_back(done, total);
        // Returns true at 0 of 2 and false at 1 of 2, so the sweep stops after one photograph.
        return done < 1;
      });
  EXPECT_TRUE(result.cancelled);
  EXPECT_EQ(seen_.size(), 1u);
  // Progress is reported before the first photograph and again after it, with the total unchanged.
  EXPECT_THAT(calls, ElementsAre(std::pair(0, 2), std::pair(1, 2)));
}

TEST_F(SweepTest, PagesReportTheirFileAndSkippedPhotographs) {
  Write("a.jpg", GeotaggedPhoto(10, 20, 5));
  // Four failures are one more than the message names, so it must end in an ellipsis while still
  // giving the full count.
  for (const char* name : {"x1.jpg", "x2.jpg", "x3.jpg", "x4.jpg"}) {
    WriteTruncated(name);
  }
  OutputOptions options;
  // The style and the file name are passed separately, so the test has to keep them in step.
  options.style = 3;
  const OutputResult google =
      GoogleMapSelect(All(), folder_.path() / GoogleMapFileName(3), options);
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
  OutputOptions options;
  // An empty list of names stands for a run that finds no marker.
  const OutputResult google =
      GoogleMapSelect({folder_.path(), {}}, folder_.path() / "g.htm", options);
  EXPECT_FALSE(google.written);
  EXPECT_EQ(google.message, "  No GPS data present\nCannot create Google Map");
  const OutputResult bing =
      BingMapSelect({folder_.path(), {}}, folder_.path() / "b.htm", options);
  EXPECT_EQ(bing.message, "  No GPS data present\nCannot create Bing Map");
  // An empty folder rules out both pages and any temporary file at once.
  EXPECT_TRUE(fs::is_empty(folder_.path()));
}

TEST_F(SweepTest, ACancelledRunLeavesTheEarlierFileAsItWas) {
  Write("a.jpg", GeotaggedPhoto(10, 20, 5));
  WriteFile(folder_.path() / "BingSatelliteMap.htm", "earlier page");
  WriteFile(folder_.path() / kGpxFileName, "earlier gpx");
  OutputOptions options;
  const PhotoSet photos{folder_.path(), {"a.jpg"}};
  // Refuses at the first call, so the run ends before it can finish a page.
  const SweepControl cancel{[](int, int) { return false; }};
  EXPECT_TRUE(BingMapSelect(photos, folder_.path() / "BingSatelliteMap.htm",
                            options, cancel)
                  .cancelled);
  // The flag another thread sets stops the sweep as well.
  std::atomic<bool> stop = true;
  EXPECT_TRUE(WriteGpxFile(photos, folder_.path() / kGpxFileName, {},
                           {.progress = {}, .cancel = &stop})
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
  // Writing past the limit raises SIGXFSZ, which ends the process by default. When it is ignored
  // the write returns an error instead, which the writer can report.
  auto old_handler = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old_limit;
  // Lowering just the soft limit lets the old value be put back without privileges. The page has
  // to be longer than these 1000 bytes for the write to fail.
  small.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  OutputOptions options;
  // An expectation that does not leave the test is needed here, so that the limit and the handler
  // below are restored even when it fails.
  EXPECT_THROW(
      GoogleMapSelect({folder_.path(), {"a.jpg"}},
                      folder_.path() / "GoogleSatelliteMap.htm", options),
      FileError);
  // Limit and handler belong to the whole process, so later tests in it would fail to write larger
  // files if they were left changed.
  setrlimit(RLIMIT_FSIZE, &old_limit);
  signal(SIGXFSZ, old_handler);
  EXPECT_EQ(ReadFile(folder_.path() / "GoogleSatelliteMap.htm"),
            "earlier page");
  EXPECT_TRUE(TempFiles().empty());
}

TEST_F(SweepTest, AnUnwritableFolderIsReportedBeforeAnyPhotoIsRead) {
  Write("a.jpg", GeotaggedPhoto(10, 20, 5));
  // The photograph itself plays the part of the output folder, which makes the path unusable
  // whatever the user's rights.
  const fs::path not_a_folder = folder_.path() / "a.jpg";
  try {
    // The photograph is readable, so the error can come from the output path alone.
    WriteGpxFile({folder_.path(), {"a.jpg"}}, not_a_folder / kGpxFileName);
    FAIL() << "no error";
  } catch (const FileError& e) {
    EXPECT_STREQ(e.what(), "Not a folder");
  }
}

TEST(PhotoFilesTest, ListsJpegFilesOfAnyCaseSortedCaseInsensitively) {
  TempFolder folder;
  for (const char* name :
       {"b.JPG", "A.jpeg", "c.jpg", "a.Jpg", "d.xmp", "e.jpg.txt", "f.HEIC"}) {
    // The content is no image at all: the listing goes by name and leaves the content to the
    // sweep.
    WriteFile(folder.path() / name, "x");
  }
  // A folder whose name ends like a photograph must not be listed.
  fs::create_directory(folder.path() / "dir.jpg");
  // Ignoring case, "a.jpeg" comes before "a.jpg" because e sorts before p. The ending counts, so
  // "e.jpg.txt" is left out, while HEIC files are listed too.
  EXPECT_THAT(ListPhotoFiles(folder.path()),
              ElementsAre("A.jpeg", "a.Jpg", "b.JPG", "c.jpg", "f.HEIC"));
  EXPECT_THROW(ListPhotoFiles(folder.path() / "none"), FileError);
}

TEST(PhotoFilesTest, MarkerNameDropsTheExtension) {
  // The extension goes whatever its case or length. A name that is nothing but an extension gives
  // an empty marker name, and so does one without a dot.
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

// `rideridu-cli geotag` as a user runs it, on a folder of photographs built
// here: placed by hand computation, a dry run that changes nothing, sidecars
// that `list` and exiftool read back, photographs never changed, an undo that
// restores the folder byte for byte, and a SIGKILL that leaves no debris.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "base/temp_file_cleanup.h"
#include "exif/xmp_reader.h"
#include "geotag/civil_time.h"
#include "tests/cli/run_process.h"
#include "tests/geotag/track_files.h"
#include "tests/support/container_builders.h"
#include "tests/support/exif_builder.h"

namespace rideridu {
namespace {

namespace fs = std::filesystem;
using testing::Ascii;
using testing::Cli;
using testing::ProcessRun;
using testing::ReadFile;
using testing::RunProcess;
using testing::TempFolder;
using testing::WriteFile;

// Each minute from 10:00 to 10:10 UTC on 2024-06-15, 0.001° north and 1 m up
// a minute from 48.1° 11.5° 500 m; then nothing until 11:00.
std::vector<TrackPoint> TrackPoints10() {
  std::vector<TrackPoint> points;
  const int64_t start = *ParseUtcTime("2024-06-15T10:00:00Z");
  for (int m = 0; m <= 10; ++m) {
    points.push_back({start + m * 60'000, 481000000 + m * 10000, 115000000,
                      50000 + m * 100});
  }
  points.push_back({start + 60 * 60'000, 482000000, 116000000, 60000});
  return points;
}

testing::Photo TimedPhoto(const char* datetime, const char* offset = nullptr,
                          const char* subsec = nullptr) {
  testing::Photo photo;
  photo.ifd0 = {Ascii(0x010F, "Maker"), Ascii(0x0110, "Camera")};
  photo.exif = {Ascii(0x9003, datetime)};
  if (offset) photo.exif.push_back(Ascii(0x9011, offset));
  if (subsec) photo.exif.push_back(Ascii(0x9291, subsec));
  return photo;
}

// Every file and folder under `root` with its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string path = fs::relative(entry.path(), root).string();
    files[path] = entry.is_directory() ? "<folder>" : ReadFile(entry.path());
  }
  return files;
}

constexpr const char* kForeignSidecar =
    "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
    " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
    "  <rdf:Description rdf:about=\"\" "
    "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\"\n"
    "    xmlns:lr=\"http://ns.adobe.com/lightroom/1.0/\" xmp:Rating=\"5\">\n"
    "   <lr:hierarchicalSubject><rdf:Bag><rdf:li>Trips|Alps</rdf:li></rdf:Bag>"
    "</lr:hierarchicalSubject>\n"
    "  </rdf:Description>\n"
    " </rdf:RDF>\n"
    "</x:xmpmeta>\n";

class GeotagCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    track_ = folder_.path() / "track.gpx";
    WriteFile(track_, testing::GpxTrack(TrackPoints10()));
    photos_ = folder_.path() / "photos";
    fs::create_directory(photos_);
    auto jpeg = [&](const char* name, const testing::Photo& photo) {
      WriteFile(photos_ / name, testing::BuildJpeg(photo));
    };
    // 12:03:30.5 at +02:00 is 10:03:30.5 UTC: 50.83 % of the way from 10:03
    // to 10:04, so 48.1035083°, 503.51 m.
    jpeg("a.jpg", TimedPhoto("2024:06:15 12:03:30", "+02:00", "5"));
    // A position of its own: kept, and its distance to the track given.
    testing::Photo own = TimedPhoto("2024:06:15 12:04:00", "+02:00");
    own.gps = testing::GpsPositionEntries(48.105, 11.5, 400);
    jpeg("b.jpg", own);
    jpeg("c.jpg", TimedPhoto("2024:06:15 12:35:00", "+02:00"));  // in the gap
    jpeg("d.jpg", TimedPhoto("2024:06:15 11:50:00", "+02:00"));  // before
    testing::Photo untimed;
    untimed.ifd0 = {Ascii(0x0110, "Camera")};
    jpeg("e.jpg", untimed);
    // A sidecar of another program, merged into.
    jpeg("g.jpg", TimedPhoto("2024:06:15 12:06:00", "+02:00"));
    WriteFile(photos_ / "g.xmp", kForeignSidecar);
    // A HEIC and a MOV with one base name and the other program's NAME.xmp.
    WriteFile(photos_ / "IMG_1.HEIC",
              testing::BuildHeif(testing::BuildTiff(
                  TimedPhoto("2024:06:15 12:02:00", "+02:00"))));
    testing::MovieOptions movie;
    movie.creation_date = "2024-06-15T12:07:00+0200";
    WriteFile(photos_ / "IMG_1.MOV", testing::BuildMovie(movie));
    WriteFile(photos_ / "IMG_1.xmp", kForeignSidecar);
  }

  ProcessRun Geotag(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"geotag", "--track", track_.string()});
    std::vector<std::string> argv = {"env", "TZ=UTC"};
    for (const std::string& a : Cli(arguments)) argv.push_back(a);
    return RunProcess(argv);
  }

  std::map<std::string, nlohmann::json> JsonReport(const ProcessRun& run) {
    std::map<std::string, nlohmann::json> rows;
    EXPECT_EQ(run.out.substr(0, 1), "[") << run.err << " " << run.signal;
    if (run.out.empty()) return rows;
    for (const auto& row : nlohmann::json::parse(run.out)) {
      rows[fs::path(row["file"].get<std::string>()).filename().string()] = row;
    }
    return rows;
  }

  TempFolder folder_;
  fs::path track_;
  fs::path photos_;
};

TEST_F(GeotagCliTest, DryRunWriteListAndUndo) {
  const auto before = Snapshot(folder_.path());
  const ProcessRun dry = Geotag({"--json", photos_.string()});
  ASSERT_EQ(dry.exit_code, 0) << dry.err;
  EXPECT_EQ(Snapshot(folder_.path()), before) << "a dry run wrote something";
  auto rows = JsonReport(dry);
  const struct {
    const char* file;
    const char* status;
    double latitude;
    double altitude;
  } expected[] = {
      {"a.jpg", "interpolated", 48.1035083, 503.51},
      {"b.jpg", "has a position", 48.104, 504},
      {"c.jpg", "outside", 0, 0},
      {"d.jpg", "outside", 0, 0},
      {"e.jpg", "no time", 0, 0},
      {"g.jpg", "exact", 48.106, 506},
      {"IMG_1.HEIC", "exact", 48.102, 502},
      {"IMG_1.MOV", "exact", 48.107, 507},
  };
  for (const auto& e : expected) {
    ASSERT_TRUE(rows.count(e.file)) << e.file;
    const nlohmann::json& row = rows[e.file];
    EXPECT_EQ(row["status"], e.status) << e.file;
    if (e.latitude != 0) {
      EXPECT_NEAR(row["latitude"].get<double>(), e.latitude, 1e-7) << e.file;
      EXPECT_NEAR(row["longitude"].get<double>(), 11.5, 1e-7) << e.file;
      EXPECT_NEAR(row["altitude"].get<double>(), e.altitude, 0.005) << e.file;
    }
  }
  EXPECT_EQ(rows["a.jpg"]["utc"], "2024-06-15T10:03:30.500Z");
  EXPECT_NEAR(rows["b.jpg"]["distance_m"].get<double>(), 111.2, 0.5);

  const ProcessRun write = Geotag({"--write", photos_.string()});
  ASSERT_EQ(write.exit_code, 0) << write.err << write.out;
  const auto after = Snapshot(folder_.path());
  // Not a byte of any photograph changed.
  for (const auto& [path, bytes] : before) {
    if (!path.ends_with(".xmp")) {
      EXPECT_EQ(after.at(path), bytes) << path;
    }
  }
  // The shared IMG_1.xmp stays the other program's; the HEIC and the MOV get
  // sidecars of their own; g.xmp keeps its rating and keywords.
  EXPECT_EQ(after.at("photos/IMG_1.xmp"), kForeignSidecar);
  EXPECT_TRUE(after.count("photos/IMG_1.HEIC.xmp"));
  EXPECT_TRUE(after.count("photos/IMG_1.MOV.xmp"));
  EXPECT_TRUE(after.count("photos/a.jpg.xmp"));
  EXPECT_FALSE(after.count("photos/b.jpg.xmp"));
  const std::string merged = after.at("photos/g.xmp");
  EXPECT_NE(merged.find("xmp:Rating=\"5\""), std::string::npos) << merged;
  EXPECT_NE(merged.find("<rdf:li>Trips|Alps</rdf:li>"), std::string::npos);
  EXPECT_EQ(ParseXmp(merged).latitude_microdegrees, 48106000);

  // The program's own listing reads the positions from the sidecars.
  for (const char* name : {"a.jpg", "g.jpg", "IMG_1.HEIC", "IMG_1.MOV"}) {
    const ProcessRun list =
        RunProcess(Cli({"list", (photos_ / name).string()}));
    EXPECT_NE(list.out.find("Position used: XMP sidecar"), std::string::npos)
        << name << "\n"
        << list.out;
  }
  // A second run finds them placed.
  rows = JsonReport(Geotag({"--json", photos_.string()}));
  EXPECT_EQ(rows["a.jpg"]["status"], "has a position");

  const size_t at = write.out.find("--undo ");
  ASSERT_NE(at, std::string::npos) << write.out;
  const std::string journal =
      write.out.substr(at + 7, write.out.find(')', at) - at - 7);
  EXPECT_EQ(fs::path(journal).parent_path(),
            fs::absolute(photos_ / ".rideridu-geotag"));
  const ProcessRun undo = RunProcess(Cli({"geotag", "--undo", journal}));
  EXPECT_EQ(undo.exit_code, 0) << undo.err;
  EXPECT_EQ(Snapshot(folder_.path()), before) << undo.out;
}

// The photographs' columns of an Open map page.
nlohmann::json PagePhotos(const std::string& page) {
  const std::string open = "<script type=\"application/json\" id=\"photos\">";
  const size_t from = page.find(open);
  if (from == std::string::npos) return nullptr;
  const size_t begin = from + open.size();
  return nlohmann::json::parse(
      page.substr(begin, page.find("</script>", begin) - begin));
}

TEST_F(GeotagCliTest, PreviewDrawsTheTrackAndEachStatusAndWritesNothingElse) {
  const auto before = Snapshot(photos_);
  const fs::path page = folder_.path() / "preview.htm";
  const ProcessRun run =
      Geotag({"--preview", page.string(), photos_.string()});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(Snapshot(photos_), before) << "the preview wrote beside a photo";
  EXPECT_NE(run.out.find("Preview: " + page.string() + " (5 photos on the map)"),
            std::string::npos)
      << run.out;
  const std::string html = ReadFile(page);
  // The first ten minutes are one line; the lone point an hour on is none.
  EXPECT_NE(html.find("var TRACK=[[481000000,115000000,481010000,115000000,"),
            std::string::npos);
  EXPECT_EQ(html.find("],\n["), std::string::npos) << "a second line";
  EXPECT_NE(html.find("var GROUPS=[{name:'exact'"), std::string::npos);
  // In path order (names compared without case): a, b, g, IMG_1.HEIC,
  // IMG_1.MOV. Groups: 0 exact, 1 interpolated, 4 has a position.
  const nlohmann::json photos = PagePhotos(html);
  ASSERT_TRUE(photos.is_object()) << html.substr(0, 200);
  EXPECT_EQ(photos["g"], nlohmann::json({1, 4, 0, 0, 0}));
  EXPECT_EQ(photos["lat"][0], 48103508);  // a.jpg where the track puts it
  EXPECT_EQ(photos["lat"][1], 48105000);  // b.jpg where it is
  EXPECT_EQ(photos["p"][0], "photos/a.jpg");
}

TEST_F(GeotagCliTest, OutputsCarryTheTrack) {
  // b.jpg has a position of its own, so every output has a marker.
  const fs::path out = folder_.path() / "out";
  fs::create_directory(out);
  auto write = [&](const char* command, const char* file) {
    const ProcessRun run =
        RunProcess(Cli({command, "-q", "--track", track_.string(), "-o",
                        (out / file).string(), photos_.string()}));
    EXPECT_EQ(run.exit_code, 0) << command << ": " << run.err;
    return ReadFile(out / file);
  };
  // GPX keeps every point, in a segment for each line.
  const std::string gpx = write("gpx", "Data.gpx");
  EXPECT_NE(gpx.find("<trk>\r\n<name>Track</name>\r\n<trkseg>\r\n"
                     "<trkpt lat=\"48.1\" lon=\"11.5\"><ele>500</ele>"
                     "<time>2024-06-15T10:00:00Z</time></trkpt>\r\n"),
            std::string::npos)
      << gpx;
  EXPECT_NE(gpx.find("</trkseg>\r\n<trkseg>\r\n<trkpt lat=\"48.2\" "
                     "lon=\"11.6\"><ele>600</ele><time>2024-06-15T11:00:00Z"
                     "</time></trkpt>\r\n</trkseg>\r\n</trk>\r\n</gpx>\r\n"),
            std::string::npos)
      << gpx;
  // GeoJSON draws it: one line of eleven points after the photograph.
  const nlohmann::json geojson = nlohmann::json::parse(write("geojson", "p.geojson"));
  ASSERT_EQ(geojson["features"].size(), 2u);
  const nlohmann::json& line = geojson["features"][1];
  EXPECT_EQ(line["properties"]["kind"], "track");
  ASSERT_EQ(line["geometry"]["type"], "MultiLineString");
  ASSERT_EQ(line["geometry"]["coordinates"].size(), 1u);
  EXPECT_EQ(line["geometry"]["coordinates"][0].size(), 11u);
  EXPECT_EQ(line["geometry"]["coordinates"][0][10],
            nlohmann::json::parse("[11.5,48.11,510]"));
  const std::string kml = write("kml", "p.kml");
  EXPECT_NE(kml.find("<name>Track</name>\r\n<styleUrl>#track</styleUrl>"),
            std::string::npos);
  EXPECT_NE(write("openmap", "map.htm").find("var TRACK=[[481000000,"),
            std::string::npos);
  // The keyed pages too, through a key stored in a program folder.
  const fs::path program = folder_.path() / "program";
  fs::create_directory(program);
  ASSERT_EQ(RunProcess(Cli({"key", "google", "G-KEY", "--program-folder",
                            program.string()}))
                .exit_code,
            0);
  const ProcessRun google = RunProcess(
      Cli({"google", "-q", "--program-folder", program.string(), "--track",
           track_.string(), "-o", (out / "g.htm").string(), photos_.string()}));
  ASSERT_EQ(google.exit_code, 0) << google.err;
  EXPECT_NE(ReadFile(out / "g.htm").find("var track=[[481000000,115000000,"),
            std::string::npos);

  // A track that cannot be read writes nothing.
  const ProcessRun missing =
      RunProcess(Cli({"gpx", "--track", (folder_.path() / "none.gpx").string(),
                      "-o", (out / "none.gpx").string(), photos_.string()}));
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_NE(missing.err.find("none.gpx"), std::string::npos) << missing.err;
  EXPECT_FALSE(fs::exists(out / "none.gpx"));
}

TEST_F(GeotagCliTest, ExiftoolReadsTheSidecarsAndAgreesWithinAMetre) {
  if (std::string(RIDERIDU_EXIFTOOL).empty()) {
    GTEST_SKIP() << "exiftool is not installed";
  }
  ASSERT_EQ(Geotag({"--write", (photos_ / "a.jpg").string()}).exit_code, 0);
  // exiftool's own geotagging of a copy (never of the photograph).
  const fs::path copy = folder_.path() / "copy.jpg";
  fs::copy_file(photos_ / "a.jpg", copy);
  const ProcessRun tagged = RunProcess(
      {RIDERIDU_EXIFTOOL, "-q", "-overwrite_original", "-geotag",
       track_.string(), "-geotime<${DateTimeOriginal}.5+02:00", copy.string()});
  ASSERT_EQ(tagged.exit_code, 0) << tagged.err;
  auto read = [](const fs::path& file) {
    const ProcessRun run =
        RunProcess({RIDERIDU_EXIFTOOL, "-j", "-n", "-GPSLatitude",
                    "-GPSLongitude", "-GPSAltitude", file.string()});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    return nlohmann::json::parse(run.out)[0];
  };
  const nlohmann::json theirs = read(copy);
  const nlohmann::json ours = read(photos_ / "a.jpg.xmp");
  ASSERT_TRUE(ours.contains("GPSLatitude")) << ours.dump();
  const double metres_per_degree = 111'195;
  EXPECT_NEAR(ours["GPSLatitude"].get<double>(),
              theirs["GPSLatitude"].get<double>(), 1 / metres_per_degree);
  EXPECT_NEAR(ours["GPSLongitude"].get<double>(),
              theirs["GPSLongitude"].get<double>(), 1 / metres_per_degree);
  EXPECT_NEAR(ours["GPSAltitude"].get<double>(),
              theirs["GPSAltitude"].get<double>(), 1);
}

TEST_F(GeotagCliTest, CorrectsTheCameraClock) {
  // A camera 90 s fast: its 12:05:30 is 10:04:00 UTC, a track point.
  WriteFile(photos_ / "fast.jpg",
            testing::BuildJpeg(TimedPhoto("2024:06:15 12:05:30", "+02:00")));
  auto rows = JsonReport(Geotag(
      {"--json", "--offset", "+00:01:30", (photos_ / "fast.jpg").string()}));
  EXPECT_EQ(rows["fast.jpg"]["status"], "exact");
  EXPECT_EQ(rows["fast.jpg"]["utc"], "2024-06-15T10:04:00Z");
  // Two photos of a GPS clock: 10 s fast at 11:50, 20 s fast at 12:10, so
  // 17.5 s fast at 12:05:00: 12:04:42.5, 70.83 % from 10:04 to 10:05.
  WriteFile(photos_ / "s1.jpg",
            testing::BuildJpeg(TimedPhoto("2024:06:15 11:50:00", "+02:00")));
  WriteFile(photos_ / "s2.jpg",
            testing::BuildJpeg(TimedPhoto("2024:06:15 12:10:00", "+02:00")));
  WriteFile(photos_ / "drift.jpg",
            testing::BuildJpeg(TimedPhoto("2024:06:15 12:05:00", "+02:00")));
  rows = JsonReport(
      Geotag({"--json", "--sync", (photos_ / "s1.jpg").string() + "=11:49:50",
              "--sync", (photos_ / "s2.jpg").string() + "=2024-06-15T10:09:40Z",
              (photos_ / "drift.jpg").string()}));
  EXPECT_EQ(rows["drift.jpg"]["utc"], "2024-06-15T10:04:42.500Z");
  EXPECT_NEAR(rows["drift.jpg"]["latitude"].get<double>(), 48.1047083, 1e-7);
}

TEST_F(GeotagCliTest, NamesTheZoneMistake) {
  // A camera left on winter time (UTC+01:00) all summer, read in
  // Europe/Berlin (summer time): an hour early, so before the track.
  TempFolder winter;
  for (int m = 1; m <= 5; ++m) {
    const std::string time = "2024:06:15 11:0" + std::to_string(m) + ":00";
    WriteFile(winter.path() / ("w" + std::to_string(m) + ".jpg"),
              testing::BuildJpeg(TimedPhoto(time.c_str())));
  }
  ProcessRun run = Geotag({"--zone", "Europe/Berlin", winter.path().string()});
  EXPECT_NE(run.out.find("With the camera at UTC+01:00, 5 of 5 would be "
                         "placed: try --zone +01:00 (a one-hour slip"),
            std::string::npos)
      << run.out;
  run = Geotag({"--zone", "+01:00", winter.path().string()});
  EXPECT_NE(run.out.find("5 exact"), std::string::npos) << run.out;
  // No zone given on a UTC system: two hours off for a camera at +02:00.
  run = Geotag({(photos_ / "e.jpg").string(), winter.path().string()});
  EXPECT_NE(run.out.find("No zone in the photographs and none given (used "
                         "UTC). With the camera at UTC+01:00"),
            std::string::npos)
      << run.out;
}

TEST_F(GeotagCliTest, RefusesASharedBaseNameSidecar) {
  const ProcessRun run =
      Geotag({"--write", "--sidecar-name", "base", photos_.string()});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.out.find("IMG_1.xmp is also the sidecar of IMG_1."),
            std::string::npos)
      << run.out;
  EXPECT_EQ(ReadFile(photos_ / "IMG_1.xmp"), kForeignSidecar);
  EXPECT_TRUE(fs::exists(photos_ / "a.xmp"));
}

TEST_F(GeotagCliTest, KillLeavesWholeSidecarsAndNoTemporaryFiles) {
  TempFolder many;
  const std::string photo =
      testing::BuildJpeg(TimedPhoto("2024:06:15 12:05:00", "+02:00"));
  for (int i = 0; i < 400; ++i) {
    const std::string name = "p" + std::to_string(1000 + i);
    WriteFile(many.path() / (name + ".jpg"), photo);
    if (i % 2 == 0) WriteFile(many.path() / (name + ".xmp"), kForeignSidecar);
  }
  const auto before = Snapshot(many.path());
  int cut_short = 0;  // runs killed after some sidecars were written
  for (int delay_ms : {30, 120, 400}) {
    testing::ProcessOptions options;
    options.while_running = [delay_ms](pid_t pid) {
      std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
      ::kill(pid, SIGKILL);
    };
    const ProcessRun run =
        RunProcess(Cli({"geotag", "--track", track_.string(), "--write", "-q",
                        many.path().string()}),
                   options);
    for (const auto& entry : fs::recursive_directory_iterator(many.path())) {
      const std::string name = entry.path().filename().string();
      EXPECT_FALSE(IsTempFileName(name)) << name;
      if (!name.ends_with(".xmp")) continue;
      const std::string text = ReadFile(entry.path());
      const XmpFinds finds = ParseXmp(text);
      EXPECT_TRUE(text == kForeignSidecar ||
                  (finds.parsed && finds.latitude_microdegrees == 48105000))
          << name << ":\n"
          << text;
    }
    // Whatever the kill left, the journal undoes it.
    if (fs::exists(many.path() / ".rideridu-geotag")) {
      if (run.signal == SIGKILL) ++cut_short;
      for (const auto& journal :
           fs::directory_iterator(many.path() / ".rideridu-geotag")) {
        const ProcessRun undo =
            RunProcess(Cli({"geotag", "--undo", journal.path().string()}));
        EXPECT_EQ(undo.exit_code, 0) << undo.err;
      }
    }
    EXPECT_EQ(Snapshot(many.path()), before) << delay_ms;
  }
  EXPECT_GT(cut_short, 0) << "no run was killed while writing";
}

}  // namespace
}  // namespace rideridu

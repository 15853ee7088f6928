// The track readers: every format gives the same points, and what cannot be
// used is named with its place in the file.
#include "geotag/track_reader.h"
#include "geotag/track_input.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/geotag/track_files.h"
#include "tests/support/exif_builder.h"

namespace rideridu {
namespace {

using testing::TempFolder;
using testing::WriteFile;

// Writes tracks to temporary files, reads them back through ReadTracks and compares the points,
// problems and counters with what went in. The parameterised test sends ThreePoints through each
// FormatCase, so a further format needs a further case there and no new test. The other tests take
// broken, overlapping, cut or entity-laden input and check what is kept and what is named.
// ParseDegreesE7 and ParseMetresCm are tested directly, without a file.
constexpr int64_t kStart = 1718445600000;  // 2024-06-15T10:00:00Z

// Units are milliseconds, 1e-7 degree and centimetres: 481000000 is 48.1 degrees and 50000 is 500
// m. The points stay whole minutes apart because the iOS export counts minutes after its start.
std::vector<TrackPoint> ThreePoints() {
  return {{kStart, 481000000, 115000000, 50000},
          {kStart + 60000, 481005000, 115005000, 50100},
          {kStart + 120000, 481010000, 115010000, 50200}};
}

struct FormatCase {
  // Becomes the suffix of the test's name, so it must be unique and hold just letters, digits and
  // underscores.
  const char* name;
  std::function<std::string(const std::vector<TrackPoint>&)> write;
  // The name ReadTracks reports; the four JSON cases share one.
  const char* format;
  // False where the format carries no altitude; the reader must then leave it unset, not zero.
  bool altitude;
  int tolerance_e7;  // the format's own rounding of positions
};

class TrackFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(TrackFormatTest, ReadsTheSamePointsWhateverTheFileName) {
  const FormatCase& c = GetParam();
  TempFolder folder;
  // A misleading name: the reader goes by content.
  const auto path = folder.path() / "track.txt";
  WriteFile(path, c.write(ThreePoints()));
  const Track track = ReadTracks({path});
  ASSERT_EQ(track.files.size(), 1u);
  EXPECT_EQ(track.files[0].format, c.format);
  // The message after << is evaluated only on failure, so problems[0] is not touched while the
  // list is empty.
  EXPECT_TRUE(track.problems.empty())
      << track.problems[0].where << ": " << track.problems[0].reason;
  // ASSERT, because the loop below indexes three points.
  ASSERT_EQ(track.points.size(), 3u);
  const std::vector<TrackPoint> written = ThreePoints();
  for (size_t i = 0; i < 3; ++i) {
    const TrackPoint& want = written[i];
    const TrackPoint& got = track.points[i];
    EXPECT_EQ(got.time_ms, want.time_ms) << i;
    // FIT counts positions in semicircles of 180/2^31 degree, about 0.84 of an e7 unit, so its
    // round trip may be one unit off.
    EXPECT_NEAR(got.latitude_e7, want.latitude_e7, c.tolerance_e7) << i;
    EXPECT_NEAR(got.longitude_e7, want.longitude_e7, c.tolerance_e7) << i;
    if (c.altitude) {
      EXPECT_EQ(got.altitude_cm, want.altitude_cm) << i;
    } else {
      EXPECT_FALSE(got.HasAltitude()) << i;
    }
  }
}

// RecordsJson is wrapped in lambdas because its default argument is lost through std::function,
// which calls with the points alone.
INSTANTIATE_TEST_SUITE_P(
    EveryFormat, TrackFormatTest,
    ::testing::Values(
        FormatCase{"gpx", testing::GpxTrack, "GPX", true, 0},
        FormatCase{"kml", testing::KmlTrack, "KML", true, 0},
        FormatCase{"nmea", testing::NmeaTrack, "NMEA", true, 2},
        FormatCase{"records", [](auto& p) { return testing::RecordsJson(p); },
                   "location history", true, 0},
        FormatCase{"records_ms",
                   [](auto& p) { return testing::RecordsJson(p, true); },
                   "location history", true, 0},
        FormatCase{"timeline", testing::TimelineJson, "location history", false,
                   0},
        FormatCase{"ios_timeline", testing::IosTimelineJson, "location history",
                   false, 0},
        FormatCase{"fit", testing::FitTrack, "FIT", true, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TrackReaderTest, NamesUnusablePointsByLineOrByte) {
  TempFolder folder;
  const auto gpx = folder.path() / "a.gpx";
  WriteFile(gpx,
            "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\"><trk><trkseg>\n"
            "<trkpt lat=\"48.1\" lon=\"11.5\"><time>2024-06-15T10:00:00Z"
            "</time></trkpt>\n"
            "<trkpt lat=\"48.2\" lon=\"11.6\"></trkpt>\n"
            "<trkpt lat=\"95\" lon=\"11.6\"><time>2024-06-15T10:01:00Z</time>"
            "</trkpt>\n"
            "<trkpt lat=\"x\" lon=\"11.6\"><time>2024-06-15T10:02:00Z</time>"
            "</trkpt>\n</trkseg></trk></gpx>\n");
  const auto nmea = folder.path() / "b.nmea";
  std::string sentences = testing::NmeaTrack(ThreePoints());
  // Flips a bit of the last character that the first checksum covers. The point itself survives,
  // as the count of 3 for this file shows.
  sentences[sentences.find("*") - 1] ^= 1;  // breaks the first checksum
  WriteFile(nmea, sentences);
  const auto json = folder.path() / "c.json";
  // The location's opening brace is at byte 15, counted from zero, and that is the place the
  // problem names.
  WriteFile(json, "{\"locations\": [{\"latitudeE7\": 1, \"longitudeE7\": 2}]}");
  const auto other = folder.path() / "d.gpx";
  WriteFile(other, "PK\x03\x04 a zip file");
  const auto missing = folder.path() / "missing.gpx";
  const auto geojson = folder.path() / "e.json";
  WriteFile(geojson, "{\"type\": \"FeatureCollection\", \"features\": []}");

  // Problems are expected in argument order. Those that concern a whole file have an empty place,
  // hence the "d.gpx :" form.
  const Track track = ReadTracks({gpx, nmea, json, other, missing, geojson});
  std::vector<std::string> named;
  for (const TrackProblem& p : track.problems) {
    named.push_back(std::filesystem::path(p.file).filename().string() + " " +
                    p.where + ": " + p.reason);
  }
  EXPECT_EQ(
      named,
      (std::vector<std::string>{
          "a.gpx line 3: no time", "a.gpx line 4: latitude out of range",
          "a.gpx line 5: no latitude", "b.nmea line 1: checksum does not match",
          "c.json byte 15: location without a time",
          "d.gpx : not a track this program reads (GPX, KML, "
          "NMEA, Google location history or FIT)",
          "missing.gpx : File not found",
          "e.json : JSON without \"locations\", \"semanticSegments\" or "
          "\"rawSignals\": not a location history"}));
  // The good points of every file are still read.
  EXPECT_EQ(track.files[0].points, 1u);
  EXPECT_EQ(track.files[1].points, 3u);
}

// Each text is read as degrees and, where it is a number, as metres: 47.9999993 gives 479999993
// and, rounded from 4799.99993, 4800 cm.
TEST(TrackReaderTest, ReadsNumbersExactlyInEveryForm) {
  const struct {
    const char* text;
    bool ok;
    int32_t e7;  // degrees
    int32_t cm;  // the same text as metres
  } cases[] = {
      {"47.9999993", true, 479999993, 4800},
      {" -0.00000005 ", true, -1, -0},   // half a unit: away from zero
      {"+.5", true, 5000000, 50},
      {"12", true, 120000000, 1200},
      {"1.23456789e1", true, 123456789, 1235},  // an exponent: the slow way
      {"-179.99999994", true, -1799999999, -18000},
      {"201", false, 0, 20100},  // beyond any degree
      {"", false, 0, 0}, {".", false, 0, 0}, {"1.2.3", false, 0, 0},
      {"0x10", false, 0, 0}, {"nan", false, 0, 0},
  };
  for (const auto& c : cases) {
    int32_t e7 = 0, cm = 0;
    // 201 is refused for its range, not for overflow: 2010000000 would still fit in int32_t.
    EXPECT_EQ(ParseDegreesE7(c.text, e7), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(e7, c.e7) << c.text;
    }
    // Compared as string_view, since == on two char pointers would compare addresses.
    if (c.ok || std::string_view(c.text) == "201") {
      ASSERT_TRUE(ParseMetresCm(c.text, cm)) << c.text;
      EXPECT_EQ(cm, c.cm) << c.text;
    }
  }
}

TEST(TrackReaderTest, MergesFilesInTimeOrderAndDropsRepeats) {
  TempFolder folder;
  std::vector<TrackPoint> points = ThreePoints();
  const auto late = folder.path() / "late.gpx";
  const auto early = folder.path() / "early.kml";
  WriteFile(late, testing::GpxTrack({points[1], points[2]}));
  // Same time as points[1] but 0.0001 degree, about 11 m, further north: a conflict, whereas the
  // exact repeat in the other file is a duplicate.
  TrackPoint elsewhere = points[1];
  elsewhere.latitude_e7 += 1000;
  WriteFile(early, testing::KmlTrack({points[0], points[1], elsewhere}));
  // The later file is passed first, so the order of the result has to come from the times.
  const Track track = ReadTracks({late, early});
  ASSERT_EQ(track.points.size(), 3u);
  EXPECT_EQ(track.points[0], points[0]);
  EXPECT_EQ(track.points[1], points[1]);
  EXPECT_EQ(track.points[2], points[2]);
  EXPECT_EQ(track.duplicates, 1u);
  EXPECT_EQ(track.conflicts, 1u);
}

TEST(TrackReaderTest, ToleratesCutAndHostileFiles) {
  TempFolder folder;
  const std::string fit = testing::FitTrack(ThreePoints());
  const std::string history = testing::RecordsJson(ThreePoints());
  const std::string gpx = testing::GpxTrack(ThreePoints());
  for (const std::string& whole : {fit, history, gpx}) {
    // Cuts near the start, in the middle and just before the end. How many points survive is left
    // open, but a cut must be reported.
    for (size_t cut : {size_t{13}, whole.size() / 2, whole.size() - 3}) {
      const auto path = folder.path() / "cut";
      WriteFile(path, whole.substr(0, cut));
      const Track track = ReadTracks({path});
      EXPECT_LE(track.points.size(), 3u);
      EXPECT_FALSE(track.problems.empty()) << cut;
    }
  }
  // An entity that would expand to gigabytes is refused, not expanded.
  const auto bomb = folder.path() / "bomb.gpx";
  std::string text =
      "<?xml version=\"1.0\"?><!DOCTYPE gpx [<!ENTITY a \"aaaaaaaaaa\">";
  // Ten levels, b to k, each repeat the level before ten times: from ten letters, k would grow to
  // 10^11 characters.
  for (char e = 'b'; e <= 'k'; ++e) {
    text += std::string("<!ENTITY ") + e + " \"";
    for (int i = 0; i < 10; ++i) text += std::string("&") + char(e - 1) + ";";
    text += "\">";
  }
  text +=
      "]><gpx><trk><trkseg><trkpt lat=\"1\" lon=\"1\"><time>&k;</time>"
      "</trkpt></trkseg></trk></gpx>";
  WriteFile(bomb, text);
  const Track track = ReadTracks({bomb});
  // The point's only time is the entity, so refusing to expand it leaves no point.
  EXPECT_TRUE(track.points.empty());
  EXPECT_FALSE(track.problems.empty());
}

}  // namespace
}  // namespace rideridu

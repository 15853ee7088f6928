// Maps made to be shared: random zones, grids and photo sets, and every
// output's bytes checked for a coordinate in a zone, a position finer than the
// grid, a line across a zone, and a file name left in.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "output/privacy.h"
#include "tests/cli/run_process.h"
#include "tests/support/exif_builder.h"

namespace rideridu {
namespace {

namespace fs = std::filesystem;
using testing::Cli;
using testing::ProcessRun;
using testing::ReadFile;
using testing::RunProcess;
using testing::TempFolder;
using testing::WriteFile;

// Runs the command-line program over random geotagged photos and a track with privacy options on,
// then reads its files back and checks the points in them. One parser for each output format turns
// the text into the same shape, a vector of Lines, so a single loop can check all four. A marker
// becomes a Line of one point, and only neighbours within a Line count as joined. The second test
// calls the grid and footer functions directly; the first relies on what it shows, that coarsening
// a cell's centre again leaves it in place.
struct Point {
  double latitude, longitude;
};
// The points of one drawn line, or one marker.
using Line = std::vector<Point>;

// Every line of coordinates in the data outputs and the Open map's data.
std::vector<Line> GpxLines(const std::string& gpx) {
  std::vector<Line> lines;
  // Group 1 tells a waypoint from a track point; groups 2 and 3 are the degrees. The pattern wants
  // lat right before lon, so it has to follow any change in how these tags are written, or points
  // go unchecked.
  static const std::regex point(R"re(<(wpt|trkpt) lat="([-0-9.]+)" lon="([-0-9.]+)")re");
  size_t segment = std::string::npos;
  for (auto it = std::sregex_iterator(gpx.begin(), gpx.end(), point);
       it != std::sregex_iterator(); ++it) {
    const size_t at = static_cast<size_t>(it->position());
    // The nearest trkseg tag before a point opens the segment it belongs to, and that tag's offset
    // serves as the segment's identity. A new offset starts a new Line, so the gap between two
    // segments isn't taken for a drawn line.
    const size_t opened = gpx.rfind("<trkseg>", at);
    if ((*it)[1] == "wpt" || opened != segment) lines.emplace_back();
    if ((*it)[1] == "trkpt") segment = opened;
    lines.back().push_back({std::stod((*it)[2]), std::stod((*it)[3])});
  }
  return lines;
}

std::vector<Line> KmlLines(const std::string& kml) {
  std::vector<Line> lines;
  static const std::regex block(R"re(<coordinates>([^<]*)</coordinates>)re");
  for (auto it = std::sregex_iterator(kml.begin(), kml.end(), block);
       it != std::sregex_iterator(); ++it) {
    Line line;
    std::istringstream tuples((*it)[1]);
    std::string tuple;
    while (tuples >> tuple) {
      // KML puts longitude first. In "11.5,48.1,520" the comma is at 4, so the longitude is
      // "11.5", and stod reads the latitude from "48.1,520", stopping at the second comma.
      const size_t comma = tuple.find(',');
      line.push_back({std::stod(tuple.substr(comma + 1)),
                      std::stod(tuple.substr(0, comma))});
    }
    lines.push_back(line);
  }
  return lines;
}

std::vector<Line> GeoJsonLines(const std::string& text) {
  std::vector<Line> lines;
  const nlohmann::json document = nlohmann::json::parse(text);
  for (const auto& feature : document["features"]) {
    const auto& geometry = feature["geometry"];
    if (geometry["type"] == "Point") {
      lines.push_back({{geometry["coordinates"][1].get<double>(),
                        geometry["coordinates"][0].get<double>()}});
      continue;
    }
    // Whatever isn't a Point is read as a list of lines, each a list of positions, as in a
    // MultiLineString. Each inner list gets its own Line, so the ends of separate lines aren't
    // joined.
    for (const auto& coordinates : geometry["coordinates"]) {
      Line line;
      for (const auto& c : coordinates) {
        line.push_back({c[1].get<double>(), c[0].get<double>()});
      }
      lines.push_back(line);
    }
  }
  return lines;
}

std::vector<Line> OpenMapLines(const std::string& page) {
  std::vector<Line> lines;
  const std::string open = "id=\"photos\">";
  const size_t begin = page.find(open) + open.size();
  const auto photos =
      nlohmann::json::parse(page.substr(begin, page.find("</script>", begin) - begin));
  // Photo i takes element i of two parallel arrays, held as degrees times 1e6: 48137100 is
  // 48.1371.
  for (size_t i = 0; i < photos["lat"].size(); ++i) {
    lines.push_back({{photos["lat"][i].get<double>() / 1e6,
                      photos["lng"][i].get<double>() / 1e6}});
  }
  const size_t track = page.find("var TRACK=");
  if (track != std::string::npos) {
    // Ten is the length of "var TRACK=". The data are nested arrays of numbers, which contain no
    // semicolon, so the first one ends them.
    const size_t from = track + 10;
    for (const auto& line : nlohmann::json::parse(
             page.substr(from, page.find(';', from) - from))) {
      Line points;
      // Latitude and longitude alternate in one flat array, here as degrees times 1e7, not 1e6 as
      // for the photos. The bound on j + 1 keeps an odd last number from being read as half a
      // pair.
      for (size_t j = 0; j + 1 < line.size(); j += 2) {
        points.push_back({line[j].get<double>() / 1e7, line[j + 1].get<double>() / 1e7});
      }
      lines.push_back(points);
    }
  }
  return lines;
}

TEST(PrivacyTest, NoOutputHoldsAZoneAFinePositionOrAName) {
  // The fixed seed repeats the same rounds on each run, so a failure can be reproduced, though
  // another standard library may draw other doubles from it.
  std::mt19937 random(20261218);
  auto uniform = [&](double from, double to) {
    return std::uniform_real_distribution<double>(from, to)(random);
  };
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    TempFolder folder;
    const fs::path photos = folder.path() / "photos";
    fs::create_directory(photos);
    // Photos and a track around one town, some of them at "home".
    const double lat0 = uniform(-60, 60), lng0 = uniform(-170, 170);
    PrivacyOptions privacy;
    privacy.zones.push_back({lat0 + uniform(-0.01, 0.01),
                             lng0 + uniform(-0.01, 0.01), uniform(200, 3000)});
    // The round number mixes the cases: odd rounds get a second zone, and rounds 0, 3 and 6 have
    // no grid. Rounds 0 to 3 already cover one and two zones, each with and without a grid.
    if (round % 2) {
      privacy.zones.push_back({lat0 + uniform(-0.05, 0.05),
                               lng0 + uniform(-0.05, 0.05), uniform(100, 1000)});
    }
    privacy.coarsen_km = round % 3 == 0 ? 0 : uniform(0.5, 20);
    const int count = 12 + round * 3;
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
      testing::Photo photo;
      photo.ifd0 = {testing::Ascii(0x0110, "Secret Camera")};
      photo.gps = testing::GpsPositionEntries(lat0 + uniform(-0.05, 0.05),
                                              lng0 + uniform(-0.05, 0.05), 100);
      // Kept without the extension, so the search below also finds a name whose extension was
      // dropped or changed.
      names.push_back("holiday_" + std::to_string(1000 + i * 7));
      WriteFile(photos / (names.back() + ".jpg"), testing::BuildJpeg(photo));
    }
    std::string gpx = "<?xml version=\"1.0\"?><gpx version=\"1.1\"><trk><trkseg>";
    for (int i = 0; i < 400; ++i) {
      // t runs from 0 to 0.9975, which takes the latitude from 0.06 degrees below the town to
      // almost 0.06 above it. One step is 0.0003 degrees, about 33 m, small against zone radii of
      // 100 m and more.
      const double t = i / 400.0;
      gpx += "<trkpt lat=\"" + std::to_string(lat0 - 0.06 + 0.12 * t) +
             "\" lon=\"" + std::to_string(lng0 + 0.03 * std::sin(t * 9)) +
             "\"><time>2024-05-06T08:" + (i / 60 < 10 ? "0" : "") +
             std::to_string(i / 60) + ":" + (i % 60 < 10 ? "0" : "") +
             std::to_string(i % 60) + "Z</time></trkpt>";
    }
    WriteFile(folder.path() / "trip.gpx", gpx + "</trkseg></trk></gpx>");

    std::vector<std::string> options = {"-q", "--path", "--no-names",
                                        "--no-camera", "--no-times",
                                        "--track", (folder.path() / "trip.gpx").string()};
    for (const PrivacyZone& zone : privacy.zones) {
      options.push_back("--hide-zone");
      options.push_back(std::to_string(zone.latitude) + "," +
                        std::to_string(zone.longitude) + "," +
                        std::to_string(zone.radius_m));
    }
    // The zones as given, to the digits the command line saw.
    for (PrivacyZone& zone : privacy.zones) {
      // This matters at a zone's edge: against the unrounded zone, a point the program was right
      // to keep could count as inside.
      zone.latitude = std::stod(std::to_string(zone.latitude));
      zone.longitude = std::stod(std::to_string(zone.longitude));
      zone.radius_m = std::stod(std::to_string(zone.radius_m));
    }
    if (privacy.coarsen_km > 0) {
      options.push_back("--coarsen");
      options.push_back(std::to_string(privacy.coarsen_km));
      privacy.coarsen_km = std::stod(std::to_string(privacy.coarsen_km));
    }
    const struct {
      const char* command;
      const char* file;
      std::vector<Line> (*lines)(const std::string&);
    } outputs[] = {{"gpx", "out.gpx", GpxLines},
                   {"kml", "out.kml", KmlLines},
                   {"geojson", "out.geojson", GeoJsonLines},
                   {"openmap", "out.htm", OpenMapLines}};
    for (const auto& output : outputs) {
      SCOPED_TRACE(output.command);
      std::vector<std::string> arguments = {output.command};
      for (const std::string& o : options) {
        // A std::string makes the comparisons below compare text; output.command is a plain
        // pointer.
        const std::string command = output.command;
        if (o != "--path" || command == "kml" || command == "openmap") {
          arguments.push_back(o);
        }
      }
      arguments.insert(arguments.end(),
                       {"-o", (folder.path() / output.file).string(),
                        photos.string()});
      const ProcessRun run = RunProcess(Cli(arguments));
      // A run ended by a signal or the deadline leaves exit_code at -1, so it stops the test here
      // too.
      ASSERT_TRUE(run.exit_code == 0 || run.exit_code == 1) << run.err;
      if (!fs::exists(folder.path() / output.file)) continue;  // all hidden
      const std::string text = ReadFile(folder.path() / output.file);
      for (const std::string& name : names) {
        EXPECT_EQ(text.find(name), std::string::npos) << name;
      }
      EXPECT_EQ(text.find("Secret Camera"), std::string::npos) << "camera kept";
      for (const Line& line : output.lines(text)) {
        for (size_t i = 0; i < line.size(); ++i) {
          const Point& p = line[i];
          EXPECT_FALSE(InPrivacyZone(privacy.zones, p.latitude, p.longitude))
              << p.latitude << "," << p.longitude;
          if (privacy.coarsen_km > 0) {
            // CoarsenDegrees changes its arguments in place, so it works on copies. A point
            // already at a cell's centre stays there, while a finer one would jump towards the
            // centre; 2e-6 degrees leaves room for rounding in the written file.
            double lat = p.latitude, lng = p.longitude;
            CoarsenDegrees(privacy.coarsen_km, lat, lng);
            EXPECT_NEAR(lat, p.latitude, 2e-6) << "finer than the grid";
            EXPECT_NEAR(lng, p.longitude, 2e-6) << "finer than the grid";
          }
          // Both ends of a segment can lie outside a zone while the line between them passes
          // through it, which the point check alone would miss.
          if (i > 0) {
            EXPECT_FALSE(CrossesPrivacyZone(privacy.zones, line[i - 1].latitude,
                                            line[i - 1].longitude, p.latitude,
                                            p.longitude))
                << "a line across a zone";
          }
        }
      }
    }
  }
}

TEST(PrivacyTest, TheGridAndTheFooter) {
  // Cells are whole: a centre stays where it is, and two points of one cell
  // meet at its centre.
  double lat = 48.1371, lng = 11.5754;
  CoarsenDegrees(5, lat, lng);
  // Exact equality is wanted here: if a second pass drifted, coarse positions would look finer
  // than the grid in the test above.
  double again_lat = lat, again_lng = lng;
  CoarsenDegrees(5, again_lat, again_lng);
  EXPECT_EQ(again_lat, lat);
  EXPECT_EQ(again_lng, lng);
  double near_lat = 48.1372, near_lng = 11.5755;
  CoarsenDegrees(5, near_lat, near_lng);
  EXPECT_EQ(near_lat, lat);
  EXPECT_EQ(near_lng, lng);
  // A degree of latitude is about 111.2 km, so 5 / 111.2 is roughly 0.045 degrees, the height of
  // one cell. The centre has to be nearer than that.
  EXPECT_LT(std::fabs(lat - 48.1371), 5 / 111.2);

  PrivacyOptions options;
  options.coarsen_km = 5;
  options.zones.push_back({48.1, 11.5, 300});
  options.no_names = true;
  // The footer takes the hidden count as given and joins its parts with semicolons; with default
  // options and a count of 0 it is empty.
  EXPECT_EQ(PrivacyFooter(options, 12),
            "Positions coarsened to 5 km; 12 photos hidden by privacy zones; "
            "names left out");
  EXPECT_EQ(PrivacyFooter({}, 0), "");
}

}  // namespace
}  // namespace rideridu

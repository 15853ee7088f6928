// The Google and Bing pages line for line against golden pages, for every
// style, with the path on and off and several marker types.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "exif/errors.h"
#include "output/bing_page.h"
#include "output/google_page.h"

namespace rideridu {
namespace {

struct GoldenCase {
  int style;
  int marker_type;
  bool show_path;
};

std::string ReadGolden(const std::string& name) {
  std::ifstream in(std::string(RIDERIDU_GOLDEN_DIR) + "/" + name,
                   std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_TRUE(in.good() || in.eof()) << name;
  return text.str();
}

std::string GoldenName(const char* provider, const GoldenCase& c) {
  return std::string(provider) + "_style" + std::to_string(c.style) +
         "_marker" + std::to_string(c.marker_type) + "_path" +
         (c.show_path ? "on" : "off") + ".htm";
}

// Two markers: a plain one, and one whose texts need every kind of escape and
// which has no altitude and no time.
std::vector<std::pair<std::string, PhotoPosition>> GoldenMarkers() {
  PhotoPosition first;
  first.time = "14:05";
  first.camera = "Canon EOS 5D";
  first.latitude_microdegrees = 51501235;
  first.longitude_microdegrees = -123457;
  first.altitude_centimetres = 3550;
  PhotoPosition second;
  second.camera = "Nikon \"D3\"\\";
  second.latitude_microdegrees = -33856783;
  second.longitude_microdegrees = 151215297;
  return {{"IMG_0001", first}, {"Caf\xc3\xa9 <1> & 'x'", second}};
}

MapPageOptions Options(const GoldenCase& c) {
  MapPageOptions options;
  options.style = c.style;
  options.marker_type = c.marker_type;
  options.show_path = c.show_path;
  options.key = "k &\"";
  options.pins_url_prefix = "file:///opt/rideridu/pins/";
  return options;
}

// Compares line by line first, so a failure names the line that differs.
void ExpectSamePage(const std::string& page, const std::string& golden,
                    const std::string& name) {
  std::istringstream a(page), b(golden);
  std::string line_a, line_b;
  for (int n = 1; std::getline(b, line_b); ++n) {
    ASSERT_TRUE(std::getline(a, line_a))
        << name << ": page ends before line " << n;
    ASSERT_EQ(line_a, line_b) << name << ": line " << n;
  }
  EXPECT_EQ(page, golden) << name;
}

TEST(GooglePageTest, MatchesTheGoldenPages) {
  const GoldenCase cases[] = {{0, 0, false},  {0, 0, true}, {1, 9, true},
                              {2, 11, false}, {3, 4, true}, {4, 7, false}};
  for (const GoldenCase& c : cases) {
    const MapPageOptions options = Options(c);
    std::string page = GooglePageHead(options);
    int index = 0;
    for (const auto& [name, position] : GoldenMarkers()) {
      page += GoogleMarkerLine(index++, name, position);
    }
    page += GooglePageTail(options);
    const std::string golden_name = GoldenName("google", c);
    ExpectSamePage(page, ReadGolden(golden_name), golden_name);
  }
}

TEST(BingPageTest, MatchesTheGoldenPages) {
  const GoldenCase cases[] = {
      {0, 0, false}, {0, 0, true}, {1, 5, true}, {2, 10, true}, {3, 1, false}};
  for (const GoldenCase& c : cases) {
    const MapPageOptions options = Options(c);
    std::string page = BingPageHead(options);
    int index = 0;
    for (const auto& [name, position] : GoldenMarkers()) {
      page += BingMarkerLine(index++, name, position);
    }
    page += BingPageTail(options);
    const std::string golden_name = GoldenName("bing", c);
    ExpectSamePage(page, ReadGolden(golden_name), golden_name);
  }
}

TEST(MapPageTest, OutOfRangeSelectionsWriteStyleZeroAndTheRedDot) {
  MapPageOptions wild = Options({7, 12, false});
  MapPageOptions zero = Options({0, 0, false});
  EXPECT_EQ(GooglePageHead(wild), GooglePageHead(zero));
  EXPECT_EQ(GooglePageTail(wild), GooglePageTail(zero));
  EXPECT_EQ(GoogleMapFileName(7), "GoogleSatelliteMap.htm");
  wild.style = -1;
  EXPECT_EQ(BingPageHead(wild), BingPageHead(zero));
  EXPECT_EQ(BingPageTail(wild), BingPageTail(zero));
  EXPECT_EQ(BingMapFileName(4), "BingSatelliteMap.htm");
}

TEST(MapPageTest, FileNamesByStyle) {
  EXPECT_EQ(GoogleMapFileName(0), "GoogleSatelliteMap.htm");
  EXPECT_EQ(GoogleMapFileName(1), "GoogleHighContrastMap.htm");
  EXPECT_EQ(GoogleMapFileName(2), "GoogleRetroStyleMap.htm");
  EXPECT_EQ(GoogleMapFileName(3), "Road Map (labelled).htm");
  EXPECT_EQ(GoogleMapFileName(4), "RoadMap (no labels).htm");
  EXPECT_EQ(BingMapFileName(0), "BingSatelliteMap.htm");
  EXPECT_EQ(BingMapFileName(1), "BingDefaultRoadMap.htm");
  EXPECT_EQ(BingMapFileName(2), "BingCustomRoadMap.htm");
  EXPECT_EQ(BingMapFileName(3), "OSMap.htm");
}

TEST(BingCoordinateTest, WritesFiveDecimalsWithoutALeadingZero) {
  const std::pair<std::string, std::string> cases[] = {
      {"51.5012345", "51.50123"}, {"-0.1234567", "-.12346"},
      {"0.5", ".50000"},          {"51.123456", "51.12346"},
      {"-0.000001", ".00000"},    {"179.999995", "180.00000"},
  };
  for (const auto& [text, formatted] : cases) {
    EXPECT_EQ(BingCoordinate(text), formatted) << text;
  }
}

TEST(MapPageTest, PositionNumbersAreWrittenBareIntoTheScript) {
  PhotoPosition position;
  position.latitude_microdegrees = -1;
  position.longitude_microdegrees = 2500000;
  EXPECT_NE(GoogleMarkerLine(0, "x", position)
                .find("t.lat=-0.000001;t.lng=2.500000;t.alt=\"---\";"),
            std::string::npos);
  position.altitude_centimetres = -1225;
  EXPECT_NE(GoogleMarkerLine(0, "x", position).find(";t.alt=-12.25;"),
            std::string::npos);
}

}  // namespace
}  // namespace rideridu

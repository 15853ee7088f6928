// The Google and Bing pages line for line against golden pages, for every
// style, with the path on and off and several marker types.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "output/bing_page.h"
#include "output/google_page.h"

namespace rideridu {
namespace {

// Renders whole Google and Bing pages from two fixed markers and compares them with stored pages.
// One case drives both the options and the name of the golden file, so the two cannot drift apart.
// The page is joined from head, records and tail, then compared by line and as a whole. The
// remaining tests check out-of-range selections, file names and the way numbers are written.
struct GoldenCase {
  int style;
  int marker_type;
  bool show_path;
};

// Binary mode keeps carriage returns, so line endings are compared too. A file that cannot be
// opened fails the check by name, but the test goes on with an empty text.
std::string ReadGolden(const std::string& name) {
  std::ifstream in(std::string(RIDERIDU_GOLDEN_DIR) + "/" + name,
                   std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_TRUE(in.good() || in.eof()) << name;
  return text.str();
}

// The case {1, 9, true} for "google" gives "google_style1_marker9_pathon.htm".
std::string GoldenName(const char* provider, const GoldenCase& c) {
  return std::string(provider) + "_style" + std::to_string(c.style) +
         "_marker" + std::to_string(c.marker_type) + "_path" +
         (c.show_path ? "on" : "off") + ".htm";
}

// Two markers: a plain one, and one whose texts need every kind of escape and
// which has no altitude and no time.
std::vector<MarkerRecord> GoldenMarkers() {
  MarkerRecord first;
  first.time = "14:05";
  first.camera = "Canon EOS 5D";
  first.name = "IMG_0001";
  // The last digit matters on the Bing page, where five decimals turn 51.501235 into 51.50124.
  first.latitude_microdegrees = 51501235;
  first.longitude_microdegrees = -123457;
  first.altitude_centimetres = 3550;
  MarkerRecord second;
  // No sweep numbers these records, so the second index is set by hand.
  second.index = 1;
  second.camera = "Nikon \"D3\"\\";
  second.name = "Caf\xc3\xa9 <1> & 'x'";
  second.latitude_microdegrees = -33856783;
  second.longitude_microdegrees = 151215297;
  return {first, second};
}

// Taking an rvalue reference lets a test pass a temporary writer, which lives until the page is
// complete. Head, records and tail must be asked for in this order, as they are joined in the
// order of the calls.
std::string Page(RecordWriter&& writer) {
  std::string page = writer.Head();
  for (const MarkerRecord& record : GoldenMarkers()) {
    page += writer.Record(record);
  }
  return page + writer.Tail();
}

OutputOptions Options(const GoldenCase& c) {
  OutputOptions options;
  options.style = c.style;
  options.marker_type = c.marker_type;
  options.show_path = c.show_path;
  // The space, ampersand and quote put the escaping of the key under test as well.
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
    // A failed assertion leaves this helper but not the calling test, so the next case is still
    // compared.
    ASSERT_TRUE(std::getline(a, line_a))
        << name << ": page ends before line " << n;
    ASSERT_EQ(line_a, line_b) << name << ": line " << n;
  }
  // The loop ends with the golden text, so this catches extra lines in the page and a differing
  // final newline.
  EXPECT_EQ(page, golden) << name;
}

TEST(GooglePageTest, MatchesTheGoldenPages) {
  const GoldenCase cases[] = {{0, 0, false},  {0, 0, true}, {1, 9, true},
                              {2, 11, false}, {3, 4, true}, {4, 7, false}};
  for (const GoldenCase& c : cases) {
    const std::string page = Page(GooglePageWriter(Options(c)));
    const std::string golden_name = GoldenName("google", c);
    ExpectSamePage(page, ReadGolden(golden_name), golden_name);
  }
}

TEST(BingPageTest, MatchesTheGoldenPages) {
  const GoldenCase cases[] = {
      {0, 0, false}, {0, 0, true}, {1, 5, true}, {2, 10, true}, {3, 1, false}};
  for (const GoldenCase& c : cases) {
    const std::string page = Page(BingPageWriter(Options(c)));
    const std::string golden_name = GoldenName("bing", c);
    ExpectSamePage(page, ReadGolden(golden_name), golden_name);
  }
}

TEST(MapPageTest, OutOfRangeSelectionsWriteStyleZeroAndTheRedDot) {
  OutputOptions wild = Options({7, 12, false});
  OutputOptions zero = Options({0, 0, false});
  EXPECT_EQ(Page(GooglePageWriter(wild)), Page(GooglePageWriter(zero)));
  EXPECT_EQ(GoogleMapFileName(7), "GoogleSatelliteMap.htm");
  // Style -1 tests the lower side of the range, while marker type 12 stays out of range from
  // above.
  wild.style = -1;
  EXPECT_EQ(Page(BingPageWriter(wild)), Page(BingPageWriter(zero)));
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
  // Halves round away from zero: 51501235 becomes 51.50124 and -5 becomes -.00001. A value that
  // rounds to zero loses its minus sign, as -1 shows, and 179999995 carries into the whole
  // degrees.
  const std::pair<int64_t, std::string> cases[] = {
      {51501234, "51.50123"},
      {51501235, "51.50124"},
      {-123457, "-.12346"},
      {500000, ".50000"},
      {51123456, "51.12346"},
      {-1, ".00000"},
      {-5, "-.00001"},
      {179999995, "180.00000"},
      {-180000000, "-180.00000"},
      {0, ".00000"},
  };
  for (const auto& [microdegrees, formatted] : cases) {
    EXPECT_EQ(BingCoordinate(microdegrees), formatted) << microdegrees;
  }
}

TEST(MapPageTest, PositionNumbersAreWrittenBareIntoTheScript) {
  MarkerRecord record;
  record.latitude_microdegrees = -1;
  record.longitude_microdegrees = 2500000;
  GooglePageWriter google({});
  // Unlike Bing coordinates, these keep the leading zero and six decimals. A missing altitude is a
  // quoted text, a known one a bare number.
  EXPECT_NE(google.Record(record).find(
                "t.lat=-0.000001;t.lng=2.500000;t.alt=\"---\";"),
            std::string::npos);
  record.altitude_centimetres = -1225;
  EXPECT_NE(google.Record(record).find(";t.alt=-12.25;"), std::string::npos);
}

}  // namespace
}  // namespace rideridu

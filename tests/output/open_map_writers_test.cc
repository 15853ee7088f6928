// The writers that need no key: the Open map page, the KML file (read back by
// gpsbabel) and the GeoJSON file (checked against RFC 7946's shape), and the
// page kinds that the command line and the window choose from.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>

#include "output/date_range.h"
#include "output/geojson_file.h"
#include "output/kml_file.h"
#include "output/leaflet_assets.h"
#include "output/open_map_page.h"
#include "output/thumbnail_decode.h"
#include "sweep/photo_files.h"
#include "tests/support/exif_builder.h"
#include "tests/support/shell_command.h"

namespace rideridu {
namespace {

namespace fs = std::filesystem;
using testing::BuildJpeg;
using testing::GeotaggedPhoto;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;

// Writes small sets of photographs to a temporary folder, turns them into an Open map page, a KML
// file or a GeoJSON file, and reads the results back. The page is checked through the JSON columns
// inside it, KML through gpsbabel and its text, GeoJSON through a JSON parser. Several tests share
// one walk whose names, camera texts and missing values call for escaping and gaps. Others cover
// date ranges, embedded thumbnails, tile addresses and runs that find no marker.
struct TestPhoto {
  std::string file;
  double lat, lon;
  std::optional<double> alt;
  std::string camera = "Camera A";
  std::string datetime = "2024:05:06 07:08:09";
};

// Writes the photographs into `folder`; a NaN latitude gives one without GPS.
std::vector<std::string> WritePhotos(const fs::path& folder,
                                     const std::vector<TestPhoto>& photos) {
  // The returned names come from the folder listing, so they are sorted and need not follow the
  // order of the input.
  for (const TestPhoto& p : photos) {
    // The builder gets 0 in place of NaN, and the GPS entries are then removed, so the 0 never
    // reaches the file.
    testing::Photo photo = GeotaggedPhoto(std::isnan(p.lat) ? 0 : p.lat, p.lon,
                                          p.alt, p.camera, p.datetime);
    if (std::isnan(p.lat)) photo.gps.clear();
    if (p.datetime.empty()) photo.exif.clear();  // no creation date-time
    WriteFile(folder / p.file, BuildJpeg(photo));
  }
  return ListPhotoFiles(folder);
}

// Deliberately out of name order: the listing puts "a 1" first. Names and a camera text hold
// spaces, markup characters and quotes. Between them the entries cover a missing altitude, a
// negative one, a missing date and a southern latitude. The photograph without GPS gives no
// marker, so four files give three markers.
const std::vector<TestPhoto> kWalk = {
    {"b & <2>.jpg", 51.50733, -0.12767, std::nullopt, "Cam \"B\"",
     "2024:05:06 08:15:00"},
    {"a 1.JPG", 51.50101, -0.14192, 21.5},
    {"c no gps.jpg", NAN, 0, std::nullopt},
    {"d 3.jpeg", -33.5, 151.25, -3.25, "Cam D", ""},
};

std::string RunCommand(const std::string& command) {
  // Error output is merged into the result, so a failing command shows its own message in the test
  // log.
  const testing::CommandRun run = testing::RunShellCommand(command + " 2>&1");
  EXPECT_EQ(run.exit_code, 0) << command << "\n" << run.output;
  return run.output;
}

// The photo columns of a written page.
nlohmann::json PhotoColumns(const std::string& page) {
  // Finds the element by its exact opening tag and parses the text up to the next closing tag. A
  // page without the element gives a JSON null; broken JSON throws and fails the test.
  const std::string open = "<script type=\"application/json\" id=\"photos\">";
  const size_t at = page.find(open);
  if (at == std::string::npos) return nullptr;
  const size_t start = at + open.size();
  return nlohmann::json::parse(
      page.substr(start, page.find("</script>", start) - start));
}

TEST(OpenMapPageTest, IsOneFileWithItsLibrariesLicencesTitleAndIcon) {
  TempFolder root;
  // The folder's name becomes the page title, so it holds an accented letter and markup characters
  // to be escaped there.
  const fs::path folder = root.path() / "Caf\xc3\xa9 <trip> & co";
  fs::create_directory(folder);
  const auto files = WritePhotos(folder, kWalk);
  OutputOptions options;
  options.marker_type = 5;
  const OutputResult result =
      OpenMapSelect({folder, files}, folder / kOpenMapFileName, options);
  ASSERT_TRUE(result.written);
  EXPECT_EQ(result.marker_count, 3);
  EXPECT_EQ(result.message,
            "A file \"OpenMap.htm\" has been created in the folder containing "
            "the photographs");
  const std::string page = ReadFile(folder / kOpenMapFileName);
  EXPECT_THAT(page, HasSubstr("<meta charset=\"utf-8\">"));
  EXPECT_THAT(page, HasSubstr("<meta name=\"viewport\""));
  EXPECT_THAT(page,
              HasSubstr("<title>Caf&#233; &lt;trip&gt; &amp; co</title>"));
  EXPECT_THAT(page, HasSubstr("Copyright (c) 2010-2019, Vladimir Agafonkin"));
  EXPECT_THAT(page, HasSubstr("Copyright (c) 2021, Mapbox"));
  // The embedded scripts must appear unchanged, byte for byte, which also shows that filling in
  // the page did not alter them.
  EXPECT_THAT(page, HasSubstr(std::string(embedded::kLeafletScript)));
  EXPECT_THAT(page, HasSubstr(std::string(embedded::kSuperclusterScript)));
  EXPECT_THAT(page, HasSubstr(std::string(embedded::kOpenMapScript)));
  EXPECT_THAT(page, Not(HasSubstr("{{")));
  // Nothing is loaded from beside the program or the page but the photos
  // and their thumbnails.
  EXPECT_THAT(page, Not(HasSubstr("pins/")));
  EXPECT_THAT(page, Not(HasSubstr("url(images/")));
  EXPECT_THAT(page, HasSubstr("iconUrl:'data:image/png;base64,"));
  // Every script element ends where the page ends it.
  const std::regex open_tag("<script[ >]"), close_tag("</script>");
  // Equal counts show that no script text or photograph's text adds an opening or closing tag of
  // its own.
  EXPECT_EQ(std::distance(
                std::sregex_iterator(page.begin(), page.end(), open_tag), {}),
            std::distance(
                std::sregex_iterator(page.begin(), page.end(), close_tag), {}));
  // The photos in file-name order as columns, the addresses encoded, the
  // camera texts with markup references, one thumbnail each beside the page.
  const nlohmann::json photos = PhotoColumns(page);
  // Columns hold whole numbers: microdegrees for positions and centimetres for altitudes, with
  // null for an unknown altitude. A date is one number, so 2024:05:06 07:08:09 becomes
  // 20240506070809, and a missing one is 0.
  EXPECT_EQ(photos["lat"], nlohmann::json({51501010, 51507330, -33500000}));
  EXPECT_EQ(photos["lng"], nlohmann::json({-141920, -127670, 151250000}));
  EXPECT_EQ(photos["alt"], nlohmann::json({2150, nullptr, -325}));
  EXPECT_EQ(photos["t"], nlohmann::json({20240506070809, 20240506081500, 0}));
  EXPECT_EQ(photos["p"], nlohmann::json({"a%201.JPG", "b%20%26%20%3C2%3E.jpg",
                                         "d%203.jpeg"}));
  // Camera texts stand in a list of their own, and the "cam" column refers to them by position.
  EXPECT_EQ(photos["cams"],
            nlohmann::json({"Camera A", "Cam &quot;B&quot;", "Cam D"}));
  EXPECT_EQ(photos["cam"], nlohmann::json({0, 1, 2}));
  ASSERT_EQ(photos["th"].size(), 3u);
  // Each key is the name, without extension, of a thumbnail in the folder beside the page.
  for (const auto& key : photos["th"]) {
    EXPECT_TRUE(fs::is_regular_file(folder / "OpenMap_files" /
                                    (key.get<std::string>() + ".jpg")))
        << key;
  }
}

TEST(OpenMapPageTest, StaysUnder120BytesPerMarkerBeyondItsLibraries) {
  TempFolder folder;
  // Long but ordinary texts: a 23-character name, a camera model, a date.
  const std::string photo =
      BuildJpeg(GeotaggedPhoto(-33.856783, 151.215297, 1234.25,
                               "Canon EOS 5D Mark IV", "2024:05:06 07:08:09"));
  for (int i = 0; i < 200; ++i) {
    WriteFile(folder.path() /
                  ("IMG_20240506_07080" + std::to_string(1000 + i) + ".jpg"),
              photo);
  }
  const auto files = ListPhotoFiles(folder.path());
  const fs::path page = folder.path() / kOpenMapFileName;
  OpenMapSelect({folder.path(), {files[0]}}, page, {});
  // The size must be taken now, as the next call writes to the same path.
  const auto one = fs::file_size(page);
  OpenMapSelect({folder.path(), files}, page, {});
  const auto all = fs::file_size(folder.path() / kOpenMapFileName);
  // The subtraction cancels the libraries and the fixed parts of the page, leaving the 199 markers
  // that the second page has in addition. Thumbnails lie beside the page and do not count.
  EXPECT_LE((all - one) / 199, 120u);
}

TEST(OpenMapPageTest, LeavesOutPhotosOutsideTheDatesAndOrdersByTime) {
  TempFolder folder;
  const auto files =
      WritePhotos(folder.path(),
                  {{"1.jpg", 1, 1, std::nullopt, "C", "2024:05:07 10:00:00"},
                   {"2.jpg", 2, 2, std::nullopt, "C", "2023:12:31 23:59:59"},
                   {"3.jpg", 3, 3, std::nullopt, "C", ""},
                   {"4.jpg", 4, 4, std::nullopt, "C", "2024:01:01 00:00:00"},
                   {"5.jpg", 5, 5, std::nullopt, "C", "2024:05:06 10:00:00"}});
  const PhotoSet photos{folder.path(), files};
  const fs::path page = folder.path() / kOpenMapFileName;
  OutputOptions options;
  // A reference into the options, so changes made through it reach the later calls.
  FrameOptions& frame = options.frame;
  frame.order = MarkerOrder::kTime;
  OpenMapSelect(photos, page, options);
  // The photograph without a date comes after the dated ones.
  EXPECT_EQ(PhotoColumns(ReadFile(folder.path() / kOpenMapFileName))["p"],
            nlohmann::json({"2.jpg", "4.jpg", "5.jpg", "1.jpg", "3.jpg"}));

  // The flag picks the end of the range: "2024" as a start means the first moment of that year,
  // and "2024-05-06" as an end takes in that whole day. So 4.jpg at midnight on 1 January and
  // 5.jpg at ten in the morning both stay, while 1.jpg on the following day falls out. A
  // photograph without a date falls out as well.
  frame.dates = {ParseRangeDate("2024", false),
                 ParseRangeDate("2024-05-06", true)};
  const OutputResult result = OpenMapSelect(photos, page, options);
  EXPECT_EQ(result.marker_count, 2);
  EXPECT_EQ(PhotoColumns(ReadFile(folder.path() / kOpenMapFileName))["p"],
            nlohmann::json({"4.jpg", "5.jpg"}));

  // Nothing within the dates: no page, and the earlier one stays.
  frame.dates = {ParseRangeDate("2020", false), ParseRangeDate("2020", true)};
  const OutputResult none = OpenMapSelect(photos, page, options);
  EXPECT_FALSE(none.written);
  EXPECT_THAT(none.message, HasSubstr("No photograph with a position was "
                                      "taken within the dates\nCannot create "
                                      "Open Map"));
  // Two entries are those of the previous run, so the page was not replaced by an empty one.
  EXPECT_EQ(
      PhotoColumns(ReadFile(folder.path() / kOpenMapFileName))["p"].size(), 2u);
}

TEST(OpenMapPageTest, CarriesItsThumbnailsInsideWhenAsked) {
  TempFolder folder;
  const auto files =
      WritePhotos(folder.path(), {{"a.jpg", 1, 2, 3}, {"b.jpg", 4, 5, 6}});
  OutputOptions options;
  options.embed_thumbnails = true;
  const OutputResult result = OpenMapSelect(
      {folder.path(), files}, folder.path() / kOpenMapFileName, options);
  ASSERT_TRUE(result.written);
  EXPECT_THAT(result.message, Not(HasSubstr("Warning")));
  const std::string page = ReadFile(folder.path() / kOpenMapFileName);
  const std::string open =
      "<script type=\"application/json\" id=\"thumbnails\">";
  const size_t start = page.find(open) + open.size();
  const nlohmann::json inside = nlohmann::json::parse(
      page.substr(start, page.find("</script>", start) - start));
  ASSERT_EQ(inside.size(), 2u);
  EXPECT_FALSE(fs::exists(folder.path() / "OpenMap_files"))
      << "a page that carries its thumbnails needs no folder";
  for (size_t i = 0; i < 2; ++i) {
    // Makes the thumbnail a second time from the photograph and compares lengths, so it relies on
    // both runs giving equally many bytes.
    const std::string bytes = MakeThumbnail(folder.path() / files[i]).jpeg;
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(inside[i].get<std::string>().substr(0, 8), "/9j/4AAQ")
        << "a JPEG in base64";
    // Base64 writes four characters for every three bytes, rounded up to a full group: 100 bytes
    // give (100 + 2) / 3 * 4 = 136 characters.
    EXPECT_EQ(inside[i].get<std::string>().size(), (bytes.size() + 2) / 3 * 4);
  }
}

TEST(OpenMapPageTest, RefusesATileTemplateItCannotUseAndEscapesTheCredit) {
  struct Case {
    std::string url;
    bool usable;
  };
  // A usable template starts with http or https, names a host and has {z}, {x} and {y} in any
  // order; {s} and {r} may be added. Other placeholders, nested braces, quotes, angle brackets,
  // spaces and backslashes are refused, as the address is written into a quoted string inside a
  // script.
  const Case cases[] = {
      {"https://tiles.example.org/{z}/{x}/{y}.png", true},
      {"http://{s}.tiles.example.org/{z}/{x}/{y}{r}.png?key=a&b=c", true},
      {"https://tiles.example.org/{z}/{y}/{x}", true},
      {"ftp://tiles.example.org/{z}/{x}/{y}.png", false},
      {"javascript:alert(1)//{z}/{x}/{y}", false},
      {"https:///{z}/{x}/{y}.png", false},
      {"https://tiles.example.org/{z}/{x}.png", false},
      {"https://tiles.example.org/{z}/{x}/{y}.png?k={key}", false},
      {"https://tiles.example.org/{z}/{x}/{y}.png'+alert(1)+'", false},
      {"https://tiles.example.org/{z}/{x}/{y}</script>", false},
      {"https://tiles.example.org/{z}/{x}/{y} .png", false},
      {"https://tiles.example.org/\\{z}/{x}/{y}", false},
      {"https://tiles.example.org/{z/{x}/{y}}", false},
  };
  for (const Case& c : cases) {
    // The function returns a description of the problem, so an empty text means the template can
    // be used.
    EXPECT_EQ(TileTemplateProblem(c.url).empty(), c.usable) << c.url;
  }
  OutputOptions options;
  options.tile_url = "https://tiles.example.org/{z}/{x}/{y}.png";
  // Mixes a closing script tag, quotes, a backslash and a non-ASCII sign, because the credit
  // passes through two kinds of escaping.
  options.tile_attribution = "</script><b>'Mine'</b> \\ \xc2\xa9";
  std::string page;
  // The page arrives in pieces through the callback, which joins them here in place of a file.
  WriteOpenMapPage(options, "t", {}, {}, {},
                   [&page](std::string_view bytes) { page += bytes; });
  EXPECT_THAT(page,
              HasSubstr("var TILES=[['Map','https://tiles.example.org/{z}/{x}/"
                        "{y}.png',{maxZoom:19,attribution:'&lt;/script&gt;&lt;"
                        "b&gt;&#39;Mine&#39;&lt;/b&gt; \\\\ \\u00A9'}]];"));
  // The stray quote makes the template unusable, and the writer then throws instead of writing the
  // address into the page.
  options.tile_url = "https://x.org/{z}/{x}/{y}'";
  EXPECT_THROW(
      WriteOpenMapPage(options, "t", {}, {}, {}, [](std::string_view) {}),
      std::invalid_argument);
}

TEST(OpenMapPageTest, ShowsDateTimesAsDatesAndLeavesOthersAsTheyAre) {
  // A real date, the all-zero date and no date at all. The last two give no shown date, so their
  // text must come back unchanged.
  for (const char* text : {"2024:05:06 07:08:09", "0000:00:00 00:00:00", ""}) {
    MarkerRecord record;
    record.datetime_text = text;
    record.taken = ParseExifDateTime(text);
    EXPECT_EQ(ShownDateTimeText(record), std::string(text).starts_with("2024")
                                             ? "2024-05-06 07:08:09"
                                             : text);
  }
}

TEST(OpenMapPageTest, WritesNoPageWithoutAMarkerAndNamesSkippedPhotos) {
  TempFolder folder;
  // This photograph can be read but has no position, so the message has no need to name it; the
  // broken one below must be named.
  WritePhotos(folder.path(), {{"none.jpg", NAN, 0, std::nullopt}});
  // Cut inside its Exif segment.
  WriteFile(folder.path() / "broken.jpg",
            BuildJpeg(GeotaggedPhoto(1, 2, 3)).substr(0, 60));
  const OutputResult result =
      OpenMapSelect({folder.path(), ListPhotoFiles(folder.path())},
                    folder.path() / kOpenMapFileName, {});
  EXPECT_FALSE(result.written);
  EXPECT_FALSE(fs::exists(folder.path() / kOpenMapFileName));
  EXPECT_THAT(result.message,
              HasSubstr("No GPS data present\nCannot create Open Map"));
  EXPECT_THAT(result.message, HasSubstr("broken.jpg"));
}

TEST(KmlFileTest, GpsbabelReadsBackTheSameWaypoints) {
  // The build passes an empty path when the program was not found, and the test is then skipped
  // rather than failed.
  if (std::string(RIDERIDU_GPSBABEL).empty())
    GTEST_SKIP() << "gpsbabel is not installed";
  TempFolder folder;
  const auto files = WritePhotos(folder.path(), kWalk);
  // Runs with the line off and on, because the line must not add or change waypoints when the file
  // is read back.
  for (const bool path : {false, true}) {
    const fs::path kml = folder.path() / kKmlFileName;
    const OutputResult result =
        WriteKmlFile({folder.path(), files}, kml, {.show_path = path});
    ASSERT_TRUE(result.written);
    const std::string text = ReadFile(kml);
    EXPECT_EQ(text.find("<LineString>") != std::string::npos, path);
    // The address is percent-encoded first, and the image tag around it is then escaped as text
    // inside the XML.
    EXPECT_THAT(text,
                HasSubstr("&lt;img src=&quot;b%20%26%20%3C2%3E.jpg&quot;"));
    // Two layers show here: the quote becomes &quot; for the HTML description, and its ampersand
    // is escaped again for the XML around it.
    EXPECT_THAT(text, HasSubstr("Cam &amp;quot;B&amp;quot;"));
    EXPECT_THAT(text, HasSubstr("Distance: &lt;b&gt;0.000 km"));
    // Local times without an offset would be read as UTC: none is written.
    EXPECT_THAT(text, Not(HasSubstr("<TimeStamp>")));
    EXPECT_THAT(text, HasSubstr("Altitude: &lt;b&gt;21.5 m&lt;"));
    EXPECT_THAT(text, HasSubstr("Altitude: &lt;b&gt;---&lt;"));
    // Number, latitude, longitude, name and altitude of each waypoint.
    const std::string read =
        RunCommand(std::string(RIDERIDU_GPSBABEL) + " -i kml -f '" +
                   kml.string() + "' -o unicsv -F -");
    std::string waypoints;
    // Each match starts at a line break, which passes over the heading line, and stops at the
    // comma after the altitude, so further columns do not matter. The altitude may be empty.
    const std::regex row("\\n(\\d+,[-0-9.]+,[-0-9.]+,\"[^\"]*\",[-0-9.]*),");
    for (auto it = std::sregex_iterator(read.begin(), read.end(), row);
         it != std::sregex_iterator(); ++it) {
      waypoints += (*it)[1].str() + "\n";
    }
    // The photograph without GPS takes no number, so "d 3" is the third waypoint. Altitudes come
    // back with one decimal, which turns -3.25 into -3.3.
    EXPECT_EQ(waypoints,
              "1,51.501010,-0.141920,\"a 1\",21.5\n"
              "2,51.507330,-0.127670,\"b & <2>\",\n"
              "3,-33.500000,151.250000,\"d 3\",-3.3\n")
        << "path " << path;
  }
}

TEST(GeoJsonFileTest, IsAnRfc7946FeatureCollectionOfPoints) {
  TempFolder folder;
  const auto files = WritePhotos(folder.path(), kWalk);
  const OutputResult result = WriteGeoJsonFile(
      {folder.path(), files}, folder.path() / kGeoJsonFileName);
  ASSERT_TRUE(result.written);
  const auto json =
      nlohmann::json::parse(ReadFile(folder.path() / kGeoJsonFileName));
  EXPECT_EQ(json.at("type"), "FeatureCollection");
  // RFC 7946 drops "crs": the coordinates are always WGS 84.
  EXPECT_EQ(std::set<std::string>({"type", "features"}), [&] {
    std::set<std::string> keys;
    for (const auto& [key, value] : json.items()) keys.insert(key);
    return keys;
  }());
  const auto& features = json.at("features");
  ASSERT_EQ(features.size(), 3u);
  for (const auto& feature : features) {
    EXPECT_EQ(feature.at("type"), "Feature");
    EXPECT_EQ(feature.at("geometry").at("type"), "Point");
    const auto& coordinates = feature.at("geometry").at("coordinates");
    ASSERT_TRUE(coordinates.size() == 2 || coordinates.size() == 3);
    // An unknown altitude must be left out of the array, since a null in its place is no valid
    // coordinate.
    for (const auto& number : coordinates) EXPECT_TRUE(number.is_number());
    EXPECT_LE(std::abs(coordinates[0].get<double>()), 180);  // longitude
    EXPECT_LE(std::abs(coordinates[1].get<double>()), 90);   // latitude
    EXPECT_TRUE(feature.at("properties").is_object());
  }
  // Longitude comes first in GeoJSON, the reverse of the order in which the test photographs give
  // it.
  EXPECT_EQ(features[0]["geometry"]["coordinates"],
            nlohmann::json::parse("[-0.14192,51.50101,21.5]"));
  EXPECT_EQ(features[1]["geometry"]["coordinates"],
            nlohmann::json::parse("[-0.12767,51.50733]"));
  // Names and camera texts stay as they are, since JSON needs no markup references; the photo's
  // address is still percent-encoded.
  EXPECT_EQ(features[1]["properties"]["name"], "b & <2>");
  EXPECT_EQ(features[1]["properties"]["camera"], "Cam \"B\"");
  EXPECT_EQ(features[1]["properties"]["photo"], "b%20%26%20%3C2%3E.jpg");
  // The camera's local time has no zone suffix, and "utc" stays null rather than claiming a time
  // that is not known.
  EXPECT_EQ(features[1]["properties"]["datetime"], "2024-05-06T08:15:00");
  EXPECT_TRUE(features[1]["properties"]["utc"].is_null());
  EXPECT_TRUE(features[1]["properties"]["altitude"].is_null());
  EXPECT_EQ(features[0]["properties"]["distance_m"], 0);
  // The distance is a running total in metres. The walk jumps from London to Australia, roughly
  // 17,000 km, so the last value passes ten million.
  EXPECT_GT(features[2]["properties"]["distance_m"].get<int>(), 10'000'000);
}

TEST(MarkerFileTest, NoMarkerWritesNothingAndKeepsTheEarlierFile) {
  TempFolder folder;
  WriteFile(folder.path() / kKmlFileName, "earlier");
  WritePhotos(folder.path(), {{"none.jpg", NAN, 0, std::nullopt}});
  const PhotoSet photos{folder.path(), ListPhotoFiles(folder.path())};
  // Asking for the path must make no difference: without a marker there is no line to draw and no
  // file to write.
  const OutputResult result =
      WriteKmlFile(photos, folder.path() / kKmlFileName, {.show_path = true});
  EXPECT_FALSE(result.written);
  // The last sentence appears because an earlier file of that name exists, and the next check
  // confirms that its content is untouched.
  EXPECT_EQ(result.message,
            "  No GPS data present\nCannot create Photos.kml\n"
            "The earlier file \"Photos.kml\" was kept.");
  EXPECT_EQ(ReadFile(folder.path() / kKmlFileName), "earlier");
  const OutputResult json =
      WriteGeoJsonFile(photos, folder.path() / kGeoJsonFileName);
  EXPECT_FALSE(json.written);
  // Here no earlier file existed, so none may appear.
  EXPECT_FALSE(fs::exists(folder.path() / kGeoJsonFileName));
}

}  // namespace
}  // namespace rideridu

// Links and shown names of photographs whose names are bytes.
#include "output/photo_link.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "output/geojson_file.h"
#include "output/open_map_page.h"
#include "sweep/photo_files.h"
#include "tests/support/exif_builder.h"

namespace rideridu {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

TEST(PhotoLinkTest, LinksAreRelativeAndEncodedSegmentBySegment) {
  struct Case {
    std::string root, output_folder, photo, url;
  };
  const Case cases[] = {
      {"/p", "/p", "a b.jpg", "a%20b.jpg"},
      {"/p/", "/p", "caf\xe9.jpg", "caf%E9.jpg"},
      {"/p", "/p", "caf\xc3\xa9.jpg", "caf%C3%A9.jpg"},
      {"/p", "/p", "2023/01/x#1?.jpg", "2023/01/x%231%3F.jpg"},
      {"/p", "/out", "a.jpg", "../p/a.jpg"},
      {"/p/My Trip", "/maps/2023", "a.jpg", "../../p/My%20Trip/a.jpg"},
      {"/p", "/p/maps", "a.jpg", "../a.jpg"},
      {"/p", "/", "a.jpg", "p/a.jpg"},
      {"/p/./x/..", "/p", "a.jpg", "a.jpg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.root + " from " + c.output_folder);
    EXPECT_EQ(PhotoUrl(JoinLink(LinkBase(c.root, c.output_folder), c.photo)),
              c.url);
  }
  // An absolute link, when no relative one exists, is a file URL.
  EXPECT_EQ(PhotoUrl("/media/card/DCIM/a b.jpg"),
            "file:///media/card/DCIM/a%20b.jpg");
}

// caf\xE9.jpg (Latin-1) and café.jpg (UTF-8) are two photographs: each keeps
// its own name and its own link.
TEST(PhotoLinkTest, TwoFilesWhoseNamesLookAlikeStayTwo) {
  testing::TempFolder folder;
  testing::WriteFile(folder.path() / "caf\xe9.jpg",
                     testing::BuildJpeg(testing::GeotaggedPhoto(10, 20, {})));
  testing::WriteFile(folder.path() / "caf\xc3\xa9.jpg",
                     testing::BuildJpeg(testing::GeotaggedPhoto(30, 40, {})));
  const PhotoSet photos{folder.path(), ListPhotoFiles(folder.path())};
  ASSERT_EQ(photos.paths.size(), 2u);
  const fs::path file = folder.path() / kGeoJsonFileName;
  ASSERT_TRUE(WriteGeoJsonFile(photos, file).written);
  const auto json = nlohmann::json::parse(testing::ReadFile(file));
  std::map<std::string, std::pair<std::string, double>> seen;  // name: link
  for (const auto& feature : json.at("features")) {
    seen[feature["properties"]["name"]] = {
        feature["properties"]["photo"],
        feature["geometry"]["coordinates"][1].get<double>()};
  }
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen["caf\\xE9"], std::pair(std::string("caf%E9.jpg"), 10.0));
  EXPECT_EQ(seen["caf\xc3\xa9"], std::pair(std::string("caf%C3%A9.jpg"), 30.0));

  const fs::path page = folder.path() / kOpenMapFileName;
  ASSERT_TRUE(OpenMapSelect(photos, page, {}).written);
  const std::string text = testing::ReadFile(page);
  // The page's columns: names, then links, in the same order.
  EXPECT_THAT(text, HasSubstr("\"n\":[\"caf\\u00E9\",\"caf\\\\xE9\"]"));
  EXPECT_THAT(text, HasSubstr("\"p\":[\"caf%C3%A9.jpg\",\"caf%E9.jpg\"]"));
}

}  // namespace
}  // namespace rideridu

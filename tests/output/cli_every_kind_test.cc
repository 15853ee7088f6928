// One folder that mixes every kind of file the reader knows (the real files of
// tests/data/formats, built raw, CR3, JPEG XL and video files, a JPEG whose
// position stands only in its XMP sidecar) through every output command.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>

#include "tests/support/container_builders.h"
#include "tests/support/exif_builder.h"
#include "tests/support/expected_photos.h"
#include "tests/support/shell_command.h"

namespace rideridu {
namespace {

namespace fs = std::filesystem;
using testing::CountOf;
using ::testing::HasSubstr;
using testing::ReadFile;
using testing::RunCli;
using testing::TempFolder;
using testing::WriteFile;

TEST(CliEveryKindTest, EveryOutputHoldsEveryKindWithAPosition) {
  TempFolder folder;
  const fs::path photos = folder.path() / "photos";
  const fs::path program = folder.path() / "program";
  fs::create_directory(photos);
  fs::create_directory(program);

  // Latitudes as the outputs write them, one a photograph with a position.
  std::multiset<std::string> latitudes;
  const fs::path formats = RIDERIDU_FORMATS_DATA;
  for (const auto& photo : testing::LoadExpectedPhotos(formats)) {
    fs::copy_file(formats / photo.file, photos / photo.file);
    // A lone XMP file is no photograph of the folder.
    if (photo.has_position && fs::path(photo.file).extension() != ".xmp") {
      latitudes.insert(photo.latitude);
    }
  }
  // The sidecar names a JPEG without a position of its own: its position
  // comes from the sidecar.
  fs::copy_file(RIDERIDU_SHARED_PHOTOS "/exsamples_Canon_40D.jpg",
                photos / "canon.jpg");
  fs::copy_file(formats / "mei_digikam-example.xmp", photos / "canon.jpg.xmp");
  latitudes.insert("53.132559");
  // Kinds without a real file here, built around the same Exif data.
  const std::pair<const char*, const char*> built[] = {
      {"cr3", "b.cr3"},
      {"raf", "b.raf"},
      {"orf", "b.orf"},
      {"rw2", "b.rw2"},
      {"jpeg xl", "b.jxl"},
      {"avif, no Exif name, no iref", "b.avif"},
      {"3gp, minutes form", "b.3gp"},
  };
  for (const auto& [name, file] : built) {
    bool found = false;
    for (const auto& photo : testing::ContainerPhotos()) {
      if (photo.name != name) continue;
      WriteFile(photos / file, photo.bytes);
      latitudes.insert("-33.856783");
      found = true;
    }
    ASSERT_TRUE(found) << name;
  }
  const int expected = static_cast<int>(latitudes.size());

  ASSERT_EQ(
      RunCli("key google G-KEY --program-folder '" + program.string() + "'")
          .exit_code,
      0);
  ASSERT_EQ(RunCli("key bing B-KEY --program-folder '" + program.string() + "'")
                .exit_code,
            0);
  const std::string dir = " '" + photos.string() + "'";
  const std::string keys = " --program-folder '" + program.string() + "'";
  const std::pair<const char*, std::string> commands[] = {
      {"gpx", ""},
      {"kml", ""},
      {"geojson", ""},
      {"google", " --style 2" + keys},
      {"bing", " --style 3" + keys},
      {"openmap", ""}};
  for (const auto& [command, options] : commands) {
    const auto run = RunCli(command + dir + options);
    EXPECT_EQ(run.exit_code, 0) << command << ": " << run.output;
  }

  const std::string gpx = ReadFile(photos / "Data.gpx");
  EXPECT_EQ(CountOf(gpx, "<wpt "), expected);
  for (const std::string& latitude : latitudes) {
    EXPECT_THAT(gpx, HasSubstr("lat=\"" + latitude + "\"")) << latitude;
  }
  EXPECT_EQ(CountOf(ReadFile(photos / "Photos.kml"), "<Point>"), expected);
  EXPECT_EQ(nlohmann::json::parse(ReadFile(photos / "Photos.geojson"))
                .at("features")
                .size(),
            static_cast<size_t>(expected));
  EXPECT_EQ(CountOf(ReadFile(photos / "GoogleRetroStyleMap.htm"), "]=t;"),
            expected);
  EXPECT_EQ(CountOf(ReadFile(photos / "OSMap.htm"), "]=t;"), expected);
  const std::string html = ReadFile(photos / "OpenMap.htm");
  const std::string open = "id=\"photos\">";
  const size_t start = html.find(open) + open.size();
  ASSERT_NE(html.find(open), std::string::npos);
  EXPECT_EQ(nlohmann::json::parse(
                html.substr(start, html.find("</script>", start) - start))
                .at("p")
                .size(),
            static_cast<size_t>(expected));
}

}  // namespace
}  // namespace rideridu

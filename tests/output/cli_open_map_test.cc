// rideridu-cli openmap, kml and geojson over the real camera photographs, and
// the tile address check of openmap.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <nlohmann/json.hpp>

#include "tests/support/exif_builder.h"
#include "tests/support/expected_photos.h"
#include "tests/support/shell_command.h"

namespace rideridu {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testing::ReadFile;
using testing::TempFolder;

using CliRun = testing::CommandRun;
using testing::RunCli;

// Runs rideridu-cli on temporary folders and reads back the files it writes. The first test copies
// the shared photographs, counts those with a position and holds the page, the KML and the GeoJSON
// of that one folder to the same count. The second passes arguments that must be refused and
// checks the message and that no page appears.
TEST(CliOpenMapTest, WritesEachFileWithEveryPhotographThatHasAPosition) {
  const fs::path shared = RIDERIDU_SHARED_PHOTOS;
  ASSERT_TRUE(fs::exists(shared / "expected.tsv")) << shared;
  TempFolder folder;
  for (const auto& entry : fs::directory_iterator(shared)) {
    fs::copy_file(entry.path(), folder.path() / entry.path().filename());
  }
  int expected = 0;
  for (const auto& photo : testing::LoadExpectedPhotos(shared)) {
    expected += photo.has_position;
  }
  // Without this, a list with no positions would let the count comparisons below pass on empty
  // outputs.
  ASSERT_GT(expected, 0);
  // Every photograph with a position, 0° 0° included.
  const std::string dir = " '" + folder.path().string() + "' --keep-zero";

  const CliRun page = RunCli("openmap" + dir + " --order time --path");
  EXPECT_EQ(page.exit_code, 0) << page.output;
  EXPECT_EQ(page.output, "Wrote " + (folder.path() / "OpenMap.htm").string() +
                             " with " + std::to_string(expected) +
                             (expected == 1 ? " photo\n" : " photos\n"));
  const std::string html = ReadFile(folder.path() / "OpenMap.htm");
  const std::string open = "id=\"photos\">";
  const size_t columns = html.find(open);
  ASSERT_NE(columns, std::string::npos);
  // The page keeps its data as JSON in a script element, so the text between this tag and the next
  // </script> parses by itself.
  const size_t start = columns + open.size();
  const auto data = nlohmann::json::parse(
      html.substr(start, html.find("</script>", start) - start));
  EXPECT_EQ(data.at("p").size(), static_cast<size_t>(expected));
  EXPECT_THAT(html, HasSubstr("var SHOW_PATH=true;"));
  // One thumbnail a photograph; a camera's own thumbnail is copied from the
  // photograph byte for byte.
  int copied = 0;
  // "p" and "th" are parallel arrays: th[i] names the thumbnail file of photograph p[i].
  for (size_t i = 0; i < data.at("p").size(); ++i) {
    const std::string name = data["p"][i];
    const std::string thumbnail =
        ReadFile(folder.path() / "OpenMap_files" /
                 (data["th"][i].get<std::string>() + ".jpg"));
    ASSERT_GT(thumbnail.size(), 2u) << name;
    // The two bytes that open every JPEG.
    EXPECT_EQ(thumbnail.substr(0, 2), "\xFF\xD8") << name;
    // A name with a percent sign may be escaped for use in a link and then not match the file on
    // disk, so it is left out of the search.
    if (name.find('%') == std::string::npos &&
        ReadFile(folder.path() / name).find(thumbnail) != std::string::npos) {
      ++copied;
    }
  }
  // Above zero is enough: a thumbnail made by decoding the picture does not appear inside the
  // photograph.
  EXPECT_GT(copied, 0);

  EXPECT_EQ(RunCli("kml" + dir + " --path").exit_code, 0);
  const std::string kml = ReadFile(folder.path() / "Photos.kml");
  size_t placemarks = 0;
  for (size_t at = kml.find("<Point>"); at != std::string::npos;
       at = kml.find("<Point>", at + 1)) {
    ++placemarks;
  }
  EXPECT_EQ(placemarks, static_cast<size_t>(expected));

  EXPECT_EQ(RunCli("geojson" + dir).exit_code, 0);
  EXPECT_EQ(nlohmann::json::parse(ReadFile(folder.path() / "Photos.geojson"))
                .at("features")
                .size(),
            static_cast<size_t>(expected));
}

TEST(CliOpenMapTest, RefusesWhatItCannotUseAndNamesTheFolder) {
  TempFolder folder;
  const std::string dir = " '" + folder.path().string() + "'";
  struct Case {
    std::string arguments;
    std::string says;
  };
  // Each entry has one thing wrong. The first address lacks {y} but has its attribution; the
  // second is complete but has none.
  const Case cases[] = {
      {"openmap" + dir + " --tiles 'https://t.example.org/{z}/{x}.png'" +
           " --attribution A",
       "{y} is missing"},
      {"openmap" + dir + " --tiles 'https://t.example.org/{z}/{x}/{y}.png'",
       "--attribution"},
      {"openmap" + dir + " --order size", "--order"},
      {"kml '" + (folder.path() / "none").string() + "'",
       "Folder not found: " + (folder.path() / "none").string()},
  };
  for (const Case& c : cases) {
    const CliRun run = RunCli(c.arguments);
    EXPECT_NE(run.exit_code, 0) << c.arguments;
    EXPECT_THAT(run.output, HasSubstr(c.says)) << c.arguments;
  }
  // Checked once after the loop, so it covers the refused openmap runs together.
  EXPECT_FALSE(fs::exists(folder.path() / "OpenMap.htm"));
}

}  // namespace
}  // namespace rideridu

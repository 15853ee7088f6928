// rideridu-cli gpx, google, bing and key over the real camera photographs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <sstream>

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
using testing::CountOf;
using testing::RunCli;

// Gives each test a copy of the shared photographs in photos() and an empty program() folder, then
// runs rideridu-cli on the two. SetUp counts the photographs with a position, and the tests
// compare that number with the markers and waypoints written. Args names both folders and keeps
// zero positions, without which the counts could differ. google and bing need a key that the key
// command has stored in the same program folder beforehand.
class CliOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path shared = RIDERIDU_SHARED_PHOTOS;
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no command runs on a
    // half-filled folder.
    ASSERT_TRUE(fs::exists(shared / "expected.tsv")) << shared;
    // The commands write into the folder, so they run on a copy.
    fs::create_directory(photos());
    fs::create_directory(program());
    for (const auto& entry : fs::directory_iterator(shared)) {
      fs::copy_file(entry.path(), photos() / entry.path().filename());
    }
    for (const auto& photo : rideridu::testing::LoadExpectedPhotos(shared)) {
      // has_position is a bool and adds 0 or 1.
      expected_markers_ += photo.has_position;
    }
  }
  fs::path photos() const { return folder_.path() / "photos"; }
  fs::path program() const { return folder_.path() / "program"; }
  // Every photograph with a position, 0° 0° included (--keep-zero).
  std::string Args(const std::string& command) const {
    // The paths are quoted for the shell. The command comes first, so callers can append further
    // options to the result.
    return command + " '" + photos().string() + "' --program-folder '" +
           program().string() + "' --keep-zero";
  }

  TempFolder folder_;
  int expected_markers_ = 0;
};

TEST_F(CliOutputTest, PagesAndGpxHoldEveryPhotographWithAPosition) {
  ASSERT_GT(expected_markers_, 0);
  // Both keys go in before the first map command, which would otherwise exit with 2.
  ASSERT_EQ(
      RunCli("key google 'G-KEY' --program-folder '" + program().string() + "'")
          .exit_code,
      0);
  ASSERT_EQ(
      RunCli("key bing 'B-KEY' --program-folder '" + program().string() + "'")
          .exit_code,
      0);

  // Style 2 decides the page's file name and marker 9 the pin image; both are checked below.
  const CliRun google = RunCli(Args("google") + " --style 2 --marker 9 --path");
  EXPECT_EQ(google.exit_code, 0) << google.output;
  EXPECT_THAT(google.output, HasSubstr("/GoogleRetroStyleMap.htm with "));
  const std::string google_page =
      ReadFile(photos() / "GoogleRetroStyleMap.htm");
  // This text stands once for each marker in the page's script, so counting it counts the markers.
  EXPECT_EQ(CountOf(google_page, "]=t;"), expected_markers_);
  EXPECT_THAT(google_page, HasSubstr("?key=G-KEY&callback=DrawMap"));
  EXPECT_THAT(google_page, HasSubstr("/program/pins/black-dot.png'"));

  const CliRun bing = RunCli(Args("bing") + " --style 3");
  EXPECT_EQ(bing.exit_code, 0) << bing.output;
  EXPECT_EQ(CountOf(ReadFile(photos() / "OSMap.htm"), "]=t;"),
            expected_markers_);

  const CliRun gpx = RunCli(Args("gpx"));
  EXPECT_EQ(gpx.exit_code, 0) << gpx.output;
  EXPECT_THAT(
      gpx.output,
      HasSubstr("with " + std::to_string(expected_markers_) + " waypoints"));
  EXPECT_EQ(CountOf(ReadFile(photos() / "Data.gpx"), "<wpt "),
            expected_markers_);
}

TEST_F(CliOutputTest, WithoutAKeyTheMapCommandsSayHowToStoreOne) {
  for (const char* command : {"google", "bing"}) {
    const CliRun run = RunCli(Args(command));
    // 2 sets a missing key apart from the errors that exit with 1, and the output has to name the
    // exact command that stores one.
    EXPECT_EQ(run.exit_code, 2) << command;
    EXPECT_THAT(run.output,
                HasSubstr(std::string("rideridu-cli key ") + command));
  }
  EXPECT_FALSE(fs::exists(photos() / "GoogleSatelliteMap.htm"));
}

TEST_F(CliOutputTest, ErrorsExitOneAndNeverShowTheKey) {
  const CliRun missing =
      RunCli("gpx '" + (folder_.path() / "none").string() + "'");
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_THAT(missing.output, HasSubstr("Folder not found: " +
                                        (folder_.path() / "none").string()));
  // The program folder does not exist, so storing the key fails. The message must name the key
  // file but not its content.
  const CliRun key = RunCli("key google SECRET-KEY --program-folder '" +
                            (folder_.path() / "none").string() + "'");
  EXPECT_EQ(key.exit_code, 1);
  EXPECT_THAT(key.output, HasSubstr("googleKey.txt"));
  // Searching for a part of the key also catches a shortened one.
  EXPECT_THAT(key.output, ::testing::Not(HasSubstr("SECRET")));
}

}  // namespace
}  // namespace rideridu

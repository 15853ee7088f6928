// `rideridu-cli list` as a user runs it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/container_builders.h"
#include "tests/support/exif_builder.h"
#include "tests/support/shell_command.h"

namespace rideridu {
namespace {

using testing::CommandRun;

// The command's standard output alone, for the JSON to parse.
CommandRun RunCliOutput(const std::string& arguments) {
  // The arguments go to the shell unquoted, so paths with spaces or shell characters would be
  // split or interpreted. Dropping stderr keeps the messages about unread files out of the text to
  // be parsed.
  return testing::RunShellCommand(std::string(RIDERIDU_CLI) + " " + arguments +
                                  " 2>/dev/null");
}

TEST(CliListTest, JsonHasOneObjectPerPhotoAndFailuresDoNotStopTheOthers) {
  testing::TempFolder folder;
  // The camera name holds the single byte E9, which is no valid UTF-8 here. The escape ends there
  // because the following `r` is not a hex digit.
  testing::WriteFile(folder.path() / "a.jpg",
                     BuildJpeg(testing::GeotaggedPhoto(-33.856783, 151.215372,
                                                       58.5, "Cam\xE9ra")));
  // A JPEG start marker followed directly by the end marker: a real JPEG, but one without Exif
  // data.
  testing::WriteFile(folder.path() / "b.jpg", "\xFF\xD8\xFF\xD9");
  std::string dir = folder.path().string();
  // The missing file stands in the middle, so the record for b.jpg shows that the listing went on
  // after the failure.
  CommandRun run = RunCliOutput("list --json " + dir + "/a.jpg " + dir +
                                "/missing.jpg " + dir + "/b.jpg");
  EXPECT_EQ(run.exit_code, 3);  // some read, one not
  nlohmann::json photos = nlohmann::json::parse(run.output);
  // Fatal, since the checks below index these three records in the order of the arguments.
  ASSERT_EQ(photos.size(), 3u);

  const nlohmann::json& a = photos[0];
  for (const char* key : {"file", "exif", "stats", "lines", "format",
                          "position_source", "position", "error"}) {
    EXPECT_TRUE(a.contains(key)) << key;
  }
  // With the eight keys checked above, a size of eight means there are no others.
  EXPECT_EQ(a.size(), 8u);
  EXPECT_EQ(a["format"], "JPEG");
  EXPECT_EQ(a["position_source"], "exif");
  EXPECT_TRUE(a["exif"].get<bool>());
  EXPECT_THAT(a["stats"].get<std::string>(),
              ::testing::StartsWith("Image stats: Intel"));
  // Numbers, not texts.
  EXPECT_EQ(a["position"]["latitude"], -33.856783);
  EXPECT_EQ(a["position"]["longitude"], 151.215372);
  EXPECT_EQ(a["position"]["altitude"], 58.5);
  EXPECT_EQ(a["position"]["camera"],
            "Cam\u00e9ra");  // Windows-1252 leaves as UTF-8
  // No offset is known here, so it is null and the date below ends without one; the video in a
  // later test has both.
  EXPECT_EQ(a["position"]["offset"], nullptr);
  EXPECT_EQ(a["position"]["datetime"], "2024-05-06T07:08:09");
  EXPECT_TRUE(a["error"].is_null());
  bool degree_line = false;
  // 33.856783 degrees is 33 whole degrees and 0.856783 * 60 = 51.40698 minutes, then 0.40698 * 60
  // = 24.4 seconds. The text searched for stops after `24.`, which leaves the number of decimals
  // open.
  for (const auto& line : a["lines"]) {
    if (line["kind"] == 3 &&
        line["text"].get<std::string>().find("\u00b0   (33\u00b051'24.") !=
            std::string::npos) {
      degree_line = true;
    }
  }
  EXPECT_TRUE(degree_line);

  // A file that cannot be opened still gets a record with its `position` object, whose fields are
  // null, so a reader of the JSON can index it like the others.
  EXPECT_EQ(photos[1]["error"], "File not found");
  EXPECT_TRUE(photos[1]["stats"].is_null());
  for (const char* key : {"latitude", "longitude", "altitude", "datetime"}) {
    EXPECT_TRUE(photos[1]["position"][key].is_null()) << key;
  }
  EXPECT_TRUE(photos[1]["position_source"].is_null());

  // Missing Exif data is no error: it is told in the last listing line, and the exit status of 3
  // comes from missing.jpg alone.
  EXPECT_FALSE(photos[2]["exif"].get<bool>());
  EXPECT_TRUE(photos[2]["error"].is_null());
  EXPECT_EQ(photos[2]["lines"].back()["text"], "No Exif data was found!");
}

// An empty file or text named .jpg is no photograph at all: the listing is
// the notice, and the error says so rather than blaming editing software.
TEST(CliListTest, FilesThatAreNoJpegAreNamedAsSuch) {
  testing::TempFolder folder;
  testing::WriteFile(folder.path() / "empty.jpg", "");
  testing::WriteFile(folder.path() / "notes.jpg", "shopping list\n");
  for (const char* name : {"empty.jpg", "notes.jpg"}) {
    const std::string path = (folder.path() / name).string();
    CommandRun run = RunCliOutput("list --json " + path);
    // The single file of the run failed, so the status is 1 and not the 3 of a run in which others
    // were read.
    EXPECT_EQ(run.exit_code, 1) << name;
    // The element is copied out of the parsed array, which is gone at the end of this statement; a
    // plain reference would dangle.
    nlohmann::json photo = nlohmann::json::parse(run.output)[0];
    EXPECT_EQ(photo["error"], "Not a photo or video file this program reads")
        << name;
    EXPECT_EQ(photo["lines"][0]["text"], "This file is not a JPEG file");

    // The order of the redirections matters: stderr first takes over the captured output, then
    // stdout is discarded. The other way round both would be lost.
    const std::string err =
        testing::RunShellCommand(std::string(RIDERIDU_CLI) + " list " + path +
                                 " 2>&1 >/dev/null")
            .output;
    EXPECT_THAT(err,
                ::testing::HasSubstr(
                    "Not a photo or video file this program reads: " + path))
        << name;
  }
}

// A HEIF with its sidecar, a video, a sidecar on its own, and a photo whose
// latitude cannot be: the container, the source, and the numbers as read.
TEST(CliListTest, JsonNamesTheContainerAndWhereThePositionCameFrom) {
  testing::TempFolder folder;
  testing::WriteFile(
      folder.path() / "IMG_1.HEIC",
      testing::BuildHeif(BuildTiff(testing::GeotaggedPhoto(1, 2, 3.0))));
  testing::XmpFields fields;
  fields.latitude = "53,7.95354N";
  fields.longitude = "8,43.15176E";
  // The sidecar's name differs from IMG_1.HEIC in case, so the position can be found only if the
  // match ignores case.
  testing::WriteFile(folder.path() / "img_1.heic.xmp",
                     testing::BuildXmp(fields));
  testing::MovieOptions movie;
  movie.key_location = "+32.0929+034.8620+028.518/";
  movie.creation_date = "2019-07-24T11:25:40+0300";
  testing::WriteFile(folder.path() / "clip.mov", testing::BuildMovie(movie));
  // A latitude of 213.64 lies beyond 90 degrees, yet the file itself is readable, so the run still
  // ends with 0.
  testing::WriteFile(folder.path() / "far.jpg",
                     BuildJpeg(testing::GeotaggedPhoto(213.64, 20, {})));
  const std::string dir = folder.path().string();
  CommandRun run =
      RunCliOutput("list --json " + dir + "/IMG_1.HEIC " + dir + "/clip.mov " +
                   dir + "/img_1.heic.xmp " + dir + "/far.jpg");
  EXPECT_EQ(run.exit_code, 0);
  nlohmann::json photos = nlohmann::json::parse(run.output);
  ASSERT_EQ(photos.size(), 4u);
  EXPECT_EQ(photos[0]["format"], "HEIF");
  EXPECT_EQ(photos[0]["position_source"], "xmp-sidecar");
  // From the sidecar: 53 + 7.95354 / 60 = 53.132559. The photo's own Exif data says 1, so the
  // sidecar goes before it.
  EXPECT_EQ(photos[0]["position"]["latitude"], 53.132559);
  EXPECT_EQ(photos[1]["format"], "MOV");
  EXPECT_EQ(photos[1]["position_source"], "quicktime");
  // The movie gives +028.518, which is rounded to two decimals.
  EXPECT_EQ(photos[1]["position"]["altitude"], 28.52);
  // The offset is written +0300 in the movie and leaves with a colon.
  EXPECT_EQ(photos[1]["position"]["datetime"], "2019-07-24T11:25:40+03:00");
  // A sidecar named as an argument gets a record of its own, although it also served the HEIF
  // above.
  EXPECT_EQ(photos[2]["format"], "XMP");
  // The impossible value is reported as read and marked by `in_range`, neither clamped nor made
  // null.
  EXPECT_EQ(photos[3]["position"]["latitude"], 213.64);
  EXPECT_EQ(photos[3]["position"]["in_range"], false);
}

TEST(CliListTest, AllGoodPhotosExitZeroAndHelpNamesEveryCommand) {
  testing::TempFolder folder;
  testing::WriteFile(folder.path() / "a.jpg",
                     BuildJpeg(testing::GeotaggedPhoto(1, 2, {})));
  CommandRun run = RunCliOutput("list " + (folder.path() / "a.jpg").string());
  EXPECT_EQ(run.exit_code, 0);
  // The plain listing prints six decimals even for whole degrees.
  EXPECT_THAT(run.output, ::testing::HasSubstr("position: 1.000000, 2.000000"));
  CommandRun help = RunCliOutput("--help");
  EXPECT_EQ(help.exit_code, 0);
  for (const char* command : {"list", "gpx", "google", "bing", "key"}) {
    EXPECT_THAT(help.output, ::testing::HasSubstr(command));
  }
}

}  // namespace
}  // namespace rideridu

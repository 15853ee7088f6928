// The GPX document: its frame, waypoints, times and escaping, checked with a
// real GPX reader.
#include "output/gpx_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "output/photo_files.h"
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

// gpsbabel's reading of the file as "lat, lon, name" lines; nullopt when it
// rejects the file.
std::optional<std::string> ReadWithGpsbabel(const fs::path& gpx) {
  const testing::CommandRun run =
      testing::RunShellCommand(std::string(RIDERIDU_GPSBABEL) + " -i gpx -f '" +
                               gpx.string() + "' -o csv -F - 2>&1");
  if (run.exit_code != 0) {
    ADD_FAILURE() << "gpsbabel rejected the file:\n" << run.output;
    return std::nullopt;
  }
  return run.output;
}

TEST(GpxTimeTest, BuildsAnIsoDateTimeFromTheCreationDateTimeAndOffset) {
  struct Case {
    std::string datetime, offset;
    std::optional<std::string> time;
  };
  const Case cases[] = {
      {"2009:07:14 16:32:08", "+02:00", "2009-07-14T16:32:08+02:00"},
      {"2009:07:14 16:32:08", "-05:30", "2009-07-14T16:32:08-05:30"},
      {"2009:07:14 16:32:08", "", "2009-07-14T16:32:08"},
      {"2009:07:14 16:32:08", "+2:00",
       "2009-07-14T16:32:08"},  // malformed offset
      {"2024:02:29 00:00:00", "", "2024-02-29T00:00:00"},
      {"2023:02:29 00:00:00", "", std::nullopt},
      {"0000:00:00 00:00:00", "",
       std::nullopt},  // what cameras write when unset
      {"2009:07:14 24:00:00", "", std::nullopt},
      {"2009:07:14 16:32", "", std::nullopt},
      {"    :  :     :  :  ", "", std::nullopt},
      {"", "+02:00", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GpxTime(c.datetime, c.offset), c.time) << c.datetime << c.offset;
  }
}

TEST(GpxWaypointTest, WritesElevationTimeAndAnEscapedUtf8Name) {
  PhotoPosition position;
  position.latitude_microdegrees = -33856783;
  position.longitude_microdegrees = 151215297;
  position.altitude_centimetres = -850;
  position.datetime = "2019:04:30 15:56:18";
  EXPECT_EQ(GpxWaypoint("Caf\xe9 <1> & \"2\"", position),
            "<wpt lat=\"-33.856783\" lon=\"151.215297\">\r\n"
            "<ele>-8.5</ele>\r\n"
            "<time>2019-04-30T15:56:18</time>\r\n"
            "<name>Caf\xc3\xa9 &lt;1&gt; &amp; &quot;2&quot;</name>\r\n"
            "</wpt>\r\n");
  position.altitude_centimetres.reset();
  position.datetime.clear();
  EXPECT_EQ(GpxWaypoint("a\x01", position),
            "<wpt lat=\"-33.856783\" lon=\"151.215297\">\r\n"
            "<name>a\xef\xbf\xbd</name>\r\n"
            "</wpt>\r\n");
}

TEST(GpxFileTest, GpsbabelReadsEveryWaypoint) {
  if (std::string(RIDERIDU_GPSBABEL).empty())
    GTEST_SKIP() << "gpsbabel is not installed";
  TempFolder folder;
  WriteFile(folder.path() / "a&b.jpg",
            BuildJpeg(GeotaggedPhoto(51.5, -0.25, 35.5, "Cam",
                                     "2024:05:06 07:08:09")));
  WriteFile(folder.path() / "c.JPG",
            BuildJpeg(GeotaggedPhoto(-33.5, 151.25, {})));
  testing::Photo no_gps = GeotaggedPhoto(0, 0, {});
  no_gps.gps.clear();
  WriteFile(folder.path() / "d.jpeg", BuildJpeg(no_gps));
  PhotoReader reader('.');
  PhotoPosition position;
  const OutputResult result = WriteGpxFile(
      folder.path(), ListPhotoFiles(folder.path()), reader, position);
  EXPECT_EQ(result.marker_count, 2);
  EXPECT_EQ(result.message, "");
  const std::string gpx = ReadFile(folder.path() / "Data.gpx");
  EXPECT_THAT(gpx,
              HasSubstr("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<gpx "
                        "version=\"1.1\" creator=\"Rideridu 2.06\""));
  EXPECT_THAT(gpx, HasSubstr("<time>2024-05-06T07:08:09</time>"));
  const auto read = ReadWithGpsbabel(folder.path() / "Data.gpx");
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, "51.50000, -0.25000, a&b\n-33.50000, 151.25000, c\n");
}

}  // namespace
}  // namespace rideridu

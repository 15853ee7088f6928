// The GPX document: its frame, waypoints, times and escaping, checked with a
// real GPX reader.
#include "output/gpx_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "sweep/photo_files.h"
#include "rideridu_version.h"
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

TEST(GpxWaypointTest, WritesElevationTimeAndAnEscapedUtf8Name) {
  MarkerRecord record;
  record.name = "Caf\xe9 <1> & \"2\"";
  record.latitude_microdegrees = -33856783;
  record.longitude_microdegrees = 151215297;
  record.altitude_centimetres = -850;
  record.taken = ParseExifDateTime("2019:04:30 15:56:18", "-07:00");
  GpxWriter gpx;
  EXPECT_EQ(gpx.Record(record),
            "<wpt lat=\"-33.856783\" lon=\"151.215297\">\r\n"
            "<ele>-8.5</ele>\r\n"
            "<time>2019-04-30T22:56:18Z</time>\r\n"
            "<name>Caf\xc3\xa9 &lt;1&gt; &amp; &quot;2&quot;</name>\r\n"
            "</wpt>\r\n");
  record.name = "a\x01";
  record.altitude_centimetres.reset();
  record.taken = ParseExifDateTime("2019:04:30 15:56:18");  // no zone: no time
  EXPECT_EQ(gpx.Record(record),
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
  // The GPS receiver's date and time stamps are UTC: they give the time.
  testing::Photo stamped = GeotaggedPhoto(-33.5, 151.25, {});
  stamped.gps.push_back(testing::Rationals(0x07, {{7, 1}, {32, 1}, {9, 1}}));
  stamped.gps.push_back(testing::Ascii(0x1D, "2009:07:14"));
  WriteFile(folder.path() / "c.JPG", BuildJpeg(stamped));
  testing::Photo no_gps = GeotaggedPhoto(0, 0, {});
  no_gps.gps.clear();
  WriteFile(folder.path() / "d.jpeg", BuildJpeg(no_gps));
  // A Berkeley photo whose camera wrote its offset: the waypoint's time is
  // the moment in UTC, as GPX wants it.
  testing::Photo offset =
      GeotaggedPhoto(37.87, -122.26, {}, "Cam", "2015:06:11 10:29:26");
  offset.exif.push_back(testing::Ascii(0x9011, "-07:00"));
  WriteFile(folder.path() / "e.jpg", BuildJpeg(offset));
  const OutputResult result =
      WriteGpxFile({folder.path(), ListPhotoFiles(folder.path())},
                   folder.path() / kGpxFileName);
  EXPECT_EQ(result.marker_count, 3);
  EXPECT_EQ(result.message, "");
  const std::string gpx = ReadFile(folder.path() / "Data.gpx");
  EXPECT_THAT(gpx,
              HasSubstr("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<gpx "
                        "version=\"1.1\" creator=\"Rideridu " +
                        std::string(kVersion) + "\""));
  // A local time without its offset would be read as UTC: it is left out.
  EXPECT_THAT(gpx, Not(HasSubstr("<time>2024-05-06")));
  EXPECT_THAT(gpx, HasSubstr("<time>2015-06-11T17:29:26Z</time>"));
  EXPECT_THAT(gpx, HasSubstr("<time>2009-07-14T07:32:09Z</time>"));
  const auto read = ReadWithGpsbabel(folder.path() / "Data.gpx");
  ASSERT_TRUE(read);
  EXPECT_EQ(*read,
            "51.50000, -0.25000, a&b\n-33.50000, 151.25000, c\n"
            "37.87000, -122.26000, e\n");
  // gpsbabel reads the same moment back.
  const testing::CommandRun times = testing::RunShellCommand(
      std::string(RIDERIDU_GPSBABEL) + " -i gpx -f '" +
      (folder.path() / "Data.gpx").string() + "' -o unicsv,utc=0 -F - 2>&1");
  EXPECT_THAT(times.output, HasSubstr("2015/06/11,17:29:26"));
}

}  // namespace
}  // namespace rideridu

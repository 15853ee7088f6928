// Real HEIC, HEIF, TIFF, PNG, WebP, MOV, MP4 and XMP files against what a
// trusted peer reads from them (tests/data/formats/expected.tsv).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "exif/photo_reader.h"

namespace rideridu {
namespace {

namespace fs = std::filesystem;

// Runs the full read and the position read on each file that expected.tsv names and holds both
// against that row. ReadTsv splits the table into rows of eight fields, and the test walks them,
// translating the peer's format names and replacing its date where the file carries one of its
// own. The full read is compared with the table, the position read mostly with the full read.
std::vector<std::vector<std::string>> ReadTsv(const fs::path& path) {
  std::ifstream in(path);
  std::vector<std::vector<std::string>> rows;
  std::string line;
  std::getline(in, line);  // the header
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    std::stringstream stream(line);
    std::string field;
    while (std::getline(stream, field, '\t')) fields.push_back(field);
    // A row of any other width is dropped, and the count of nine in the test notices it. An empty
    // last field would shorten a row too, since getline yields nothing after a final tab; a
    // missing text is therefore written as "-".
    if (fields.size() == 8) rows.push_back(fields);
  }
  return rows;
}

TEST(RealFormatsTest, EachFileGivesWhatThePeerReads) {
  const fs::path folder = RIDERIDU_FORMATS_DATA;
  auto rows = ReadTsv(folder / "expected.tsv");
  ASSERT_EQ(rows.size(), 9u);
  // The peer's kind names and ours.
  const std::map<std::string, std::string> formats = {
      {"HEIC", "HEIF"}, {"TIFF", "TIFF"},
      {"PNG", "PNG"},   {"Extended WEBP", "WebP"},
      {"XMP", "XMP"},   {"MOV", "MOV"},
      {"MP4", "MP4"}};
  // The iPhone video's own creation date (local, with its zone) comes before
  // the movie header's UTC time that the peer reads.
  const std::map<std::string, std::string> own_datetime = {
      {"mei_with-gps.mov", "2019:07:24 11:25:40"}};
  for (const auto& row : rows) {
    const std::string& file = row[0];
    SCOPED_TRACE(file);
    PhotoReader reader('.');
    PhotoPosition full, sweep;
    ASSERT_NO_THROW(reader.ReadPhoto((folder / file).string(), full));
    ASSERT_NO_THROW(reader.ReadPosition((folder / file).string(), sweep));
    EXPECT_TRUE(reader.listing().completed);
    // A kind absent from the map makes at() throw, which fails the test.
    EXPECT_EQ(full.format, formats.at(row[1]));
    EXPECT_EQ(sweep.format, full.format);
    EXPECT_EQ(sweep.position_source, full.position_source);
    ASSERT_EQ(full.HasPosition(), row[2] == "yes");
    // Microdegrees become degrees here; the tolerance is one and a half microdegrees, room for a
    // last digit rounded the other way.
    EXPECT_NEAR(*full.latitude_microdegrees / 1e6, std::stod(row[3]),
                0.0000015);
    EXPECT_NEAR(*full.longitude_microdegrees / 1e6, std::stod(row[4]),
                0.0000015);
    EXPECT_EQ(sweep.latitude_microdegrees, full.latitude_microdegrees);
    EXPECT_EQ(sweep.longitude_microdegrees, full.longitude_microdegrees);
    std::string altitude = "-";
    if (full.altitude_centimetres) {
      char text[32];
      // Centimetres become metres with two decimals, the form the table's text has: 1234 gives
      // "12.34".
      std::snprintf(text, sizeof text, "%.2f",
                    *full.altitude_centimetres / 100.0);
      altitude = text;
    }
    EXPECT_EQ(altitude, row[5]);
    EXPECT_EQ(full.camera.empty() ? "-" : full.camera, row[6]);
    auto own = own_datetime.find(file);
    EXPECT_EQ(full.datetime.empty() ? "-" : full.datetime,
              own != own_datetime.end() ? own->second : row[7]);
    EXPECT_EQ(sweep.camera, full.camera);
    EXPECT_EQ(sweep.datetime, full.datetime);
  }
}

}  // namespace
}  // namespace rideridu

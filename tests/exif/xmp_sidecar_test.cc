// XMP packets and sidecars: the coordinate forms, both property forms, any
// prefix, malformed and hostile XML; a sidecar's position wins, the listing
// shows both, and a sidecar is found by name in any case.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "exif/photo_kinds.h"
#include "exif/photo_reader.h"
#include "exif/quicktime_front.h"
#include "exif/xmp_reader.h"
#include "tests/support/container_builders.h"
#include "tests/support/exif_builder.h"

namespace rideridu {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

// The comma form is degrees, minutes and optional seconds: 53 + 7.95354/60 is 53.132559, and 33 +
// 51/60 + 24.42/3600 is 33.856783, negative for S. A plain signed number is taken as decimal
// degrees. The flag says which axis is wanted, and a letter of the other axis gives no value.
TEST(XmpReaderTest, CoordinateForms) {
  struct Case {
    const char* text;
    bool latitude;
    std::optional<int64_t> micro;
  };
  const Case cases[] = {
      {"53,7.95354N", true, 53132559},
      {"8,43.15176E", false, 8719196},
      {"33,51,24.42S", true, -33856783},
      {"151,12,55.34W", false, -151215372},
      {"-12.5", true, -12500000},
      {"12.5", false, 12500000},
      {"53,7.95354", true, std::nullopt},   // the XMP form needs its letter
      {"53,7.95354E", true, std::nullopt},  // a longitude letter
      {"N", true, std::nullopt},
      {"1,2,3,4N", true, std::nullopt},
      {"", true, std::nullopt},
      {"abc", false, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(XmpCoordinate(c.text, c.latitude), c.micro) << c.text;
  }
}

TEST(XmpReaderTest, ReadsAttributesAndElementsWhateverThePrefix) {
  // Attribute and element forms, each with two prefixes, must give the same finds, since a prefix
  // is only a local name for its namespace.
  for (bool attributes : {true, false}) {
    for (const char* prefix : {"exif", "e"}) {
      SCOPED_TRACE(std::string(prefix) +
                   (attributes ? " attributes" : " elements"));
      testing::XmpFields fields;
      fields.latitude = "53,7.95354N";
      fields.longitude = "8,43.15176E";
      // 1942420/1000 is 1942.42 m, or 194242 cm; the reference 1 makes it negative.
      fields.altitude = "1942420/1000";
      fields.altitude_ref = "1";
      fields.model = "MD86063";
      // The date comes out in the Exif form with colons, the fraction of a second is dropped, and
      // the zone goes to a text of its own.
      fields.date_time_original = "2014-04-27T12:42:47.25+02:00";
      fields.attributes = attributes;
      fields.exif_prefix = prefix;
      XmpFinds finds = ParseXmp(testing::BuildXmp(fields));
      ASSERT_TRUE(finds.parsed) << finds.error;
      EXPECT_EQ(finds.latitude_microdegrees, 53132559);
      EXPECT_EQ(finds.longitude_microdegrees, 8719196);
      EXPECT_EQ(finds.altitude_centimetres, -194242);  // below sea level
      EXPECT_EQ(finds.camera, "MD86063");
      EXPECT_EQ(finds.datetime, "2014:04:27 12:42:47");
      EXPECT_EQ(finds.offset, "+02:00");
    }
  }
}

// A sweep leaves a UTF-8 packet unparsed when the names of the coordinates
// do not occur in it at all; any packet that may hold them is parsed.
TEST(XmpReaderTest, OnlyPacketsWithoutTheCoordinateNamesAreLeftUnparsed) {
  // In UTF-16 a NUL sits beside each ASCII character, so a search for the plain names would miss
  // them. Such packets count as possible holders of a position, with a byte order mark or, as in
  // the last case, without one.
  const std::string utf16 = std::string("\xFF\xFE<\0x\0", 6);
  struct Case {
    std::string packet;
    bool may_hold;
  };
  const Case cases[] = {
      {"<x:xmpmeta><rdf:Description tiff:Model='X'/></x:xmpmeta>", false},
      {"<x:xmpmeta exif:GPSLatitude='1,2N'/>", false},  // no longitude
      {"<e:GPSLatitude>1,2N</e:GPSLatitude><e:GPSLongitude>3,4E"
       "</e:GPSLongitude>",
       true},
      {utf16, true},
      {std::string("\0<\0x", 4), true},
  };
  for (const Case& c : cases) {
    // A wrong false would lose a position in a sweep, while a wrong true costs only a parse. The
    // third case is no whole document, yet it still gives true, since the names alone decide.
    EXPECT_EQ(MayHoldXmpPosition(c.packet), c.may_hold) << c.packet;
  }
}

TEST(XmpReaderTest, MalformedOrHostileXmlGivesNothing) {
  // Entity b repeats entity a eight times, the pattern by which nested entities multiply as they
  // expand. The coordinates exist only as entity references, so no position may come of them.
  const std::string laughs =
      "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY a \"53,7.9N\">"
      "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
      "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
      "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
      "<rdf:Description xmlns:exif=\"http://ns.adobe.com/exif/1.0/\" "
      "exif:GPSLatitude=\"&b;\" exif:GPSLongitude=\"&a;\"/></rdf:RDF>"
      "</x:xmpmeta>";
  std::string deep;
  // 5000 open elements, none of them closed: nesting far deeper than a real packet has.
  for (int i = 0; i < 5000; ++i) deep += "<a>";
  const std::string cases[] = {
      "", "<x:xmpmeta", "not xml at all", laughs, deep,
      // A property of another namespace with the same local name.
      "<r xmlns:exif=\"urn:other\" exif:GPSLatitude=\"1,0N\" "
      "exif:GPSLongitude=\"1,0E\"/>"};
  for (const std::string& packet : cases) {
    XmpFinds finds = ParseXmp(packet);
    // Each packet has to return without a position, not throw. The message is cut to 60 characters
    // because the nested packet is 15000 long.
    EXPECT_FALSE(finds.HasPosition()) << packet.substr(0, 60);
  }
}

// A sidecar is named after the photo's whole name or after its name without extension, with case
// ignored. The match covers the whole name, so IMG_12 does not belong to IMG_1, and ".xmp" alone
// belongs to nothing.
TEST(SidecarTest, NamesThatBelongToAPhoto) {
  struct Case {
    const char* sidecar;
    const char* photo;
    bool belongs;
  };
  const Case cases[] = {
      {"IMG_1.xmp", "IMG_1.HEIC", true},
      {"IMG_1.HEIC.xmp", "IMG_1.HEIC", true},
      {"img_1.heic.XMP", "IMG_1.HEIC", true},
      {"IMG_1.XMP", "img_1.jpg", true},
      {"IMG_12.xmp", "IMG_1.jpg", false},
      {"IMG_1.jpg", "IMG_1.jpg", false},
      {".xmp", "IMG_1.jpg", false},
      {"IMG_1.xmp", "IMG_1", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsSidecarFor(c.sidecar, c.photo), c.belongs)
        << c.sidecar << " " << c.photo;
  }
  // All but b.xmp belong to a.jpg. The full name in the same case wins although it is listed after
  // the others; the base name serves when no full name is there.
  EXPECT_EQ(
      FindSidecarIn("a.jpg", {"a.xmp", "A.JPG.XMP", "a.jpg.xmp", "b.xmp"}),
      "a.jpg.xmp");
  EXPECT_EQ(FindSidecarIn("a.jpg", {"A.XMP", "b.xmp"}), "A.XMP");
  EXPECT_EQ(FindSidecarIn("a.jpg", {"b.xmp"}), std::nullopt);
  EXPECT_TRUE(HasReadableExtension("x.HEIC"));
  EXPECT_TRUE(HasReadableExtension("clip.3gp"));
  EXPECT_FALSE(HasReadableExtension("x.xmp"));
  // "heic" without a dot is a name, not an extension.
  EXPECT_FALSE(HasReadableExtension("heic"));
}

TEST(SidecarTest, SidecarPositionWinsAndTheListingShowsBoth) {
  testing::TempFolder folder;
  // The photo and its sidecar differ in case, so the sidecar has to be found by comparing names,
  // not by building a path. broken.jpg.xmp belongs to no photo here and must not be picked.
  const auto photo_path = folder.path() / "Trip.JPG";
  testing::WriteFile(photo_path,
                     BuildJpeg(testing::GeotaggedPhoto(10, 20, 5.0, "Cam",
                                                       "2024:05:06 07:08:09")));
  testing::XmpFields fields;
  fields.latitude = "53,7.95354N";
  fields.longitude = "8,43.15176E";
  fields.model = "Other";
  testing::WriteFile(folder.path() / "trip.xmp", testing::BuildXmp(fields));
  testing::WriteFile(folder.path() / "broken.jpg.xmp", "<x:xmpmeta");
  std::optional<std::filesystem::path> sidecar = FindSidecar(photo_path);
  // Stops the test before the dereferences below if nothing was found.
  ASSERT_TRUE(sidecar);
  EXPECT_EQ(sidecar->filename(), "trip.xmp");

  PhotoReader reader('.');
  PhotoPosition full, sweep;
  // The full read and the position-only read get the same sidecar and must agree on the position
  // and its source.
  reader.ReadPhoto(photo_path.string(), full, &*sidecar);
  reader.ReadPosition(photo_path.string(), sweep, &*sidecar);
  EXPECT_EQ(full.latitude_microdegrees, 53132559);
  // The photo has an altitude of 5 m but the sidecar has none. Position and altitude are taken
  // from one source together, so the photo's altitude is not mixed in.
  EXPECT_EQ(full.altitude_centimetres, std::nullopt);  // the sidecar's
  EXPECT_EQ(full.position_source, PositionSource::kXmpSidecar);
  EXPECT_EQ(full.camera, "Cam");  // the file's own stays
  EXPECT_EQ(sweep.latitude_microdegrees, full.latitude_microdegrees);
  EXPECT_EQ(sweep.position_source, full.position_source);
  // These lines are taken after both reads, so the lines of the full read must still be there
  // after ReadPosition.
  std::vector<std::string> lines;
  for (const ListingLine& line : reader.listing().lines)
    lines.push_back(line.text);
  EXPECT_THAT(lines, Contains(HasSubstr("GPS Latitude: 10.000000")));  // Exif
  EXPECT_THAT(lines, Contains("Sidecar XMP GPS Latitude: 53.132559\xB0"));
  EXPECT_THAT(lines,
              Contains("Position used: XMP sidecar (over the file's own)"));

  // A sidecar that does not parse is a note; the photo's own position stays.
  const std::filesystem::path broken = folder.path() / "broken.jpg.xmp";
  PhotoPosition own;
  // The broken sidecar is handed over directly, since its name would not match this photo. Its
  // note must be the last line of the listing.
  reader.ReadPhoto(photo_path.string(), own, &broken);
  EXPECT_EQ(own.latitude_microdegrees, 10000000);
  EXPECT_EQ(own.position_source, PositionSource::kExif);
  EXPECT_THAT(reader.listing().lines.back().text,
              HasSubstr("XMP sidecar broken.jpg.xmp not read"));
}

// The number of digits before the point tells the form: two for latitude degrees, four for degrees
// and minutes, six with seconds, and one more each for longitude. So -3351.40698 is 33 +
// 51.40698/60, or -33.856783. The altitude 28.518 m rounds to 2852 cm.
TEST(QuickTimeTest, Iso6709Forms) {
  struct Case {
    const char* text;
    std::optional<int64_t> latitude;
    std::optional<int64_t> longitude;
    std::optional<int64_t> altitude;
  };
  // The last four rows are refused: no longitude, no leading sign, three digits before the point
  // of a latitude, and an end other than the slash.
  const Case cases[] = {
      {"+32.0929+034.8620+028.518/", 32092900, 34862000, 2852},
      {"+51.4169-000.0806/", 51416900, -80600, std::nullopt},
      {"-3351.40698+15112.92232/", -33856783, 151215372, std::nullopt},
      {"+335124.42-1511255.34CRSWGS_84/", 33856783, -151215372, std::nullopt},
      {"+32.0929", std::nullopt, std::nullopt, std::nullopt},
      {"32.0929+034.8620/", std::nullopt, std::nullopt, std::nullopt},
      {"+320.0929+034.8620/", std::nullopt, std::nullopt, std::nullopt},
      {"+32.0929+034.8620x", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::optional<Iso6709Position> p = ParseIso6709(c.text);
    // A row without a latitude means that the text must be refused. The assertion also makes the
    // dereferences of the expected values below valid, as both sides are then present.
    ASSERT_EQ(p.has_value(), c.latitude.has_value());
    if (!p) continue;
    EXPECT_EQ(p->latitude_microdegrees, *c.latitude);
    EXPECT_EQ(p->longitude_microdegrees, *c.longitude);
    // Compared as optionals, since a text may be accepted without an altitude.
    EXPECT_EQ(p->altitude_centimetres, c.altitude);
  }
  std::string datetime, offset;
  // The zone gains its colon, +0300 to +03:00, and Z becomes +00:00, so both match the form of the
  // Exif offset text.
  EXPECT_TRUE(QuickTimeDateTime("2019-07-24T11:25:40+0300", datetime, offset));
  EXPECT_EQ(datetime + offset, "2019:07:24 11:25:40+03:00");
  EXPECT_TRUE(QuickTimeDateTime("2019-07-24T11:25:40Z", datetime, offset));
  EXPECT_EQ(offset, "+00:00");
  // A space in place of the T, with no seconds and no zone, is refused.
  EXPECT_FALSE(QuickTimeDateTime("2019-07-24 11:25", datetime, offset));
}

}  // namespace
}  // namespace rideridu

// The position record's fields beyond the coordinates: the GPS UTC time, the
// embedded thumbnail, and coordinates that cannot be.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "exif/byte_source.h"
#include "exif/photo_position.h"
#include "exif/photo_reader.h"
#include "tests/support/exif_builder.h"
#include "tests/support/read_photo.h"

namespace rideridu {
namespace {

using testing::ReadOutcome;

// Builds small JPEGs in memory and checks what the reader makes of GPS time stamps, an embedded
// thumbnail and coordinates beyond their range. The time cases go through both the full read and
// the position read, which must give the same text. Thumbnail photographs come from
// JpegWithThumbnail, whose hand-laid offsets decide the expected range, and ThumbnailOf searches
// them apart from either read. The coordinate cases use the full read, then a PhotoPosition filled
// by hand for the exact limits.
TEST(PositionFieldsTest, GpsUtcFromBothStampsWhenValid) {
  struct Case {
    const char* name;
    std::vector<testing::Entry> stamps;
    const char* utc;
  };
  // Only the seconds take a denominator, so a case can give a fraction or a zero denominator. 85
  // over 10 is 8.5 seconds and the expected text ends in 08Z: the half second is dropped.
  const auto time = [](int64_t h, int64_t m, int64_t s_num, int64_t s_den) {
    return testing::Rationals(0x07, {{h, 1}, {m, 1}, {s_num, s_den}});
  };
  const Case cases[] = {
      {"both",
       {time(14, 32, 85, 10), testing::Ascii(0x1D, "2009:07:14")},
       "2009-07-14T14:32:08Z"},
      {"date first",
       {testing::Ascii(0x1D, "2024:02:29"), time(0, 0, 0, 1)},
       "2024-02-29T00:00:00Z"},
      {"time only", {time(14, 32, 8, 1)}, ""},
      {"date only", {testing::Ascii(0x1D, "2009:07:14")}, ""},
      {"no such day",
       {time(1, 2, 3, 1), testing::Ascii(0x1D, "2023:02:29")},
       ""},
      {"hour 24", {time(24, 0, 0, 1), testing::Ascii(0x1D, "2009:07:14")}, ""},
      {"zero denominator",
       {time(1, 2, 3, 0), testing::Ascii(0x1D, "2009:07:14")},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::Photo photo = testing::GeotaggedPhoto(1, 2, std::nullopt);
    // The stamps go in as the case orders them, so "date first" puts 0x1D ahead of 0x07.
    photo.gps.insert(photo.gps.end(), c.stamps.begin(), c.stamps.end());
    ReadOutcome full = testing::ReadBytes(BuildJpeg(photo));
    ReadOutcome sweep = testing::ReadPositionOfBytes(BuildJpeg(photo));
    EXPECT_EQ(full.position.GpsUtcText(), c.utc);
    EXPECT_EQ(sweep.position.GpsUtcText(), c.utc);
  }
}

// A TIFF block by hand: IFD0 with the model, IFD1 with the thumbnail's offset
// and length, then the thumbnail's bytes.
std::string JpegWithThumbnail(uint32_t thumbnail_offset, uint32_t length,
                              const std::string& thumbnail) {
  // Low byte first, as the "II" at the head of the block announces.
  auto u16 = [](uint32_t v) {
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8)};
  };
  auto u32 = [&](uint32_t v) { return u16(v & 0xFFFF) + u16(v >> 16); };
  std::string tiff = "II" + u16(42) + u32(8);
  // IFD0 stands at 8 and takes 2 bytes of count, 12 of entry and 4 of link, so IFD1 starts at 8 +
  // 18 = 26. The model is four bytes with its NUL and so fits the value field.
  tiff += u16(1) + u16(0x0110) + u16(2) + u32(4) + std::string("Cam\0", 4);
  tiff += u32(26);  // IFD1
  // IFD1 takes 2 + 2 * 12 + 4 = 30 bytes from 26, which puts the thumbnail at 56. Another entry in
  // either directory would move both offsets.
  tiff += u16(2) + u16(0x0201) + u16(4) + u32(1) + u32(thumbnail_offset);
  tiff += u16(0x0202) + u16(4) + u32(1) + u32(length);
  tiff += u32(0);
  tiff += thumbnail;  // at 56
  return "\xFF\xD8" +
         testing::Segment(0xE1, std::string("Exif\0\0", 6) + tiff) +
         testing::Segment(0xDA, std::string(4, '\0'));
}

std::optional<ThumbnailRange> ThumbnailOf(const std::string& bytes) {
  return FindEmbeddedThumbnailIn(ByteSource::FromBytes(bytes));
}

TEST(PositionFieldsTest, ThumbnailRangeOnlyWhenItIsAJpegInTheFile) {
  const std::string jpeg = "\xFF\xD8\xFF\xD9";
  std::optional<ThumbnailRange> good =
      ThumbnailOf(JpegWithThumbnail(56, 4, jpeg));
  ASSERT_TRUE(good);
  // SOI, APP1 marker and length, "Exif\0\0", then 56 bytes of TIFF.
  EXPECT_EQ(good->offset, 2u + 4u + 6u + 56u);
  EXPECT_EQ(good->length, 4u);

  EXPECT_FALSE(ThumbnailOf(JpegWithThumbnail(56, 4, "JUNK")));
  // 56 + 0xFFFFFFF0 wraps to 40 in 32 bits, so a bounds check done in that width would let this
  // length through.
  EXPECT_FALSE(ThumbnailOf(JpegWithThumbnail(56, 0xFFFFFFF0u, jpeg)));
  EXPECT_FALSE(ThumbnailOf(JpegWithThumbnail(0xFFFFFFF0u, 4, jpeg)));
  EXPECT_FALSE(ThumbnailOf("not a photo"));
}

// A sweep reads no further than the position needs: IFD1 and the thumbnail
// are left to whoever copies it.
TEST(PositionFieldsTest, ReadsLeaveTheThumbnailToThoseWhoCopyIt) {
  const std::string photo = JpegWithThumbnail(56, 4, "\xFF\xD8\xFF\xD9");
  ReadOutcome sweep = testing::ReadPositionOfBytes(photo);
  // The model shows that IFD0 was read, so the missing thumbnail is no sign of a failed read.
  EXPECT_EQ(sweep.position.camera, "Cam");
  EXPECT_FALSE(sweep.position.thumbnail);
  EXPECT_FALSE(testing::ReadBytes(photo).position.thumbnail);
}

TEST(PositionFieldsTest, OutOfRangeIsKeptAndNotedZeroZeroIsShownAsItIs) {
  ReadOutcome far =
      testing::ReadBytes(BuildJpeg(testing::GeotaggedPhoto(213.64, 20, {})));
  EXPECT_EQ(far.position.latitude_microdegrees, 213640000);
  EXPECT_FALSE(PositionInRange(far.position));
  EXPECT_THAT(far.Lines(kKindGps),
              ::testing::Contains(::testing::HasSubstr(
                  "GPS Position out of range: 213.640000\xB0")));

  ReadOutcome zero =
      testing::ReadBytes(BuildJpeg(testing::GeotaggedPhoto(0, 0, {})));
  EXPECT_TRUE(zero.position.HasPosition());
  EXPECT_TRUE(PositionInRange(zero.position));
  EXPECT_THAT(zero.Lines(kKindGps), ::testing::Not(::testing::Contains(
                                        ::testing::HasSubstr("out of range"))));

  PhotoPosition edge;
  edge.latitude_microdegrees = -90000000;
  edge.longitude_microdegrees = 180000000;
  // Both limits belong to the range; one microdegree beyond 180 degrees does not.
  EXPECT_TRUE(PositionInRange(edge));
  edge.longitude_microdegrees = -180000001;
  EXPECT_FALSE(PositionInRange(edge));
}

}  // namespace
}  // namespace rideridu

// The tag decoder inside whole reads of built photographs: both byte orders,
// values inline and at offsets, the position texts, and a value of a form its
// rule does not read.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/support/exif_builder.h"
#include "tests/support/read_photo.h"

namespace rideridu {
namespace {

using testing::Ascii;
using testing::BuildJpeg;
using testing::Bytes;
using ::testing::Contains;
using testing::Photo;
using testing::Rationals;
using testing::ReadBytes;
using testing::Shorts;

// Entries shared by the parameterised test and the decimal separator test. The parameterised test
// compares the listing lines as one whole vector, so an entry added to ifd0 needs its line there,
// in the same place. The exif entries show up only in the position's texts.
Photo CameraPhoto(bool intel) {
  Photo photo;
  photo.intel = intel;
  photo.ifd0 = {
      Bytes(0x010F, 2, "SONY"),  // four bytes: held in the value field
      Ascii(0x0110, "DSC-HX5V"),    Shorts(0x0112, {6}),
      Rationals(0x011A, {{72, 1}}), Rationals(0x011B, {{300, 7}}),
      Shorts(0x0128, {2}),          Shorts(0x0213, {2}),
  };
  // The fourth component byte is a NUL, so its string is built with an explicit length; a plain
  // literal would end after three bytes.
  photo.exif = {
      Rationals(0x829A, {{1, 250}}),
      Bytes(0x9000, 7, "0230"),
      Ascii(0x9003, "2010:05:15 17:12:05"),
      Ascii(0x9011, "+02:00"),
      Bytes(0x9101, 7, std::string("\x01\x02\x03\0", 4)),
      Shorts(0x9209, {0x19}),
  };
  return photo;
}

// The parameter is the byte order: true for Intel, false for Motorola. The same texts are expected
// for both.
class TagDecoderPhotoTest : public ::testing::TestWithParam<bool> {};

TEST_P(TagDecoderPhotoTest, ListsPrimaryEntriesAndFillsThePosition) {
  const bool intel = GetParam();
  testing::ReadOutcome read = ReadBytes(BuildJpeg(CameraPhoto(intel)));
  ASSERT_EQ(read.error, "");
  // 300/7 is listed with 15 significant digits, 42.8571428571429. The degree sign is the single
  // byte B0, not its two-byte UTF-8 form.
  EXPECT_EQ(read.Lines(1),
            (std::vector<std::string>{
                // An inline ASCII value shows its characters in both orders.
                "Camera Make: SONY",
                "Camera Model: DSC-HX5V",
                "Image orientation: Rotated 90\xB0 clockwise",
                "X-resolution: 72",
                "Y-resolution: 42.8571428571429",
                "XY resolution unit: Inches",
                "YCbCr positioning: Co-sited",
            }));
  EXPECT_EQ(read.position.camera, "DSC-HX5V");
  // Hour and minute are characters 11 to 15 of the date-time text, "2010:05:15 17:12:05".
  EXPECT_EQ(read.position.time, "17:12");
  EXPECT_EQ(read.position.datetime, "2010:05:15 17:12:05");
  EXPECT_EQ(read.position.offset, "+02:00");
}

INSTANTIATE_TEST_SUITE_P(ByteOrders, TagDecoderPhotoTest,
                         ::testing::Values(true, false), [](const auto& info) {
                           return std::string(info.param ? "Intel"
                                                         : "Motorola");
                         });

TEST(TagDecoderPhotoTest, PrimaryNumbersUseTheReadersDecimalSeparator) {
  // The separator belongs to the reader, not to the photo: the same bytes give a comma here and a
  // point above.
  testing::ReadOutcome read = ReadBytes(BuildJpeg(CameraPhoto(true)), ',');
  ASSERT_EQ(read.error, "");
  EXPECT_THAT(read.Lines(1), Contains("Y-resolution: 42,8571428571429"));
}

TEST(TagDecoderPhotoTest, PhotoWithoutTheTagsLeavesTimeAndCameraEmpty) {
  Photo photo;
  photo.ifd0 = {Shorts(0x0112, {1})};
  photo.exif = {Rationals(0x829A, {{1, 250}})};
  testing::ReadOutcome read = ReadBytes(BuildJpeg(photo));
  // Missing tags are no failure: the read ends without an error and the texts stay empty.
  ASSERT_EQ(read.error, "");
  EXPECT_EQ(read.position.camera, "");
  EXPECT_EQ(read.position.time, "");
  EXPECT_EQ(read.position.datetime, "");
  EXPECT_EQ(read.position.offset, "");
}

TEST(TagDecoderPhotoTest, MultiValuedShortAtAnOffsetIsListedAndTheReadGoesOn) {
  Photo photo = testing::GeotaggedPhoto(12.5, -3.25, std::nullopt, "E-M5");
  // Three SHORTs take six bytes, too many for the four-byte value field, so they are stored at an
  // offset. Replacing ifd0 leaves the GPS entries of GeotaggedPhoto in place.
  photo.ifd0 = {Ascii(0x0110, "E-M5"), Shorts(0x0100, {4000, 3000, 1}),
                Shorts(0x0112, {1})};
  testing::ReadOutcome read = ReadBytes(BuildJpeg(photo));
  EXPECT_EQ(read.error, "");
  // Bytes 5 and 6 of the stored SHORTs, as fetched.
  EXPECT_EQ(read.Lines(1), (std::vector<std::string>{
                               "Camera Model: E-M5", "Pixels per row: \x01",
                               "Image orientation: Horizontal (normal)"}));
  // The position comes from the GPS entries, so a right latitude shows that the read went on past
  // the odd entry.
  EXPECT_EQ(testing::LatitudeOf(read.position), "12.500000");
  EXPECT_TRUE(read.listing.completed);
}

}  // namespace
}  // namespace rideridu

// Entry fields as hex texts in the photo's byte order, and their strict
// readings.
#include "exif/value_routines.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/file_error.h"

namespace rideridu {
namespace {

using ::testing::ThrowsMessage;

// Lets a test write the field's bytes in file order; the expected text is then the number they
// make.
std::string Hex(std::initializer_list<uint8_t> bytes, bool intel) {
  std::vector<uint8_t> b(bytes);
  return HexText(b.data(), b.size(), intel);
}

// Digits are upper case, and leading zeros stay, so the text has two digits for each byte.
TEST(HexTextTest, ReadsTheFieldAsOneNumberInEitherByteOrder) {
  EXPECT_EQ(Hex({0x0F, 0x01}, true), "010F");
  EXPECT_EQ(Hex({0x01, 0x0F}, false), "010F");
  EXPECT_EQ(Hex({0x08, 0x00, 0x00, 0x00}, true), "00000008");
  EXPECT_EQ(Hex({0x00, 0x00, 0x00, 0x08}, false), "00000008");
  EXPECT_EQ(Hex({0xFF, 0x0A}, false), "FF0A");
}

TEST(TypeSizeTest, GivesBytesPerValueAndZeroForTypesWithoutSize) {
  // The index is the type number: type 3 takes two bytes and type 5, a rational, eight. Types 0
  // and 13 have no size.
  const int expected[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 0};
  for (int type = 0; type <= 13; ++type)
    EXPECT_EQ(TypeSize(type), expected[type]) << type;
  // Type numbers outside the table, above or below, give zero as well.
  EXPECT_EQ(TypeSize(65535), 0);
  EXPECT_EQ(TypeSize(-1), 0);
}

// Numerator and denominator are four bytes each and are reversed separately; reversing all eight
// at once would swap the two.
TEST(OrderRationalTest, ReversesEachHalfOnlyInIntelOrder) {
  std::string bytes("\x01\x00\x00\x00\x02\x00\x00\x00", 8);
  EXPECT_EQ(OrderRational(bytes, true),
            std::string("\x00\x00\x00\x01\x00\x00\x00\x02", 8));
  EXPECT_EQ(OrderRational(bytes, false), bytes);
  // Only the first eight bytes are kept in Intel order; missing ones are NUL.
  EXPECT_EQ(OrderRational(bytes + "xyz", true).size(), 8u);
  // The missing bytes are filled in before the reversal: 05 00 00 00 becomes 00 00 00 05.
  EXPECT_EQ(OrderRational("\x05", true), std::string("\0\0\0\x05\0\0\0\0", 8));
}

TEST(BytesToIntTest, IsBigEndianTwosComplement) {
  EXPECT_EQ(BytesToInt(0x00, 0x00, 0x01, 0x00), 256);
  EXPECT_EQ(BytesToInt(0xFF, 0xFF, 0xFF, 0xFF), -1);
  EXPECT_EQ(BytesToInt(0x01, 0x00, 0x00, 0x00), 16777216);
  // Bytes past the end of the string count as zero: 00 01 is read as 00 01 00 00.
  EXPECT_EQ(BytesToIntAt(std::string("\x00\x01", 2), 0), 0x00010000);
}

TEST(HexToIntTest, ReadsUpToTheFirstNulAsSigned32Bits) {
  EXPECT_EQ(HexToInt("0FA0"), 4000);
  EXPECT_EQ(HexToInt("FFFFFFFF"), -1);
  EXPECT_EQ(HexToInt("80000000"), INT32_MIN);
  EXPECT_EQ(HexToInt("4e"), 78);
  // The letters after the NUL are no hex digits, yet they do no harm because reading has stopped.
  EXPECT_EQ(HexToInt(std::string("31\0zz", 5)), 0x31);
  EXPECT_EQ(HexToInt("000000000000001F"),
            31);  // leading zeros are not significant bits
}

TEST(HexToIntTest, RejectsTextsThatAreNoHexNumber) {
  // "1FFFFFFFF" has 33 significant bits, one too many. Leading space is refused, not skipped.
  for (const char* text : {"", "Not specified", "12G4", "1FFFFFFFF", " 12"}) {
    EXPECT_THROW(HexToInt(text), ConversionError) << text;
  }
  EXPECT_THAT([] { HexToInt("Not specified"); },
              ThrowsMessage<ConversionError>(
                  "'Not specified' is not a valid integer value"));
  // A NUL in front leaves an empty text, which is an error like "".
  EXPECT_THROW(HexToInt(std::string("\0AB", 3)), ConversionError);
}

TEST(DecimalToIntTest, ReadsSignedDecimalWithin32Bits) {
  EXPECT_EQ(DecimalToInt("514"), 514);
  EXPECT_EQ(DecimalToInt("-2147483648"), INT32_MIN);
  EXPECT_EQ(DecimalToInt("+7"), 7);
  // 2147483648 is one above the largest 32-bit value, though its negative is accepted above.
  for (const char* text :
       {"", "-", "2147483648", "12a", "0x10", "Not specified"}) {
    EXPECT_THROW(DecimalToInt(text), ConversionError) << text;
  }
}

}  // namespace
}  // namespace rideridu

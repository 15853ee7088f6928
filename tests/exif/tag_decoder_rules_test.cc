// The value rules of the primary and Exif decoder beyond code lists and
// patterns, on the value texts where their edges lie.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "base/file_error.h"
#include "exif/tag_rules.h"

namespace rideridu {
namespace {

using namespace std::string_literals;

// The sign is dropped before the bits are taken: -3 gives the bits of 3, and 256 (0x100) gives
// eight zeros.
TEST(BitTextTest, GivesLowEightBitsOfTheMagnitude) {
  struct Case {
    int32_t n;
    const char* bits;
  };
  // The magnitude of INT_MIN, 2^31, does not fit an int32_t; its low eight bits are zero. INT_MIN
  // + 1 has the magnitude 0x7FFFFFFF, hence eight ones.
  for (const Case& c :
       {Case{9, "00001001"}, Case{256, "00000000"}, Case{-3, "00000011"},
        Case{0, "00000000"}, Case{255, "11111111"}, Case{0x1FF, "11111111"},
        Case{INT_MIN, "00000000"}, Case{INT_MIN + 1, "11111111"}}) {
    EXPECT_EQ(BitText(c.n), c.bits) << c.n;
  }
}

TEST(HexToCharsTest, ReadsDigitPairs) {
  EXPECT_EQ(HexToChars("30323330"), "0230");
  EXPECT_EQ(HexToChars("41b0"), "A\xB0");
  // An odd last digit makes a character of its own.
  EXPECT_EQ(HexToChars("414"), "A\x04");
  EXPECT_THROW(HexToChars(""), ConversionError);
  EXPECT_THROW(HexToChars("3G"), ConversionError);
  // The s suffix keeps the two NULs in the text. They are no hex digits, so they are refused
  // rather than taken as the end.
  EXPECT_THROW(HexToChars("30\0\0"s), ConversionError);
}

// The form changes somewhere above 0.08 and at or below 0.1. Zero and negative times take the
// decimal form, so no reciprocal of zero is needed. The reciprocal of 1E-320 is beyond the range
// of a double.
TEST(ExposureTimeTextTest, ShortTimesAsFractionsLongOnesWithTwoDecimals) {
  EXPECT_EQ(ExposureTimeText("0.004", '.'), "1/250 sec");
  // The denominator ties to the even integer: 1/0.08 is 12.5.
  EXPECT_EQ(ExposureTimeText("0.08", '.'), "1/12 sec");
  EXPECT_EQ(ExposureTimeText("0.0004", '.'), "1/2500 sec");
  EXPECT_EQ(ExposureTimeText("0.1", '.'), "0.10 sec");
  EXPECT_EQ(ExposureTimeText("0.5", '.'), "0.50 sec");
  EXPECT_EQ(ExposureTimeText("0", '.'), "0.00 sec");
  EXPECT_EQ(ExposureTimeText("-0.5", '.'), "-0.50 sec");
  // The separator serves both ways: it is expected in the value text and written in the result.
  EXPECT_EQ(ExposureTimeText("1,5", ','), "1,50 sec");
  EXPECT_THROW(ExposureTimeText("Not specified", '.'), ConversionError);
  // No integer can stand for 1/x: an error, never an overflow.
  EXPECT_THROW(ExposureTimeText("1E-320", '.'), ConversionError);
}

// 0x19 is 0001 1001: bit 0 says fired, bits 3 and 4 together say auto mode, and the clear bit 6
// says red-eye off. 0x5F has bit 6 set as well. With bit 0 clear, as in 0x18, the mode and red-eye
// parts are left out.
TEST(FlashTextTest, ReadsFiredModeAndRedEyeBits) {
  EXPECT_EQ(FlashText(0x19), "Fired / auto mode / red-eye off");
  EXPECT_EQ(FlashText(0x5F), "Fired / auto mode / red-eye on");
  EXPECT_EQ(FlashText(0x01), "Fired / red-eye off");
  EXPECT_EQ(FlashText(0x18), "Did not fire");
  EXPECT_EQ(FlashText(0x00), "Did not fire");
}

// Digits 1 to 3 give YCbCr, digits 4 to 6 give RGB, and zeros alone give "Not defined". Since
// order does not matter, the function needs no byte order argument.
TEST(ComponentConfigurationTextTest, OnlyWhichDigitsOccurMatters) {
  EXPECT_EQ(ComponentConfigurationText("00030201"), "YCbCr");
  EXPECT_EQ(ComponentConfigurationText("01020300"), "YCbCr");
  EXPECT_EQ(ComponentConfigurationText("03020100"), "YCbCr");
  EXPECT_EQ(ComponentConfigurationText("04050600"), "RGB");
  EXPECT_EQ(ComponentConfigurationText("00000000"), "Not defined");
  EXPECT_EQ(ComponentConfigurationText("7788"), "");
}

// The hex text is the field read as one number, so in Intel order the first file byte is its last
// pair: "00003235" holds 35 32 00 00 in the file, the characters "52".
TEST(SubSecondTextTest, TakesTheFirstTwoBytesInFileOrder) {
  EXPECT_EQ(SubSecondText("00003235", true), "52");
  EXPECT_EQ(SubSecondText("35320000", false), "52");
  // "0" and NUL: 16 * 0 + 0 - 48.
  EXPECT_EQ(SubSecondText("30000000", false), "0-48");
  // A pair with a hex letter is an error, and so is an Intel text of four digits instead of eight.
  EXPECT_THROW(SubSecondText("3A320000", false), ConversionError);
  EXPECT_THROW(SubSecondText("3532", true), ConversionError);
}

TEST(VersionTextTest, GivesCharactersInFileOrder) {
  // In Intel order the pairs are taken from the end: 30, 32, 33, 30 spell "0230".
  EXPECT_EQ(VersionText("30333230", true), "0230");
  EXPECT_EQ(VersionText("30323330", false), "0230");
  EXPECT_THROW(VersionText("", true), ConversionError);
}

// The byte lies in the last pair in Intel order and in the first pair in Motorola order.
// "0A000000" therefore gives its second digit, A, which is 10.
TEST(OneByteCodeTest, ReadsTheLowDigitOfTheByte) {
  EXPECT_EQ(OneByteCode("00000003", true, 0), 3);
  EXPECT_EQ(OneByteCode("0A000000", false, 0), 10);
  // Other lengths: File source reads the last digit, Scene type the fourth.
  EXPECT_EQ(OneByteCode("0003", true, 0), 3);
  EXPECT_EQ(OneByteCode("0001", true, 4), 1);
  EXPECT_THROW(OneByteCode("", true, 0), ConversionError);
  // A text of two digits has no fourth one to read.
  EXPECT_THROW(OneByteCode("01", true, 4), ConversionError);
}

// Codes 0 to 6 stand for R, G, B, Cy, Ma, Y and W; others, such as 7 and 0xFF, add nothing. The
// ninth code below, a B, is dropped.
TEST(ColourFilterPatternTextTest, NamesTheFirstEightCodes) {
  EXPECT_EQ(ColourFilterPatternText("\0\x02\0\x02\0\x01\x01\x02"s), "RBRBRGGB");
  EXPECT_EQ(ColourFilterPatternText("\x03\x04\x05\x06\x07\xFF"s), "CyMaYW");
  EXPECT_EQ(ColourFilterPatternText("\x01\x01\x01\x01\x01\x01\x01\x01\x02"s),
            "GGGGGGGG");
  EXPECT_EQ(ColourFilterPatternText(""), "");
}

// 3615.06 + 1 is 3616.06, cut to 3616. Truncation goes towards zero, so -3.5 + 1 = -2.5 gives -2,
// where rounding down would give -3.
TEST(FocalPlaneResolutionTextTest, AddsOneThenTruncates) {
  EXPECT_EQ(FocalPlaneResolutionText("3615.06", '.'), "3616 pixels/unit");
  EXPECT_EQ(FocalPlaneResolutionText("4000", '.'), "4001 pixels/unit");
  EXPECT_EQ(FocalPlaneResolutionText("-3.5", '.'), "-2 pixels/unit");
  EXPECT_EQ(FocalPlaneResolutionText("3615,06", ','), "3616 pixels/unit");
  EXPECT_THROW(FocalPlaneResolutionText("1E300", '.'), ConversionError);
  EXPECT_THROW(FocalPlaneResolutionText("", '.'), ConversionError);
}

TEST(BitsPerSampleTextTest, CountsMissingCharactersAsZero) {
  EXPECT_EQ(BitsPerSampleText("\x08\0\x08\0"s), "8 0 8 0");
  EXPECT_EQ(BitsPerSampleText("\x0A"), "10 0 0 0");
  // Bytes count as unsigned, so FF is 255 and not -1; a fifth byte is ignored.
  EXPECT_EQ(BitsPerSampleText("\xFF\xFF\xFF\xFF\xFF"), "255 255 255 255");
  EXPECT_EQ(BitsPerSampleText(""), "0 0 0 0");
}

}  // namespace
}  // namespace rideridu

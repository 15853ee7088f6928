// Number patterns and the general decimal form.
#include "exif/number_format.h"

#include <gtest/gtest.h>

#include "base/file_error.h"

namespace rideridu {
namespace {

// Checks the two ways a number becomes text and the one way text becomes a number. FormatNumber
// fills a pattern of 0 and # places, FormatGeneral picks the shortest plain or exponent form, and
// ParseDecimal accepts a whole decimal number or throws ConversionError. All three take the
// decimal separator as an optional last argument, a point by default.
struct PatternCase {
  double value;
  const char* pattern;
  const char* expected;
};

// A 0 place is written even when empty, a # place is not: 0.5 gives ".50" with "###.00" but 7
// gives "7" with "###0.##". Rounding comes first, so 99.999 carries to 100 and then drops its
// decimals, and -0.001 becomes 0.00 without a minus. Digits before the point are never cut,
// however short the pattern.
TEST(FormatNumberTest, AppliesPatternsWithHalvesAwayFromZero) {
  const PatternCase cases[] = {
      {2.8, "##0.00", "2.80"},
      {0.004, "##0.00", "0.00"},
      {5.6, "#0.0", "5.6"},
      {0.66, "##0.0", "0.7"},
      {2.97, "###.00", "2.97"},
      {0.5, "###.00", ".50"},
      {25, "###.0", "25.0"},
      {0.5, "###.0", ".5"},
      {7, "###0.##", "7"},
      {7.5, "###0.##", "7.5"},
      {7.25, "###0.##", "7.25"},
      {7, "##0.00", "7.00"},
      {1.0 / 3, "###0.####", "0.3333"},
      {2.5, "###0.####", "2.5"},
      {120.5, "###0.##", "120.5"},
      {0.125, "#0.00", "0.13"},
      {-0.125, "#0.00", "-0.13"},
      {9.995, "##0.00", "10.00"},
      {99.999, "###0.##", "100"},
      {33.8567833333, "#0.000000", "33.856783"},
      {0.1246251, "#0.000000", "0.124625"},
      {51.5012345, "####.00000", "51.50123"},
      {-0.1234567, "####.00000", "-.12346"},
      {0.5, "####.00000", ".50000"},
      {-0.001, "##0.00", "0.00"},
      {1234567.891, "#0.00", "1234567.89"},
      {0, "#0.000000", "0.000000"},
      {0, "###.0", ".0"},
  };
  for (const PatternCase& c : cases) {
    EXPECT_EQ(FormatNumber(c.value, c.pattern), c.expected)
        << c.value << " " << c.pattern;
  }
}

TEST(FormatNumberTest, RoundsTheDecimalValueTheUserSees) {
  // 2.675 is stored as 2.67499999...; a user reading 2.675 expects 2.68.
  EXPECT_EQ(FormatNumber(2.675, "##0.00"), "2.68");
  // 1.005 is also stored slightly below its decimal value, so rounding the stored binary value
  // would give 1.00.
  EXPECT_EQ(FormatNumber(1.005, "##0.00"), "1.01");
  EXPECT_EQ(FormatNumber(-2.675, "##0.00"), "-2.68");
}

TEST(FormatNumberTest, UsesTheGivenDecimalSeparator) {
  EXPECT_EQ(FormatNumber(2.8, "##0.00", ','), "2,80");
  // No decimals are left, so the separator is dropped with them.
  EXPECT_EQ(FormatNumber(7, "###0.##", ','), "7");
}

// 300/7 is cut to 15 digits. 123456789012345 just fits, while 1e15 would need 16 and takes an
// exponent; on the small side 0.00001 is still plain and 0.0000015 is not.
TEST(FormatGeneralTest, WritesUpTo15SignificantDigits) {
  const std::pair<double, const char*> cases[] = {
      {300.0 / 7, "42.8571428571429"},
      {72, "72"},
      {0.5, "0.5"},
      {2.0 / 3, "0.666666666666667"},
      {-1.25, "-1.25"},
      {0.00001, "0.00001"},
      {0.0000015, "1.5E-6"},
      {123456789012345.0, "123456789012345"},
      {1e15, "1E15"},
      {0, "0"},
      {1e-300, "1E-300"},
  };
  for (auto [value, expected] : cases)
    EXPECT_EQ(FormatGeneral(value), expected) << value;
  EXPECT_EQ(FormatGeneral(42.5, ','), "42,5");
}

TEST(ParseDecimalTest, ReadsDecimalNumbersStrictly) {
  EXPECT_DOUBLE_EQ(ParseDecimal("1.5"), 1.5);
  EXPECT_DOUBLE_EQ(ParseDecimal(" -2 "), -2);
  EXPECT_DOUBLE_EQ(ParseDecimal("+.5"), 0.5);
  EXPECT_DOUBLE_EQ(ParseDecimal("1.5E-6"), 1.5e-6);
  EXPECT_DOUBLE_EQ(ParseDecimal("1,5", ','), 1.5);
  // The whole text must be a number: a trailing letter, a lone point, an exponent without digits
  // or the other separator each throw.
  for (const char* text : {"", "Not specified", "1.5x", ".", "1e", "1,5"}) {
    EXPECT_THROW(ParseDecimal(text), ConversionError) << text;
  }
}

}  // namespace
}  // namespace rideridu

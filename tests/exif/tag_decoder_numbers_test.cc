// The number patterns and the general decimal form that the decoders write
// their numbers with, and the strict reading of decimal texts.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "exif/errors.h"
#include "exif/number_format.h"

namespace rideridu {
namespace {

struct PatternCase {
  double value;
  const char* pattern;
  const char* text;
};

class NumberPatternTest : public ::testing::TestWithParam<PatternCase> {};

TEST_P(NumberPatternTest, RoundsTheShownDecimalsHalfAwayFromZero) {
  EXPECT_EQ(FormatNumber(GetParam().value, GetParam().pattern),
            GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    DecoderPatterns, NumberPatternTest,
    ::testing::Values(
        PatternCase{2.8, "##0.00", "2.80"},
        PatternCase{0.004, "##0.00", "0.00"},
        // Judged on the decimal the user reads, not on the binary value
        // just below it.
        PatternCase{2.675, "##0.00", "2.68"},
        PatternCase{1.005, "##0.00", "1.01"},
        PatternCase{-2.675, "##0.00", "-2.68"},
        PatternCase{0.125, "##0.00", "0.13"},
        PatternCase{-0.004, "##0.00", "0.00"},
        PatternCase{1234.5, "##0.00", "1234.50"},
        PatternCase{9.995, "##0.00", "10.00"}, PatternCase{5.6, "#0.0", "5.6"},
        PatternCase{0.66, "#0.0", "0.7"}, PatternCase{0.05, "#0.0", "0.1"},
        PatternCase{-0.05, "#0.0", "-0.1"}, PatternCase{0.25, "#0.0", "0.3"},
        PatternCase{5, "##0.0", "5.0"}, PatternCase{2.97, "###.00", "2.97"},
        PatternCase{0.5, "###.00", ".50"}, PatternCase{0.004, "###.00", ".00"},
        PatternCase{0.995, "###.00", "1.00"}, PatternCase{25, "###.0", "25.0"},
        PatternCase{0.5, "###.0", ".5"}, PatternCase{0.96, "###.0", "1.0"},
        PatternCase{-0.5, "###.0", "-.5"}));

INSTANTIATE_TEST_SUITE_P(
    GpsPatterns, NumberPatternTest,
    ::testing::Values(PatternCase{51.5, "#0.000000", "51.500000"},
                      PatternCase{0.0000005, "#0.000000", "0.000001"},
                      PatternCase{-122.2567805, "#0.000000", "-122.256781"},
                      PatternCase{-0.0000004, "#0.000000", "0.000000"},
                      PatternCase{99.59, "###0.##", "99.59"},
                      PatternCase{100, "###0.##", "100"},
                      PatternCase{8.5, "###0.##", "8.5"},
                      PatternCase{0.001, "###0.##", "0"},
                      PatternCase{2.00005, "###0.####", "2.0001"},
                      PatternCase{0.5, "####.00000", ".50000"}));

TEST(NumberPatternTest, WritesTheGivenDecimalSeparator) {
  EXPECT_EQ(FormatNumber(2.8, "##0.00", ','), "2,80");
  EXPECT_EQ(FormatNumber(0.5, "###.0", ','), ",5");
  EXPECT_EQ(FormatNumber(100, "###0.##", ','), "100");
}

TEST(GeneralFormTest, FifteenSignificantDigitsWithoutTrailingZeros) {
  struct Case {
    double value;
    const char* text;
  };
  for (const Case& c : {
           Case{72, "72"},
           Case{300.0 / 7, "42.8571428571429"},
           Case{2.0 / 3, "0.666666666666667"},
           Case{-2.0 / 3, "-0.666666666666667"},
           Case{0.1 + 0.2, "0.3"},
           Case{0.5, "0.5"},
           Case{0, "0"},
           Case{0.00001, "0.00001"},
           Case{0.000001, "1E-6"},
           Case{1.5e-6, "1.5E-6"},
           Case{123456789012345.0, "123456789012345"},
           Case{1e15, "1E15"},
           Case{-2147483648.0, "-2147483648"},
       }) {
    EXPECT_EQ(FormatGeneral(c.value), c.text) << c.value;
  }
  EXPECT_EQ(FormatGeneral(300.0 / 7, ','), "42,8571428571429");
}

TEST(ParseDecimalTest, ReadsOnlyWholeDecimalTexts) {
  EXPECT_DOUBLE_EQ(ParseDecimal("2.8"), 2.8);
  EXPECT_DOUBLE_EQ(ParseDecimal(" -0.5 "), -0.5);
  EXPECT_DOUBLE_EQ(ParseDecimal("1E-6"), 1e-6);
  EXPECT_DOUBLE_EQ(ParseDecimal("2,8", ','), 2.8);
  for (const char* bad : {"", "2,8", "2.8x", "Not specified", "1/250", "."}) {
    EXPECT_THROW(ParseDecimal(bad), ConversionError) << bad;
  }
}

TEST(LocaleDecimalSeparatorTest, IsAFullStopInThePosixLocale) {
  const char* saved = std::getenv("LC_ALL");
  std::string saved_value = saved != nullptr ? saved : "";
  setenv("LC_ALL", "C", 1);
  EXPECT_EQ(LocaleDecimalSeparator(), '.');
  if (saved != nullptr) {
    setenv("LC_ALL", saved_value.c_str(), 1);
  } else {
    unsetenv("LC_ALL");
  }
}

}  // namespace
}  // namespace rideridu

// Number texts at the edges the decoders meet beyond the pattern table of
// number_format_test.cc: halves of the first decimal, values that round to
// zero or up to the next integer, and the environment's separator.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "exif/number_format.h"

namespace rideridu {
namespace {

TEST(DecoderNumberTextTest, PatternEdges) {
  struct Case {
    double value;
    const char* pattern;
    const char* text;
  };
  for (const Case& c : {
           Case{0.05, "#0.0", "0.1"},
           Case{-0.05, "#0.0", "-0.1"},
           Case{0.995, "###.00", "1.00"},
           Case{0.96, "###.0", "1.0"},
           Case{-0.5, "###.0", "-.5"},
           Case{-0.0000004, "#0.000000", "0.000000"},
           Case{-122.2567805, "#0.000000", "-122.256781"},
           Case{2.00005, "###0.####", "2.0001"},
           Case{0.001, "###0.##", "0"},
       }) {
    EXPECT_EQ(FormatNumber(c.value, c.pattern), c.text)
        << c.value << " " << c.pattern;
  }
  EXPECT_EQ(FormatNumber(0.5, "###.0", ','), ",5");
}

TEST(DecoderNumberTextTest, GeneralFormOfRationalQuotients) {
  EXPECT_EQ(FormatGeneral(-2.0 / 3), "-0.666666666666667");
  EXPECT_EQ(FormatGeneral(0.1 + 0.2), "0.3");
  EXPECT_EQ(FormatGeneral(1.0 / 1000000), "1E-6");
  EXPECT_EQ(FormatGeneral(-2147483648.0), "-2147483648");
}

TEST(DecoderNumberTextTest, LocaleSeparatorIsAFullStopInThePosixLocale) {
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

// Escaping of the texts that the pages write into their scripts and addresses.
#include "output/script_text.h"

#include <gtest/gtest.h>

#include "output/marker_icons.h"

namespace rideridu {
namespace {

// Pins down the exact output of the helpers that make text fit for a script string, a query value,
// a path and a file URL, and the icon file that a marker number selects. Tables of EscapeCase pair
// an input with its whole expected result, and the script and folder tests share that struct, so
// `escaped` is a URL in the second. Both loops print the input when a comparison fails, which
// tells the failing row from its neighbours.
struct EscapeCase {
  std::string text;
  std::string escaped;
};

TEST(EscapeScriptTextTest, NoTextCanEndTheStringTheScriptOrTheMarkup) {
  const EscapeCase cases[] = {
      {"IMG_0042", "IMG_0042"},
      {"Q&A", "Q&amp;A"},
      {"</script><script>alert(1)</script>",
       "&lt;/script&gt;&lt;script&gt;alert(1)&lt;/script&gt;"},
      {"say \"hi\" 'x'", "say &quot;hi&quot; &#39;x&#39;"},
      {"C:\\dir\\", "C:\\\\dir\\\\"},
      {"a\nb\rc\td", "a\\nb\\rc\\td"},
      {std::string("nul\0x", 5), "nul\\u0000x"},
      {"\x1b\x7f", "\\u001B\\u007F"},
      {"Caf\xc3\xa9", "Caf\\u00E9"},               // valid UTF-8
      {"Caf\xe9 12\xb0", "Caf\\u00E9 12\\u00B0"},  // Windows-1252
      {"\xe2\x80\xa8",
       "\\u2028"},  // a line separator ends a line in old scripts
      {"\xf0\x9f\x93\xb7",
       "\\uD83D\\uDCF7"},  // outside the BMP: two UTF-16 units
  };
  for (const EscapeCase& c : cases) {
    EXPECT_EQ(EscapeScriptText(c.text), c.escaped) << c.text;
  }
}

TEST(PercentEncodeTest, KeepsOnlyUnreservedCharacters) {
  EXPECT_EQ(PercentEncodeQueryValue("AIza-Sy_0.9~"), "AIza-Sy_0.9~");
  // A space becomes %20 and not a plus sign, and the two UTF-8 bytes of the last letter are
  // encoded one by one, as %C3%A9.
  EXPECT_EQ(PercentEncodeQueryValue("k &\"'<>#/+\xc3\xa9"),
            "k%20%26%22%27%3C%3E%23%2F%2B%C3%A9");
  // Slashes stay as separators and so does the colon of the drive letter, while a colon further
  // down the path becomes %3A.
  EXPECT_EQ(PercentEncodePath("/C:/a b/c:d/"), "/C:/a%20b/c%3Ad/");
}

TEST(PinsUrlPrefixTest, IsTheFileUrlOfThePinsFolder) {
  const EscapeCase cases[] = {
      {"/opt/rideridu", "file:///opt/rideridu/pins/"},
      {"/opt/rideridu/", "file:///opt/rideridu/pins/"},
      {"C:\\Tools\\Maps\\", "file:///C:/Tools/Maps/pins/"},
      {"/home/ann/My Maps #1/it's",
       "file:///home/ann/My%20Maps%20%231/it%27s/pins/"},
      {"/home/a\\b", "file:///home/a%5Cb/pins/"},  // a backslash is data here
      {"/srv/caf\xc3\xa9", "file:///srv/caf%C3%A9/pins/"},
  };
  for (const EscapeCase& c : cases) {
    EXPECT_EQ(PinsUrlPrefix(c.text), c.escaped) << c.text;
  }
}

TEST(MarkerIconFileTest, NamesTheTwelveIconsAndFallsBackToTheRedDot) {
  EXPECT_EQ(MarkerIconFile(0), "red-dot.png");
  EXPECT_EQ(MarkerIconFile(3), "yel-dot.png");
  EXPECT_EQ(MarkerIconFile(9), "black-dot.png");
  EXPECT_EQ(MarkerIconFile(11), "black-pin.png");
  // Numbers 0 to 11 have icons, so 12 and -1 are the nearest values outside on either side.
  EXPECT_EQ(MarkerIconFile(12), "red-dot.png");
  EXPECT_EQ(MarkerIconFile(-1), "red-dot.png");
}

}  // namespace
}  // namespace rideridu

// The escapers of every target language, and the addresses of the pins.
#include "output/escape.h"

#include <gtest/gtest.h>

#include "output/marker_icons.h"

namespace rideridu {
namespace {

struct EscapeCase {
  std::string text;
  std::string escaped;
};

// One row per input, one column per target language: no text can end the
// string, element or markup it is written into, and every non-ASCII
// character reads the same whatever encoding the reader guesses.
TEST(EscapeTest, EachTargetGetsItsOwnForm) {
  struct Row {
    std::string text;
    std::string html, script, json, xml;
  };
  const Row rows[] = {
      {"IMG_0042", "IMG_0042", "IMG_0042", "\"IMG_0042\"", "IMG_0042"},
      {"Q&A", "Q&amp;A", "Q&amp;A", "\"Q&A\"", "Q&amp;A"},
      {"</script><b>", "&lt;/script&gt;&lt;b&gt;", "&lt;/script&gt;&lt;b&gt;",
       "\"</script><b>\"", "&lt;/script&gt;&lt;b&gt;"},
      {"say \"hi\" 'x'", "say &quot;hi&quot; &#39;x&#39;",
       "say &quot;hi&quot; &#39;x&#39;", "\"say \\\"hi\\\" 'x'\"",
       "say &quot;hi&quot; &apos;x&apos;"},
      {"C:\\dir\\", "C:\\dir\\", "C:\\\\dir\\\\", "\"C:\\\\dir\\\\\"",
       "C:\\dir\\"},
      {"a\nb\rc\td", "a b c d", "a\\nb\\rc\\td", "\"a\\nb\\rc\\td\"",
       "a&#xA;b&#xD;c&#x9;d"},
      {std::string("nul\0x", 5), "nul x", "nul\\u0000x", "\"nul\\u0000x\"",
       "nul\xef\xbf\xbdx"},
      {"\x1b\x7f", "  ", "\\u001B\\u007F", "\"\\u001b\\u007f\"",
       "\xef\xbf\xbd\x7f"},
      // Valid UTF-8 is read as UTF-8, anything else as Windows-1252.
      {"Caf\xc3\xa9", "Caf&#233;", "Caf\\u00E9", "\"Caf\xc3\xa9\"",
       "Caf\xc3\xa9"},
      {"Caf\xe9 12\xb0", "Caf&#233; 12&#176;", "Caf\\u00E9 12\\u00B0",
       "\"Caf\xc3\xa9 12\xc2\xb0\"", "Caf\xc3\xa9 12\xc2\xb0"},
      // A line separator ends a line in old scripts.
      {"\xe2\x80\xa8", "&#8232;", "\\u2028", "\"\xe2\x80\xa8\"",
       "\xe2\x80\xa8"},
      // Outside the BMP: two UTF-16 units in a script.
      {"\xf0\x9f\x93\xb7", "&#128247;", "\\uD83D\\uDCF7",
       "\"\xf0\x9f\x93\xb7\"", "\xf0\x9f\x93\xb7"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(EscapeHtmlText(row.text), row.html);
    EXPECT_EQ(EscapeHtmlAttribute(row.text), row.html);
    EXPECT_EQ(EscapeScriptText(row.text), row.script);
    EXPECT_EQ(JsonString(row.text), row.json);
    EXPECT_EQ(XmlText(row.text), row.xml);
  }
}

TEST(PercentEncodeTest, KeepsOnlyUnreservedCharacters) {
  EXPECT_EQ(PercentEncodeQueryValue("AIza-Sy_0.9~"), "AIza-Sy_0.9~");
  EXPECT_EQ(PercentEncodeQueryValue("k &\"'<>#/+\xc3\xa9"),
            "k%20%26%22%27%3C%3E%23%2F%2B%C3%A9");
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
  EXPECT_EQ(MarkerIconFile(12), "red-dot.png");
  EXPECT_EQ(MarkerIconFile(-1), "red-dot.png");
}

}  // namespace
}  // namespace rideridu

// Names shown as they are: two names never look alike, and none can break a
// line or turn the text around it.
#include "sweep/shown_name.h"

#include <gtest/gtest.h>

#include <string>

namespace rideridu {
namespace {

struct NameCase {
  std::string bytes;
  std::string in_documents;  // NameEscapes::kUndecodable
  std::string everywhere;    // NameEscapes::kAll
};

TEST(ShownNameTest, UndecodableBytesAndControlsAreMadeVisible) {
  const NameCase cases[] = {
      {"caf\xc3\xa9", "caf\xc3\xa9", "caf\xc3\xa9"},
      {"caf\xe9", "caf\\xE9", "caf\\xE9"},
      {"caf\\xE9", "caf\\\\xE9", "caf\\\\xE9"},  // a backslash cannot pose
      {"\xc3", "\\xC3", "\\xC3"},                // cut UTF-8
      {"\xc0\xaf", "\\xC0\\xAF", "\\xC0\\xAF"},  // overlong
      {"\xed\xa0\x80", "\\xED\\xA0\\x80", "\\xED\\xA0\\x80"},  // a surrogate
      {"\xf0\x9f\x93\xb7 ok", "\xf0\x9f\x93\xb7 ok", "\xf0\x9f\x93\xb7 ok"},
      // A newline would forge a line of a message; ESC drives a terminal.
      {"a\nrideridu-cli: b.jpg", "a\nrideridu-cli: b.jpg",
       "a\\x0Arideridu-cli: b.jpg"},
      {"\x1b]0;x\x07.jpg", "\x1b]0;x\x07.jpg", "\\x1B]0;x\\x07.jpg"},
      {"tab\there\x7f", "tab\there\x7f", "tab\\x09here\\x7F"},
      {"c1\xc2\x9b", "c1\xc2\x9b", "c1\\u009B"},  // CSI as U+009B
      // U+202E turns "gpj.exe" around; U+2066 and U+200F are its kin.
      {"\xe2\x80\xaegpj.exe", "\xe2\x80\xaegpj.exe", "\\u202Egpj.exe"},
      {"\xe2\x81\xa6x\xe2\x80\x8f", "\xe2\x81\xa6x\xe2\x80\x8f",
       "\\u2066x\\u200F"},
  };
  for (const NameCase& c : cases) {
    EXPECT_EQ(ShownName(c.bytes, NameEscapes::kUndecodable), c.in_documents)
        << c.bytes;
    EXPECT_EQ(ShownName(c.bytes), c.everywhere) << c.bytes;
  }
}

}  // namespace
}  // namespace rideridu

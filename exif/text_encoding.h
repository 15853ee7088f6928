// Where a core text meets the outside: valid UTF-8 stays as it is, anything
// else is taken as Windows-1252 (the degree sign byte 0xB0 becomes U+00B0).
#pragma once

#include <string>
#include <string_view>

namespace rideridu {

bool IsValidUtf8(std::string_view bytes);
// The text as Unicode code points under the rule above.
std::u32string DecodeText(std::string_view bytes);
std::string ToUtf8(std::string_view bytes);
// Code points to UTF-8.
std::string EncodeUtf8(std::u32string_view text);

}  // namespace rideridu

// Escaping for the map pages: HTML character references, script-string escapes
// and percent-encoding.
#include "script_text.h"

#include <cctype>

#include "exif/text_encoding.h"

namespace rideridu {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

void AppendUnitEscape(std::string& out, uint32_t unit) {
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4)
    out += kHexDigits[(unit >> shift) & 0xF];
}

void AppendCodePointEscape(std::string& out, char32_t c) {
  if (c > 0xFFFF) {
    // Splits a code point beyond 16 bits into a surrogate pair: U+1F600 leaves 0xF600, whose upper
    // bits 0x3D give D83D and lower ten bits 0x200 give DE00.
    const uint32_t v = static_cast<uint32_t>(c) - 0x10000;
    AppendUnitEscape(out, 0xD800 + (v >> 10));
    AppendUnitEscape(out, 0xDC00 + (v & 0x3FF));
  } else {
    AppendUnitEscape(out, static_cast<uint32_t>(c));
  }
}

// The unsigned parameter keeps bytes from 0x80 up non-negative, as std::isalnum requires.
bool IsUnreserved(unsigned char c) {
  return std::isalnum(c) != 0 || c == '-' || c == '.' || c == '_' || c == '~';
}

void AppendPercent(std::string& out, unsigned char c) {
  out += '%';
  out += kHexDigits[c >> 4];
  out += kHexDigits[c & 0xF];
}

}  // namespace

bool AppendMarkupReference(std::string& out, char32_t c) {
  switch (c) {
    case '&':
      out += "&amp;";
      return true;
    case '<':
      out += "&lt;";
      return true;
    case '>':
      out += "&gt;";
      return true;
    case '"':
      out += "&quot;";
      return true;
    case '\'':
      out += "&#39;";
      return true;
    default:
      return false;
  }
}

std::string EscapeScriptText(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  // The character references come first and bring no backslash or control
  // character, so one pass over the code points gives the same text as two.
  for (char32_t c : DecodeText(text)) {
    // Quotes end here as references, so the switch below needs no case for them.
    if (AppendMarkupReference(out, c)) continue;
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        // What passes this test lies in 0x20 to 0x7E, so the cast to char loses nothing.
        if (c < 0x20 || c >= 0x7F) {
          AppendCodePointEscape(out, c);
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out;
}

std::string PercentEncodeQueryValue(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Works on bytes, not code points: a UTF-8 é (C3 A9) becomes %C3%A9.
  for (unsigned char c : text) {
    if (IsUnreserved(c)) {
      out += static_cast<char>(c);
    } else {
      AppendPercent(out, c);
    }
  }
  return out;
}

std::string PercentEncodePath(std::string_view path) {
  // The colon of "/C:/" or "C:/" names a drive; anywhere else it is data.
  size_t drive_colon = std::string_view::npos;
  // The size checks come first so that the indexing stays inside short or empty paths.
  if (path.size() >= 3 && path[0] == '/' &&
      std::isalpha(static_cast<unsigned char>(path[1])) && path[2] == ':') {
    drive_colon = 2;
  } else if (path.size() >= 2 &&
             std::isalpha(static_cast<unsigned char>(path[0])) &&
             path[1] == ':') {
    drive_colon = 1;
  }
  std::string out;
  out.reserve(path.size());
  for (size_t i = 0; i < path.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(path[i]);
    // Without a drive, drive_colon is npos, which i never reaches, so every colon becomes %3A. A
    // percent sign is encoded too, so an already encoded path would be encoded twice.
    if (IsUnreserved(c) || c == '/' || i == drive_colon) {
      out += static_cast<char>(c);
    } else {
      AppendPercent(out, c);
    }
  }
  return out;
}

}  // namespace rideridu

// The writers' escapers, one per target language.
#include "escape.h"

#include "exif/text_encoding.h"

namespace rideridu {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// & < > " ' as the references HTML and page scripts use.
bool AppendMarkupReference(std::string& out, char32_t c) {
  // False means that nothing was appended and the caller still has to write the character.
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

void AppendUnitEscape(std::string& out, uint32_t unit) {
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4)
    out += kHexDigits[(unit >> shift) & 0xF];
}

void AppendCodePointEscape(std::string& out, char32_t c) {
  if (c > 0xFFFF) {
    const uint32_t v = static_cast<uint32_t>(c) - 0x10000;
    AppendUnitEscape(out, 0xD800 + (v >> 10));
    AppendUnitEscape(out, 0xDC00 + (v & 0x3FF));
  } else {
    AppendUnitEscape(out, static_cast<uint32_t>(c));
  }
}

// ASCII only: the locale must not change a URL.
bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
}

bool IsAsciiLetter(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

void AppendPercent(std::string& out, unsigned char c) {
  out += '%';
  out += kHexDigits[c >> 4];
  out += kHexDigits[c & 0xF];
}

}  // namespace

std::string EscapeHtmlText(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char32_t c : DecodeText(bytes)) {
    if (AppendMarkupReference(out, c)) continue;
    // Tabs and line ends count as control characters here and become spaces as well.
    if (c < 0x20 || c == 0x7F) {
      out += ' ';
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += "&#" + std::to_string(static_cast<uint32_t>(c)) + ";";
    }
  }
  return out;
}

// The value must stand in quotation marks: spaces and "=" pass unchanged and would end or split an
// unquoted one.
std::string EscapeHtmlAttribute(std::string_view bytes) {
  return EscapeHtmlText(bytes);
}

std::string EscapeScriptText(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + 8);
  // The character references come first and bring no backslash or control
  // character, so one pass over the code points gives the same text as two.
  for (char32_t c : DecodeText(bytes)) {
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
        // The non-ASCII characters escaped here include U+2028 and U+2029, which older JavaScript
        // takes as line ends inside a string.
        if (c < 0x20 || c >= 0x7F) {
          AppendCodePointEscape(out, c);
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out;
}

// Collects code points and encodes them once at the end, so characters beyond ASCII stay
// themselves instead of becoming escapes.
std::string JsonString(std::string_view bytes) {
  static constexpr char kLowerHex[] = "0123456789abcdef";
  std::u32string out = U"\"";
  for (char32_t c : DecodeText(bytes)) {
    switch (c) {
      case '"':
        out += U"\\\"";
        break;
      case '\\':
        out += U"\\\\";
        break;
      case '\n':
        out += U"\\n";
        break;
      case '\r':
        out += U"\\r";
        break;
      case '\t':
        out += U"\\t";
        break;
      default:
        if (c < 0x20 || c == 0x7F) {
          out += U"\\u00";
          out += static_cast<char32_t>(kLowerHex[c >> 4]);
          out += static_cast<char32_t>(kLowerHex[c & 0xF]);
        } else if (c >= 0xD800 && c <= 0xDFFF) {
          out += U'\uFFFD';  // a lone surrogate is no character
        } else {
          out += c;
        }
    }
  }
  out += U'"';
  return EncodeUtf8(out);
}

// Tab and line ends are written as references because an XML parser would otherwise turn them into
// spaces in an attribute value, and a carriage return in text into a line feed.
std::string XmlText(std::string_view bytes) {
  std::u32string out;
  out.reserve(bytes.size());
  for (char32_t c : DecodeText(bytes)) {
    switch (c) {
      case '&':
        out += U"&amp;";
        break;
      case '<':
        out += U"&lt;";
        break;
      case '>':
        out += U"&gt;";
        break;
      case '"':
        out += U"&quot;";
        break;
      case '\'':
        out += U"&apos;";
        break;
      case '\t':
        out += U"&#x9;";
        break;
      case '\n':
        out += U"&#xA;";
        break;
      case '\r':
        out += U"&#xD;";
        break;
      default:
        // XML 1.0 forbids these characters even as references, so they are replaced rather than
        // escaped.
        if (c < 0x20 || (c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFE ||
            c == 0xFFFF || c > 0x10FFFF) {
          out += U'\uFFFD';
        } else {
          out += c;
        }
    }
  }
  return EncodeUtf8(out);
}

// Works on the bytes as they come, without decoding them: a UTF-8 é, the bytes C3 A9, gives
// %C3%A9. A slash becomes %2F, so the result stays a single path segment.
std::string PercentEncodeQueryValue(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (unsigned char c : bytes) {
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
  // Only a colon right after the leading letter is kept: "/C:/a b:c" gives "/C:/a%20b%3Ac".
  if (path.size() >= 3 && path[0] == '/' &&
      IsAsciiLetter(static_cast<unsigned char>(path[1])) && path[2] == ':') {
    drive_colon = 2;
  } else if (path.size() >= 2 &&
             IsAsciiLetter(static_cast<unsigned char>(path[0])) &&
             path[1] == ':') {
    drive_colon = 1;
  }
  std::string out;
  out.reserve(path.size());
  for (size_t i = 0; i < path.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(path[i]);
    // Without a drive letter drive_colon is still npos, which no index reaches, so each colon is
    // encoded.
    if (IsUnreserved(c) || c == '/' || i == drive_colon) {
      out += static_cast<char>(c);
    } else {
      AppendPercent(out, c);
    }
  }
  return out;
}

}  // namespace rideridu

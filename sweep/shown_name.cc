// Names shown as they are: undecodable bytes and controls made visible.
#include "sweep/shown_name.h"

namespace rideridu {
namespace {

// Turns the raw bytes of a name into text that can be displayed, one character at a time.
// ShownName asks Utf8CharLength how many bytes form the character at its position; for 0 it
// escapes that single byte, otherwise it decodes the character and then escapes or copies it.
// DecodeCodePoint checks nothing itself, so it must be given a nonzero length from Utf8CharLength.
constexpr char kHex[] = "0123456789ABCDEF";

void AddByteEscape(std::string& out, unsigned byte) {
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 0xF];
}

void AddCodePointEscape(std::string& out, unsigned code_point) {
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) {
    out += kHex[(code_point >> shift) & 0xF];
  }
}

unsigned DecodeCodePoint(std::string_view bytes, size_t at, size_t length) {
  const auto byte = [&](size_t i) {
    return static_cast<unsigned char>(bytes[at + i]);
  };
  switch (length) {
    case 1:
      return byte(0);
    case 2:
      return (byte(0) & 0x1Fu) << 6 | (byte(1) & 0x3Fu);
    case 3:
      return (byte(0) & 0x0Fu) << 12 | (byte(1) & 0x3Fu) << 6 |
             (byte(2) & 0x3Fu);
    default:
      return (byte(0) & 0x07u) << 18 | (byte(1) & 0x3Fu) << 12 |
             (byte(2) & 0x3Fu) << 6 | (byte(3) & 0x3Fu);
  }
}

bool IsBidiControl(unsigned c) {
  return c == 0x061C || c == 0x200E || c == 0x200F ||
         (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

size_t Utf8CharLength(std::string_view s, size_t at) {
  const auto byte = [&](size_t i) {
    // Positions past the end read as 0, which is not a continuation byte, so a character cut off
    // by the end gives 0.
    return i < s.size() ? static_cast<unsigned char>(s[i]) : 0u;
  };
  const unsigned c = byte(at);
  const auto cont = [&](size_t i) { return (byte(i) & 0xC0) == 0x80; };
  if (c < 0x80) return 1;
  if (c >= 0xC2 && c <= 0xDF) return cont(at + 1) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    const unsigned c1 = byte(at + 1);
    // E0 80 would be an overlong form of a value below 0x800, and ED A0 would start the surrogate
    // U+D800.
    if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 > 0x9F)) return 0;
    return cont(at + 1) && cont(at + 2) ? 3 : 0;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    const unsigned c1 = byte(at + 1);
    if ((c == 0xF0 && c1 < 0x90) || (c == 0xF4 && c1 > 0x8F)) return 0;
    return cont(at + 1) && cont(at + 2) && cont(at + 3) ? 4 : 0;
  }
  return 0;
}

std::string ShownName(std::string_view bytes, NameEscapes escapes) {
  const bool all = escapes == NameEscapes::kAll;
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    const size_t n = Utf8CharLength(bytes, i);
    if (n == 0) {
      AddByteEscape(out, static_cast<unsigned char>(bytes[i]));
      // Moves on by one byte, so a valid character right behind a bad byte is still recognised.
      ++i;
      continue;
    }
    const unsigned c = DecodeCodePoint(bytes, i, n);
    if (c == '\\') {
      out += "\\\\";
    } else if (all && (c < 0x20 || c == 0x7F)) {
      AddByteEscape(out, c);
    } else if (all && ((c >= 0x80 && c <= 0x9F) || IsBidiControl(c))) {
      AddCodePointEscape(out, c);
    } else {
      out.append(bytes.substr(i, n));
    }
    i += n;
  }
  return out;
}

}  // namespace rideridu

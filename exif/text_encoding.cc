// UTF-8 when valid, Windows-1252 otherwise.
#include "exif/text_encoding.h"

#include <cstdint>

namespace rideridu {
namespace {

// Windows-1252 bytes 0x80 to 0x9F; the five unassigned bytes keep their C1
// code.
constexpr char32_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Decodes one UTF-8 sequence at i; returns its length, or 0 when invalid.
size_t DecodeUtf8At(std::string_view bytes, size_t i, char32_t& out) {
  // The cast matters because char may be signed: byte 0xC2 would then compare as a negative number
  // and fall into the ASCII branch.
  auto byte = [&](size_t k) { return static_cast<uint8_t>(bytes[k]); };
  uint8_t b0 = byte(i);
  size_t length;
  char32_t cp;
  if (b0 < 0x80) {
    out = b0;
    return 1;
  } else if (b0 >= 0xC2 && b0 <= 0xDF) {
    // 0xC0 and 0xC1 are left out of this range since they could only start overlong forms of
    // ASCII, so the checks further down need no test for length 2.
    length = 2;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    cp = b0 & 0x0F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    cp = b0 & 0x07;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is invalid; this test also keeps the reads of byte(i
  // + k) inside the view.
  if (i + length > bytes.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    uint8_t b = byte(i + k);
    if ((b & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: C2 B0 starts with cp 0x02 and gives 0x02 << 6 | 0x30 =
    // 0xB0, the degree sign.
    cp = (cp << 6) | (b & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
  if ((length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000) ||
      (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
    return 0;
  }
  out = cp;
  return length;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  char32_t cp;
  for (size_t i = 0; i < bytes.size();) {
    size_t length = DecodeUtf8At(bytes, i, cp);
    // Must come before the advance, as a length of 0 would keep the loop at the same byte forever.
    if (length == 0) return false;
    i += length;
  }
  return true;
}

// The choice is made for the whole text: a single invalid sequence makes every byte read as
// Windows-1252, so no text mixes both readings.
std::u32string DecodeText(std::string_view bytes) {
  std::u32string text;
  text.reserve(bytes.size());
  if (IsValidUtf8(bytes)) {
    char32_t cp;
    // The step decodes the same sequence again just for its length, which cannot be 0 after the
    // check above.
    for (size_t i = 0; i < bytes.size(); i += DecodeUtf8At(bytes, i, cp)) {
      DecodeUtf8At(bytes, i, cp);
      text.push_back(cp);
    }
    return text;
  }
  for (char c : bytes) {
    uint8_t b = static_cast<uint8_t>(c);
    // Outside 0x80 to 0x9F a Windows-1252 byte equals its Unicode code point, so only that range
    // needs the table.
    text.push_back(b >= 0x80 && b <= 0x9F ? kCp1252High[b - 0x80]
                                          : char32_t{b});
  }
  return text;
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t cp : text) {
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      // Three bytes carry 4, 6 and 6 bits: U+20AC becomes E2 82 AC.
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

std::string ToUtf8(std::string_view bytes) {
  if (IsValidUtf8(bytes)) return std::string(bytes);
  return EncodeUtf8(DecodeText(bytes));
}

}  // namespace rideridu

// Entry fields as hexadecimal texts, and their strict readings.
#include "exif/value_routines.h"

#include <array>
#include <string>

#include "base/file_error.h"

namespace rideridu {
namespace {

// The value of each byte as a hex digit, -1 for a byte that is none.
constexpr std::array<int8_t, 256> kHexDigit = [] {
  // Everything not set below stays -1, which is how HexToInt recognises a bad character, the sign
  // and the blank included.
  std::array<int8_t, 256> table{};
  table.fill(-1);
  for (int i = 0; i < 10; ++i) table['0' + i] = static_cast<int8_t>(i);
  for (int i = 0; i < 6; ++i) {
    table['A' + i] = static_cast<int8_t>(10 + i);
    table['a' + i] = static_cast<int8_t>(10 + i);
  }
  return table;
}();

}  // namespace

std::string HexText(const uint8_t* bytes, size_t n, bool intel_order) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text(2 * n, '0');
  for (size_t i = 0; i < n; ++i) {
    // Only the order of the bytes is reversed; the two digits of a byte keep theirs.
    uint8_t b = intel_order ? bytes[n - 1 - i] : bytes[i];
    text[2 * i] = kDigits[b >> 4];
    text[2 * i + 1] = kDigits[b & 0x0F];
  }
  return text;
}

int TypeSize(int32_t type) {
  switch (type) {
    case 1:
    case 2:
    case 6:
    case 7:
      return 1;
    case 3:
    case 8:
      return 2;
    case 4:
    case 9:
    case 11:
      return 4;
    case 5:
    // Types 5 and 10 are rationals, two 4-byte numbers each.
    case 10:
    case 12:
      return 8;
    default:
      return 0;
  }
}

std::string OrderRational(std::string_view bytes, bool intel_order) {
  if (!intel_order) return std::string(bytes);
  // Characters 4,3,2,1,8,7,6,5: each half reversed, the first eight kept.
  std::string ordered(8, '\0');
  static constexpr size_t kOrder[8] = {3, 2, 1, 0, 7, 6, 5, 4};
  for (size_t i = 0; i < 8; ++i) {
    // In Intel order the result has eight characters whatever the input: missing bytes become NUL
    // and those past the eighth are dropped.
    ordered[i] = kOrder[i] < bytes.size() ? bytes[kOrder[i]] : '\0';
  }
  return ordered;
}

int32_t BytesToInt(uint8_t b1, uint8_t b2, uint8_t b3, uint8_t b4) {
  // Put together unsigned, because shifting a b1 of 0x80 or more into the sign bit of an int is
  // best avoided; FF FF FF FE comes out as -2.
  uint32_t value = (uint32_t{b1} << 24) | (uint32_t{b2} << 16) |
                   (uint32_t{b3} << 8) | uint32_t{b4};
  return static_cast<int32_t>(value);
}

int32_t BytesToIntAt(std::string_view bytes, size_t at) {
  auto byte = [&](size_t i) -> uint8_t {
    return at + i < bytes.size() ? static_cast<uint8_t>(bytes[at + i]) : 0;
  };
  return BytesToInt(byte(0), byte(1), byte(2), byte(3));
}

std::string_view UpToNul(std::string_view text) {
  size_t nul = text.find('\0');
  return nul == std::string_view::npos ? text : text.substr(0, nul);
}

int32_t HexToInt(std::string_view text) {
  std::string_view digits = UpToNul(text);
  // This also catches a text that starts with NUL, since UpToNul leaves nothing of it.
  if (digits.empty()) ThrowNotInteger(std::string(digits));
  uint64_t value = 0;
  for (char c : digits) {
    int d = kHexDigit[static_cast<unsigned char>(c)];
    if (d < 0) ThrowNotInteger(std::string(digits));
    value = (value << 4) | static_cast<uint64_t>(d);
    // Tested after each digit, so value never has more than 32 bits before the next shift and
    // cannot overflow. Leading zeros are free: "0000000001" is 1.
    if (value > 0xFFFFFFFFull) ThrowNotInteger(std::string(digits));
  }
  return static_cast<int32_t>(static_cast<uint32_t>(value));
}

int32_t DecimalToInt(std::string_view text) {
  std::string_view digits = UpToNul(text);
  size_t i = 0;
  bool negative = false;
  if (i < digits.size() && (digits[i] == '-' || digits[i] == '+')) {
    negative = digits[i] == '-';
    ++i;
  }
  // An empty text and a sign on its own both end here.
  if (i == digits.size()) ThrowNotInteger(std::string(digits));
  int64_t value = 0;
  for (; i < digits.size(); ++i) {
    char c = digits[i];
    if (c < '0' || c > '9') ThrowNotInteger(std::string(digits));
    value = value * 10 + (c - '0');
    // The limit is one above the largest int32_t, so that the digits of "-2147483648" get through;
    // the test after the sign is applied refuses the positive 2147483648. Stopping here also keeps
    // the 64-bit value from overflowing on long texts.
    if (value > 2147483648LL) ThrowNotInteger(std::string(digits));
  }
  if (negative) value = -value;
  if (value > 2147483647LL) ThrowNotInteger(std::string(digits));
  return static_cast<int32_t>(value);
}

}  // namespace rideridu

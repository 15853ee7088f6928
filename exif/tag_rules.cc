// The value rules of the primary and Exif decoder beyond code lists and
// patterns.
#include "exif/tag_rules.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "base/file_error.h"
#include "exif/number_format.h"
#include "exif/value_routines.h"

namespace rideridu {
namespace {

// Readings of a value text as a number stop at its first NUL, as the integer
// readings do.
double ReadDecimal(std::string_view value, char decimal_separator) {
  return ParseDecimal(UpToNul(value), decimal_separator);
}

// A whole number that fits 64 bits; beyond that the value has no integer form
// and the read ends as it does on any other bad number.
int64_t CheckedWhole(double whole) {
  if (!(whole > -9.2e18 && whole < 9.2e18)) {
    throw ConversionError("Invalid floating point operation");
  }
  return static_cast<int64_t>(whole);
}

// The character at the 1-based `position` read as one decimal digit.
int32_t DigitAt(std::string_view value, size_t position) {
  return DecimalToInt(CharsAt(value, position, 1));
}

}  // namespace

std::string_view CharsAt(std::string_view text, size_t position, size_t count) {
  if (position < 1 || position > text.size()) return {};
  return text.substr(position - 1, count);
}

std::string BitText(int32_t n) {
  std::string bits = "00000000";
  // Remainder and division truncate toward zero, so a negative n gives the
  // bits of its magnitude without ever negating it.
  for (int position = 7; position >= 0 && n != 0; --position) {
    if (n % 2 != 0) bits[position] = '1';
    n /= 2;
  }
  return bits;
}

std::string HexToChars(std::string_view text) {
  if (text.empty()) HexToInt(text);  // throws: no digit to read
  std::string chars;
  for (size_t at = 0; at < text.size(); at += 2) {
    chars.push_back(static_cast<char>(HexToInt(text.substr(at, 2))));
  }
  return chars;
}

std::string ExposureTimeText(std::string_view value, char decimal_separator) {
  double x = ReadDecimal(value, decimal_separator);
  if (x > 0 && x < 0.1) {
    // nearbyint rounds a tie to the even integer.
    int64_t denominator = CheckedWhole(std::nearbyint(1 / x));
    return "1/" + std::to_string(denominator) + " sec";
  }
  return FormatNumber(x, "##0.00", decimal_separator) + " sec";
}

std::string FlashText(int32_t flash) {
  std::string bits = BitText(flash);
  bool fired = bits[7] == '1';
  int mode = 2 * (bits[3] - '0') + (bits[4] - '0');
  if (!fired) return "Did not fire";
  std::string text = "Fired";
  if (mode == 1) text += " / compulsory firing";
  if (mode == 2) text += " / compulsory suppression";
  if (mode == 3) text += " / auto mode";
  text += bits[1] == '1' ? " / red-eye on" : " / red-eye off";
  return text;
}

std::string ComponentConfigurationText(std::string_view value) {
  auto has = [&](char digit) {
    return value.find(digit) != std::string_view::npos;
  };
  // The later digits overwrite or extend what the earlier ones set, in this
  // order, whatever order the components stand in.
  std::string text;
  if (has('0')) text = "Not defined";
  if (has('1')) text = "Y";
  if (has('2')) text += "Cb";
  if (has('3')) text += "Cr";
  if (has('4')) text = "R";
  if (has('5')) text += "G";
  if (has('6')) text += "B";
  return text;
}

std::string SubSecondText(std::string_view value, bool intel_order) {
  // The first two bytes of the field in file order: the last four digits of
  // an Intel-order text, pair by pair from the end.
  int32_t a = DigitAt(value, intel_order ? 7 : 1);
  int32_t b = DigitAt(value, intel_order ? 8 : 2);
  int32_t c = DigitAt(value, intel_order ? 5 : 3);
  int32_t d = DigitAt(value, intel_order ? 6 : 4);
  return std::to_string(16 * a + b - 48) + std::to_string(16 * c + d - 48);
}

std::string VersionText(std::string_view value, bool intel_order) {
  std::string pairs;
  for (size_t position : {1, 3, 5, 7}) {
    std::string_view pair =
        CharsAt(value, intel_order ? 8 - position : position, 2);
    pairs.append(pair);
  }
  return HexToChars(pairs);
}

int32_t OneByteCode(std::string_view value, bool intel_order, size_t fallback) {
  std::string_view digit;
  if (value.size() == 8) {
    digit = CharsAt(value, intel_order ? 8 : 2, 1);
  } else {
    digit = CharsAt(value, fallback == 0 ? value.size() : fallback, 1);
  }
  return HexToInt(digit);
}

std::string ColourFilterPatternText(std::string_view value) {
  static constexpr const char* kColours[] = {"R",  "G", "B", "Cy",
                                             "Ma", "Y", "W"};
  std::string text;
  for (char c : value.substr(0, 8)) {
    auto code = static_cast<uint8_t>(c);
    if (code < std::size(kColours)) text += kColours[code];
  }
  return text;
}

std::string FocalPlaneResolutionText(std::string_view value,
                                     char decimal_separator) {
  double x = ReadDecimal(value, decimal_separator);
  return std::to_string(CheckedWhole(std::trunc(x + 1))) + " pixels/unit";
}

std::string BitsPerSampleText(std::string_view value) {
  std::string text;
  for (size_t i = 0; i < 4; ++i) {
    if (i > 0) text.push_back(' ');
    int code = i < value.size() ? static_cast<uint8_t>(value[i]) : 0;
    text += std::to_string(code);
  }
  return text;
}

}  // namespace rideridu

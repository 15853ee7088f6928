// Number patterns and the general decimal form, rounded on decimal digits.
#include "exif/number_format.h"

#include <langinfo.h>
#include <locale.h>

#include <charconv>
#include <cmath>
#include <string>

#include "base/file_error.h"

namespace rideridu {
namespace {

// |value| = 0.d1 d2 d3 ... x 10^int_len: the digits of the shortest decimal
// text that reads back as the same double.
struct Decimal {
  // Set for -0.0 too, so a formatter must check for zero before writing a minus.
  bool negative = false;
  std::string digits;  // no leading zeros; empty for zero
  // 123.4 has digits "1234" and int_len 3; 0.05 has digits "5" and int_len -1, the negative count
  // being zeros right after the point.
  int int_len = 0;     // how many digits stand before the decimal point

  bool IsZero() const {
    return digits.find_first_not_of('0') == std::string::npos;
  }
};

// Needs a finite value, which both formatters check first. Without a precision, to_chars writes
// the shortest text that round-trips: 2.675 becomes "2.675e+00", so the digits are "2675" and
// int_len is 1.
Decimal ToDecimal(double value) {
  Decimal d;
  d.negative = std::signbit(value);
  if (value == 0) return d;
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                              std::chars_format::scientific);
  std::string_view text(buffer, result.ptr - buffer);  // "d.ddde+XX"
  size_t e = text.find('e');
  for (char c : text.substr(0, e)) {
    if (c != '.') d.digits.push_back(c);
  }
  int exponent = 0;
  std::string_view exp_text = text.substr(e + 1);
  // from_chars does not accept a leading plus sign.
  if (!exp_text.empty() && exp_text.front() == '+') exp_text.remove_prefix(1);
  std::from_chars(exp_text.data(), exp_text.data() + exp_text.size(), exponent);
  d.int_len = exponent + 1;
  return d;
}

// Keeps `keep` digits, rounding the rest with an exact half away from zero.
void RoundToDigits(Decimal& d, int keep) {
  if (keep >= static_cast<int>(d.digits.size())) return;
  // The value is below a tenth of the last kept place, so it can only round to zero: 0.004 with
  // one decimal has int_len -2 and keep -1.
  if (keep < 0) {
    d.digits.clear();
    return;
  }
  // With keep 0 the first digit alone decides: 0.5 without decimals drops its "5", and the carry
  // below makes it 1.
  bool round_up = d.digits[keep] >= '5';
  d.digits.resize(keep);
  if (!round_up) return;
  int i = keep - 1;
  for (; i >= 0; --i) {
    if (d.digits[i] == '9') {
      d.digits[i] = '0';
    } else {
      ++d.digits[i];
      break;
    }
  }
  // The carry ran through every kept digit. 9.996 with two decimals turns "999" into "000", then
  // "1000" with int_len 2, which reads 10.00.
  if (i < 0) {
    d.digits.insert(d.digits.begin(), '1');
    ++d.int_len;
  }
}

// Supplies the zeros that `digits` does not store: negative indexes lie between the point and the
// first digit, and those past the end pad numbers such as 1500, stored as "15".
char DigitAt(const Decimal& d, int index) {
  return index >= 0 && index < static_cast<int>(d.digits.size())
             ? d.digits[index]
             : '0';
}

std::string NonFinite(double value) {
  if (std::isnan(value)) return "NAN";
  return value < 0 ? "-INF" : "INF";
}

}  // namespace

std::string FormatNumber(double value, std::string_view pattern,
                         char decimal_separator) {
  if (!std::isfinite(value)) return NonFinite(value);
  size_t point = pattern.find('.');
  std::string_view int_pattern = pattern.substr(0, point);
  std::string_view frac_pattern = point == std::string_view::npos
                                      ? std::string_view()
                                      : pattern.substr(point + 1);
  int min_int = 0, required = 0, optional = 0;
  // Only "0" counts before the point; a "#" there changes nothing, since the integer digits are
  // always written in full.
  for (char c : int_pattern) min_int += c == '0';
  for (char c : frac_pattern) {
    required += c == '0';
    optional += c == '#';
  }

  Decimal d = ToDecimal(value);
  // Rounding comes before any digit is written because a carry can raise int_len. For 2.675 and
  // "0.00", keep is 3 and "2675" becomes "268".
  RoundToDigits(d, d.int_len + required + optional);

  std::string integer;
  for (int i = 0; i < d.int_len; ++i) integer.push_back(DigitAt(d, i));
  size_t first = integer.find_first_not_of('0');
  integer = first == std::string::npos ? "" : integer.substr(first);
  // With no "0" in the integer pattern nothing is padded, so 0.5 under "###.0" reads ".5".
  if (static_cast<int>(integer.size()) < min_int) {
    integer.insert(0, min_int - integer.size(), '0');
  }
  std::string fraction;
  for (int i = 0; i < required + optional; ++i) {
    fraction.push_back(DigitAt(d, d.int_len + i));
  }
  while (static_cast<int>(fraction.size()) > required &&
         fraction.back() == '0') {
    fraction.pop_back();
  }

  // The zero test follows rounding, so -0.001 with two decimals reads "0.00".
  std::string text = d.negative && !d.IsZero() ? "-" : "";
  text += integer;
  if (!fraction.empty()) {
    text.push_back(decimal_separator);
    text += fraction;
  }
  return text;
}

std::string FormatGeneral(double value, char decimal_separator) {
  if (!std::isfinite(value)) return NonFinite(value);
  Decimal d = ToDecimal(value);
  // Fifteen digits hide binary noise: 0.1 + 0.2 is stored as 0.30000000000000004 and reads "0.3"
  // once the trailing zeros are gone.
  RoundToDigits(d, 15);
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) return "0";

  std::string text = d.negative ? "-" : "";
  int exponent = d.int_len - 1;
  // 0.00001 has exponent -5 and is still written out; 10^15 has 16 integer digits and becomes
  // "1E15".
  if (exponent < -5 || d.int_len > 15) {
    text.push_back(d.digits[0]);
    if (d.digits.size() > 1) {
      text.push_back(decimal_separator);
      text += d.digits.substr(1);
    }
    return text + "E" + std::to_string(exponent);
  }
  if (d.int_len <= 0) {
    text.push_back('0');
  } else {
    for (int i = 0; i < d.int_len; ++i) text.push_back(DigitAt(d, i));
  }
  if (static_cast<int>(d.digits.size()) > d.int_len) {
    text.push_back(decimal_separator);
    // Writes the zeros after the point that a negative int_len stands for: four for 0.00001, where
    // int_len is -4.
    for (int i = std::min(d.int_len, 0); i < 0; ++i) text.push_back('0');
    text += d.digits.substr(std::max(d.int_len, 0));
  }
  return text;
}

// Checks the text by hand while copying it into a form from_chars reads the same way in every
// locale: no blanks, no leading plus, and "." as the separator.
double ParseDecimal(std::string_view text, char decimal_separator) {
  std::string_view s = text;
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  std::string normal;
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    if (s[i] == '-') normal.push_back('-');
    ++i;
  }
  int mantissa_digits = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++mantissa_digits) {
    normal.push_back(s[i]);
  }
  if (i < s.size() && s[i] == decimal_separator) {
    normal.push_back('.');
    for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9';
         ++i, ++mantissa_digits) {
      normal.push_back(s[i]);
    }
  }
  // Digits on one side of the separator are enough, so ".5" and "5." pass, while an empty text,
  // "-" or "." throws.
  if (mantissa_digits == 0) ThrowNotFloat(std::string(text));
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    normal.push_back('e');
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) normal.push_back(s[i++]);
    int exponent_digits = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++exponent_digits) {
      normal.push_back(s[i]);
    }
    if (exponent_digits == 0) ThrowNotFloat(std::string(text));
  }
  // Anything left over is an error, including a "." when the separator is ",".
  if (i != s.size()) ThrowNotFloat(std::string(text));
  double value = 0;
  auto result =
      std::from_chars(normal.data(), normal.data() + normal.size(), value);
  if (result.ec == std::errc::invalid_argument)
    ThrowNotFloat(std::string(text));
  return value;  // out of range reads as +-inf or 0, as the platform's reading
                 // does
}

char LocaleDecimalSeparator() {
  // A locale object of its own reads the environment without changing the process's global locale.
  locale_t locale = ::newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
  if (locale == static_cast<locale_t>(0)) return '.';
  const char* radix = ::nl_langinfo_l(RADIXCHAR, locale);
  // The result is a single char, so a separator of several bytes falls back to '.'. The radix text
  // belongs to the locale and must be read before that is freed.
  char separator =
      radix != nullptr && radix[0] != '\0' && radix[1] == '\0' ? radix[0] : '.';
  ::freelocale(locale);
  return separator;
}

}  // namespace rideridu

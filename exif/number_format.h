// Number texts: the "#"/"0" number patterns and the general decimal form.
// Values are rounded on the shortest decimal text that reads back as the same
// double (2.675 shows as 2.68 with two decimals, as a user reading 2.675
// expects), with an exact half rounded away from zero.
#pragma once

#include <string>
#include <string_view>

namespace rideridu {

// Applies a pattern such as "##0.00", "#0.000000", "###0.##", "###.0" or
// "####.00000": "0" is a digit always written, "#" one written only when
// significant (a trailing "#" decimal is dropped when zero, and the point goes
// when no decimal follows it). A value that rounds to zero has no minus sign.
std::string FormatNumber(double value, std::string_view pattern,
                         char decimal_separator = '.');

// Up to 15 significant digits, no trailing zeros; scientific notation
// ("1.5E-6") only below 0.00001 in magnitude or with more than 15 integer
// digits.
std::string FormatGeneral(double value, char decimal_separator = '.');

// The text read as a decimal number with the given separator (optional blanks
// around it, sign, digits, separator, digits, exponent). Anything else throws
// ConversionError "'%s' is not a valid floating point value".
double ParseDecimal(std::string_view text, char decimal_separator = '.');

// The decimal separator of the environment's LC_NUMERIC locale; '.' when unset.
char LocaleDecimalSeparator();

}  // namespace rideridu

// Exact sums of degree rationals, rounded once at the end.
#include "exif/dms.h"

#include <cmath>
#include <cstdint>
#include <numeric>

#include "exif/value_routines.h"

namespace rideridu {
namespace {

__extension__ typedef __int128 Int128;

// numerator / denominator with a positive denominator.
struct Fraction {
  Int128 numerator = 0;
  Int128 denominator = 1;
};

Int128 Gcd(Int128 a, Int128 b) {
  if (a < 0) a = -a;
  while (b != 0) {
    Int128 t = a % b;
    a = b;
    b = t;
  }
  return a;
}

// a + n / d, or false when the 128-bit arithmetic would overflow.
bool AddFraction(Fraction& a, Int128 n, Int128 d) {
  Int128 left, right, sum, denominator;
  if (__builtin_mul_overflow(a.numerator, d, &left) ||
      __builtin_mul_overflow(n, a.denominator, &right) ||
      __builtin_add_overflow(left, right, &sum) ||
      __builtin_mul_overflow(a.denominator, d, &denominator)) {
    return false;
  }
  Int128 g = Gcd(sum, denominator);
  if (g == 0) g = 1;
  a.numerator = sum / g;
  a.denominator = denominator / g;
  return true;
}

// |f| * scale rounded to the nearest whole number, an exact half upward.
bool ScaledMagnitude(const Fraction& f, Int128 scale, Int128& out) {
  Int128 magnitude = f.numerator < 0 ? -f.numerator : f.numerator;
  Int128 scaled;
  if (__builtin_mul_overflow(magnitude, scale, &scaled)) return false;
  out = scaled / f.denominator;
  if ((scaled % f.denominator) * 2 >= f.denominator) ++out;
  return true;
}

std::string Digits(uint64_t value) { return std::to_string(value); }

std::string Digits(Int128 value) {
  std::string text;
  for (; value > 0; value /= 10)
    text.insert(text.begin(), char('0' + int(value % 10)));
  return text;
}

std::string PadLeft(std::string text, size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), '0');
  return text;
}

template <typename Int>
DmsDegrees FromScaledAs(bool negative, Int micro, Int hundredths) {
  DmsDegrees out;
  bool is_zero = micro == 0;
  out.decimal = (negative && !is_zero ? "-" : "") + Digits(micro / 1000000) +
                "." + PadLeft(Digits(micro % 1000000), 6);
  Int degrees = hundredths / 360000;
  Int minutes = (hundredths % 360000) / 6000;
  Int seconds = hundredths % 6000;
  out.bracket = (negative && hundredths != 0 ? "-" : "") + Digits(degrees) +
                "\xB0" + PadLeft(Digits(minutes), 2) + "'" +
                Digits(seconds / 100) + "." +
                PadLeft(Digits(seconds % 100), 2) + "\"";
  return out;
}

// Any real coordinate fits 64 bits; only absurd rationals need 128.
DmsDegrees FromScaled(bool negative, Int128 micro, Int128 hundredths) {
  constexpr Int128 kMax64 = static_cast<Int128>(UINT64_MAX);
  if (micro <= kMax64 && hundredths <= kMax64) {
    return FromScaledAs<uint64_t>(negative, static_cast<uint64_t>(micro),
                                  static_cast<uint64_t>(hundredths));
  }
  return FromScaledAs<Int128>(negative, micro, hundredths);
}

}  // namespace

std::optional<DmsDegrees> DmsToDegrees(std::string_view text) {
  static constexpr int kDivisor[3] = {1, 60, 3600};
  Fraction sum;
  bool exact = true;
  bool any_component = false;
  long double approximate = 0;
  for (int i = 0; i < 3; ++i) {
    int32_t numerator = BytesToIntAt(text, 8 * i);
    int32_t denominator = BytesToIntAt(text, 8 * i + 4);
    if (denominator <= 0) continue;
    any_component = true;
    approximate +=
        static_cast<long double>(numerator) / denominator / kDivisor[i];
    exact =
        exact && AddFraction(sum, numerator, Int128{denominator} * kDivisor[i]);
  }
  if (!any_component) return std::nullopt;

  Int128 micro, hundredths;
  if (exact && ScaledMagnitude(sum, 1000000, micro) &&
      ScaledMagnitude(sum, 360000, hundredths)) {
    return FromScaled(sum.numerator < 0, micro, hundredths);
  }
  // Beyond 128 bits only absurd inputs remain; long double is close enough
  // there.
  long double magnitude = std::fabs(approximate);
  if (!(magnitude < 1e18L)) magnitude = 0;
  return FromScaled(approximate < 0,
                    static_cast<Int128>(std::llround(magnitude * 1e6L)),
                    static_cast<Int128>(std::llround(magnitude * 360000.0L)));
}

}  // namespace rideridu

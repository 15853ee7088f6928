// Exact sums of degree rationals, rounded once at the end.
#include "exif/dms.h"

#include <cmath>
#include <cstdint>
#include <numeric>
#include <span>

#include "exif/value_routines.h"

namespace rideridu {
namespace {

__extension__ typedef __int128 Int128;

// numerator / denominator with a positive denominator.
template <typename Int>
struct Fraction {
  Int numerator = 0;
  Int denominator = 1;
};

template <typename Int>
Int Gcd(Int a, Int b) {
  if (a < 0) a = -a;
  while (b != 0) {
    Int t = a % b;
    a = b;
    b = t;
  }
  return a;
}

// a + n / d, or false when the arithmetic would overflow.
template <typename Int>
bool AddFraction(Fraction<Int>& a, Int n, Int d) {
  Int left, right, sum, denominator;
  if (__builtin_mul_overflow(a.numerator, d, &left) ||
      __builtin_mul_overflow(n, a.denominator, &right) ||
      __builtin_add_overflow(left, right, &sum) ||
      __builtin_mul_overflow(a.denominator, d, &denominator)) {
    return false;
  }
  Int g = Gcd(sum, denominator);
  if (g == 0) g = 1;
  a.numerator = sum / g;
  a.denominator = denominator / g;
  return true;
}

// |f| * scale rounded to the nearest whole number, an exact half upward.
template <typename Int>
bool ScaledMagnitude(const Fraction<Int>& f, Int scale, Int& out) {
  Int magnitude = f.numerator < 0 ? -f.numerator : f.numerator;
  Int scaled;
  if (__builtin_mul_overflow(magnitude, scale, &scaled)) return false;
  out = scaled / f.denominator;
  if ((scaled % f.denominator) * 2 >= f.denominator) ++out;
  return true;
}

struct Component {
  int32_t numerator;
  int32_t denominator;  // above 0
  int divisor;          // 1, 60 or 3600
};

// The exact sum of the components scaled to micro-degrees and to hundredths
// of a second, or false when Int is too narrow for these rationals.
template <typename Int>
bool ExactScaled(std::span<const Component> components, bool& negative,
                 Int128& micro, Int128& hundredths) {
  Fraction<Int> sum;
  for (const Component& c : components) {
    if (!AddFraction(sum, Int{c.numerator}, Int{c.denominator} * c.divisor)) {
      return false;
    }
  }
  Int m, h;
  if (!ScaledMagnitude(sum, Int{1000000}, m) ||
      !ScaledMagnitude(sum, Int{360000}, h)) {
    return false;
  }
  negative = sum.numerator < 0;
  micro = m;
  hundredths = h;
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
  Component parts[3];
  size_t count = 0;
  long double approximate = 0;
  for (int i = 0; i < 3; ++i) {
    int32_t numerator = BytesToIntAt(text, 8 * i);
    int32_t denominator = BytesToIntAt(text, 8 * i + 4);
    if (denominator <= 0) continue;
    parts[count++] = {numerator, denominator, kDivisor[i]};
    approximate +=
        static_cast<long double>(numerator) / denominator / kDivisor[i];
  }
  if (count == 0) return std::nullopt;
  std::span<const Component> components(parts, count);

  // 64 bits hold every real photograph's rationals; 128 the rest but absurd
  // ones.
  bool negative = false;
  Int128 micro, hundredths;
  if (ExactScaled<int64_t>(components, negative, micro, hundredths) ||
      ExactScaled<Int128>(components, negative, micro, hundredths)) {
    return FromScaled(negative, micro, hundredths);
  }
  // Beyond 128 bits long double is close enough.
  long double magnitude = std::fabs(approximate);
  if (!(magnitude < 1e18L)) magnitude = 0;
  return FromScaled(approximate < 0,
                    static_cast<Int128>(std::llround(magnitude * 1e6L)),
                    static_cast<Int128>(std::llround(magnitude * 360000.0L)));
}

}  // namespace rideridu

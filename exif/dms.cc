// Exact sums of degree rationals, rounded once at the end.
#include "exif/dms.h"

#include <cmath>
#include <cstdint>
#include <numeric>
#include <span>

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
  int64_t numerator;    // within 32 bits, signed or unsigned
  int64_t denominator;  // above 0, within 32 bits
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

std::string PadLeft(std::string text, size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), '0');
  return text;
}

}  // namespace

std::optional<DmsSum> SumDms(const Rational (&parts)[3]) {
  static constexpr int kDivisor[3] = {1, 60, 3600};
  Component components_in_use[3];
  size_t count = 0;
  long double approximate = 0;
  for (int i = 0; i < 3; ++i) {
    if (parts[i].denominator <= 0) continue;
    components_in_use[count++] = {parts[i].numerator, parts[i].denominator,
                                  kDivisor[i]};
    approximate += static_cast<long double>(parts[i].numerator) /
                   parts[i].denominator / kDivisor[i];
  }
  if (count == 0) return std::nullopt;
  std::span<const Component> components(components_in_use, count);

  // 64 bits hold every real photograph's rationals; 128 the rest but absurd
  // ones. Either way the sum of three 32-bit quotients is below 4.3e9
  // degrees, so the rounded magnitudes fit 64 bits.
  bool negative = false;
  Int128 micro, hundredths;
  if (ExactScaled<int64_t>(components, negative, micro, hundredths) ||
      ExactScaled<Int128>(components, negative, micro, hundredths)) {
    return DmsSum{negative, static_cast<uint64_t>(micro),
                  static_cast<uint64_t>(hundredths)};
  }
  // Beyond 128 bits long double is close enough.
  long double magnitude = std::fabs(approximate);
  return DmsSum{approximate < 0,
                static_cast<uint64_t>(std::llround(magnitude * 1e6L)),
                static_cast<uint64_t>(std::llround(magnitude * 360000.0L))};
}

DmsDegrees DegreeTexts(const DmsSum& sum) {
  DmsDegrees out;
  const uint64_t micro = sum.micro;
  const uint64_t hundredths = sum.hundredths;
  out.decimal = (sum.negative && micro != 0 ? "-" : "") +
                std::to_string(micro / 1000000) + "." +
                PadLeft(std::to_string(micro % 1000000), 6);
  uint64_t degrees = hundredths / 360000;
  uint64_t minutes = (hundredths % 360000) / 6000;
  uint64_t seconds = hundredths % 6000;
  out.bracket = (sum.negative && hundredths != 0 ? "-" : "") +
                std::to_string(degrees) + "\xB0" +
                PadLeft(std::to_string(minutes), 2) + "'" +
                std::to_string(seconds / 100) + "." +
                PadLeft(std::to_string(seconds % 100), 2) + "\"";
  return out;
}

}  // namespace rideridu

#include "core/sine/sine_double_double.h"

#include <bit>
#include <cmath>
#include <cstdint>

// The error bound, with u = 2^-53, the unit roundoff of a double.
//
// Reduction. n is the integer nearest RN(|x| * RN(2/pi)); for |x| < 2^20 that product
// is within 2^-32.8 of |x| * 2/pi, so r = |x| - n pi/2 lies within pi/4 + 2^-32 <
// 0.7854 and n < 2^20. pi/2 = P1 + P2 + P3 + P4 + e, where P1, P2 and P3 carry 33
// significant bits each, so that n * Pk is exact, and |e| < 2^-159. |x| - n * P1 is
// exact: for n >= 1, |x| > 0.78, so both are multiples of 2^-53 and their difference,
// below 1, fits a double. Two exact sums (TwoSum) take off n * P2 and n * P3; the
// remainder, their two rounding errors less RN(n * P4), is summed in plain doubles,
// and a last TwoSum gives r as a pair. The error of the pair is at most u times each
// of the three rounded values |t|, |tail| and |n P4| of that remainder, plus n |e|:
// reductionError is twice that. sin and cos change by no more than their argument.
//
// Series. With z = r^2 <= 0.617, sin r = r (1 + z S(z)) and cos r = 1 + z C(z), where
// S and C are the Taylor series in z from the terms 1/3! and 1/2! up to those of
// r^27 and r^26 (the first terms left out, below 2^-112 and 2^-107 of the value, bound
// the tails, which alternate and shrink). The coefficients up to the eighth are pairs,
// correctly rounded to 2^-106 of their value; the later ones, whose sum is below 2^-58
// of the value, are doubles summed by Horner's rule in doubles (error below 12 u of
// that sum). The pair operations below: a product errs by less than 10 u^2 |a b| and a
// sum by less than 5 u^2 (|a| + |b|) when neither operand is near the negative of the
// other, which holds at every step (each Horner term is below 6 % of its coefficient;
// z S is below 0.11, z C below 0.31). The product's error is the dropped product of
// the low parts and four roundings, none of them underflowing: r, a sum of multiples
// of 2^-156, is at least that if not 0. Summing the contribution of every rounding,
// weighted by the powers of z and r that multiply it, gives below 2^-102.6 of sin r
// and 2^-101.5 of cos r (sin r >= 0.897 |r| and cos r >= 0.707 on the interval), so
// the series errs by less than 2^-100 of its value, 2^-99 of the computed one with
// room for the rounding of the bound itself.
//
// Rounding. The pair h + l lies within ulp(h) / 2 of h, 2^10 units of the 64-bit
// significand of h's binade: the result is h's significand plus the integer k nearest
// l, in those units, if the interval of the bound around l stays strictly inside
// (k - 1/2, k + 1/2). A halfway point is never decided, so ties cannot arise. The sum
// never reaches the next binade up. When h is a power of two, an interval wholly below
// it is rounded in the binade below, of units half as large, where within half a unit
// of h it rounds to h; an interval across h is left undecided.

namespace {

constexpr double Unit = 0x1p-53;
// Beyond this, the last piece of pi/2 and the products n * Pk no longer suffice.
constexpr double LargestArgument = 0x1p20;
// Below this, sin x lies within x^3 / 6 < 2^-65 |x| of x, which is exact in 64 bits and
// not a halfway point: closer to x than to any neighbour.
constexpr double SineIsArgument = 0x1p-32;
constexpr double TwoOverPi = 0x1.45f306dc9c883p-1;
constexpr double HalfPi1 = 0x1.921fb544p+0;
constexpr double HalfPi2 = 0x1.0b4611a6p-34;
constexpr double HalfPi3 = 0x1.3198a2ep-69;
constexpr double HalfPi4 = 0x1.b839a252049c1p-104;
constexpr double HalfPiRest = 0x1p-159;
// Twice the series' bound, relative to the computed value.
constexpr double SeriesError = 0x1p-99;

constexpr std::uint64_t FractionBits = (std::uint64_t{1} << 52) - 1;

// v rounded to an integer, ties to even, for |v| < 2^51: the sum with 1.5 * 2^52, an
// even integer, keeps no bits below the units.
double NearestInteger(double v) {
  constexpr double Shift = 0x1.8p52;
  return (v + Shift) - Shift;
}

// 2^e, for e from -1022 to 1023.
double PowerOfTwo(int e) {
  return std::bit_cast<double>(static_cast<std::uint64_t>(e + 1023) << 52);
}

struct Pair {
  double high;
  double low;  // at most half a unit of high's last place
};

Pair TwoSum(double a, double b) {
  const double s = a + b;
  const double bPart = s - a;
  return {s, (a - (s - bPart)) + (b - bPart)};
}

// Exact when |a| >= |b|.
Pair FastTwoSum(double a, double b) {
  const double s = a + b;
  return {s, b - (s - a)};
}

// a into two halves of 26 bits each, exactly.
Pair Split(double a) {
  const double t = 134217729.0 * a;  // 2^27 + 1
  const double high = t - (t - a);
  return {high, a - high};
}

Pair TwoProduct(double a, double b) {
  const double p = a * b;
  const Pair as = Split(a);
  const Pair bs = Split(b);
  const double e =
      ((as.high * bs.high - p) + as.high * bs.low + as.low * bs.high) + as.low * bs.low;
  return {p, e};
}

Pair Multiply(Pair a, Pair b) {
  const Pair p = TwoProduct(a.high, b.high);
  return FastTwoSum(p.high, p.low + (a.high * b.low + a.low * b.high));
}

Pair Add(Pair a, Pair b) {
  const Pair s = TwoSum(a.high, b.high);
  return FastTwoSum(s.high, s.low + (a.low + b.low));
}

// The coefficients of z^0 .. z^12 in S and C: (-1)^(k+1) / (2k + 1)! and
// (-1)^(k+1) / (2k + 2)!, the first eight as pairs.
constexpr int PairTerms = 8;
constexpr int DoubleTerms = 5;
constexpr Pair SinePairs[PairTerms] = {
    {-0x1.5555555555555p-3, -0x1.5555555555555p-57},
    {0x1.1111111111111p-7, 0x1.1111111111111p-63},
    {-0x1.a01a01a01a01ap-13, -0x1.a01a01a01a01ap-73},
    {0x1.71de3a556c734p-19, -0x1.c154f8ddc6c00p-73},
    {-0x1.ae64567f544e4p-26, 0x1.c062e06d1f209p-80},
    {0x1.6124613a86d09p-33, 0x1.f28e0cc748ebep-87},
    {-0x1.ae7f3e733b81fp-41, -0x1.1d8656b0ee8cbp-97},
    {0x1.952c77030ad4ap-49, 0x1.ac981465ddc6cp-103},
};
constexpr double SineDoubles[DoubleTerms] = {-0x1.2f49b46814157p-57, 0x1.71b8ef6dcf572p-66,
                                             -0x1.761b41316381ap-75, 0x1.3f3ccdd165fa9p-84,
                                             -0x1.d1ab1c2dccea3p-94};
constexpr Pair CosinePairs[PairTerms] = {
    {-0x1.0000000000000p-1, 0.0},
    {0x1.5555555555555p-5, 0x1.5555555555555p-59},
    {-0x1.6c16c16c16c17p-10, 0x1.f49f49f49f49fp-65},
    {0x1.a01a01a01a01ap-16, 0x1.a01a01a01a01ap-76},
    {-0x1.27e4fb7789f5cp-22, -0x1.cbbc05b4fa99ap-76},
    {0x1.1eed8eff8d898p-29, -0x1.2aec959e14c06p-83},
    {-0x1.93974a8c07c9dp-37, -0x1.05d6f8a2efd1fp-92},
    {0x1.ae7f3e733b81fp-45, 0x1.1d8656b0ee8cbp-101},
};
constexpr double CosineDoubles[DoubleTerms] = {-0x1.6827863b97d97p-53, 0x1.e542ba4020225p-62,
                                               -0x1.0ce396db7f853p-70, 0x1.f2cf01972f578p-80,
                                               -0x1.88e85fc6a4e5ap-89};

// z times the series of those coefficients.
Pair TimesSeries(Pair z, const Pair (&pairs)[PairTerms], const double (&doubles)[DoubleTerms]) {
  double tail = doubles[DoubleTerms - 1];
  for (int k = DoubleTerms - 2; k >= 0; --k) tail = tail * z.high + doubles[k];
  Pair sum = Add(Multiply(z, {tail, 0.0}), pairs[PairTerms - 1]);
  for (int k = PairTerms - 2; k >= 0; --k) sum = Add(Multiply(z, sum), pairs[k]);
  return Multiply(z, sum);
}

// The 64-bit rounding of value, when all within bound of it share it.
std::optional<ExtendedBits> RoundTo64Bits(Pair value, double bound, std::uint16_t sign) {
  if (value.high < 0) {
    value = {-value.high, -value.low};
    sign ^= ExtendedSignBit;
  }
  // high is normal, as the sine of r, far above 2^-1022, or its cosine; high is
  // fraction * 2^exponent with the fraction in [1/2, 1).
  const auto bits = std::bit_cast<std::uint64_t>(value.high);
  int exponent = static_cast<int>(bits >> 52) - 1022;
  const std::uint64_t fraction = bits & FractionBits;
  // In units of the last of 64 bits: exact, as both are far from the subnormal range.
  double low = value.low * PowerOfTwo(64 - exponent);
  double width = bound * PowerOfTwo(64 - exponent);
  // high in those units, modulo 2^64.
  std::uint64_t units = (fraction | (std::uint64_t{1} << 52)) << 11;
  if (fraction == 0 && low + width < 0) {
    // All below the power of two high, in the binade of units half as large, where
    // high is 2^64 of them.
    --exponent;
    low *= 2;
    width *= 2;
    units = 0;
  } else if (fraction == 0 && !(low > width)) {
    return std::nullopt;  // on both sides of a binade edge
  }
  const double k = NearestInteger(low);
  // low - k is exact; the sum's rounding, below 2^-54, is covered by the margin.
  if (!(std::fabs(low - k) + width < 0.5 - 0x1p-40)) return std::nullopt;
  if (units == 0 && k == 0) {  // high itself, the power of two above
    units = ExtendedIntegerBit;
    ++exponent;
  }
  return ExtendedBits{units + static_cast<std::uint64_t>(static_cast<std::int64_t>(k)),
                      static_cast<std::uint16_t>(sign | (exponent - 1 + ExtendedExponentBias))};
}

}  // namespace

std::optional<ExtendedBits> DoubleDoubleSine(double x) {
  const double magnitude = std::fabs(x);
  if (!(magnitude < LargestArgument)) return std::nullopt;
  std::uint16_t sign = std::signbit(x) ? ExtendedSignBit : 0;
  if (magnitude < SineIsArgument) {
    if (magnitude == 0) return ExtendedBits{0, sign};
    int exponent = 0;
    const double fraction = std::frexp(magnitude, &exponent);
    return ExtendedBits{static_cast<std::uint64_t>(std::ldexp(fraction, 64)),
                        static_cast<std::uint16_t>(sign | (exponent - 1 + ExtendedExponentBias))};
  }

  const double n = NearestInteger(magnitude * TwoOverPi);
  const Pair first = TwoSum(magnitude - n * HalfPi1, -(n * HalfPi2));
  const Pair second = TwoSum(first.high, -(n * HalfPi3));
  const double nHalfPi4 = n * HalfPi4;
  const double t = first.low + second.low;
  const double tail = t - nHalfPi4;
  const Pair r = TwoSum(second.high, tail);
  if (r.high == 0) return std::nullopt;
  const double reductionError =
      2 * Unit * (std::fabs(t) + std::fabs(tail) + std::fabs(nHalfPi4)) + n * HalfPiRest;

  // sin(n pi/2 + r) is sin r, cos r, -sin r, -cos r as n is 0, 1, 2, 3 modulo 4.
  const int quadrant = static_cast<int>(static_cast<std::int64_t>(n) & 3);
  if (quadrant >= 2) sign ^= ExtendedSignBit;
  const Pair z = Multiply(r, r);
  const Pair value = quadrant % 2 == 0
                         ? Add(r, Multiply(r, TimesSeries(z, SinePairs, SineDoubles)))
                         : Add({1.0, 0.0}, TimesSeries(z, CosinePairs, CosineDoubles));
  return RoundTo64Bits(value, reductionError + SeriesError * std::fabs(value.high), sign);
}

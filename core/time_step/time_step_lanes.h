#pragma once
// The time step's narrowings taken lane by lane, four cells at a time. Every
// narrowing here either decides a lane exactly as the cell-by-cell rule would, or
// leaves it undecided; the caller then hands the whole block to the cell-by-cell
// code.
//
// Only the file compiled for AVX2 includes this header, and every function in it is
// static: no copy of them can end up in code meant for any x86-64.

#include "core/real6_lanes.h"
#include "core/time_step/time_step_sweeps.h"

namespace time_step_lanes {

using namespace real6_lanes;

// Real6RoundedBits lane by lane, on the raw bits of four doubles.
static inline Lanes RoundedBits(Lanes bits) {
  using namespace real6_detail;
  return Both(_mm256_add_epi64(bits, Broadcast(FirstDroppedBit)), Broadcast(~DroppedMask));
}
static inline Lanes RoundedBits(Doubles x) { return RoundedBits(_mm256_castpd_si256(x)); }

// NarrowExactDouble for four values that are exactly doubles. A lane whose store
// would overflow is left undecided, for the cell-by-cell code to raise the failure.
static inline Doubles NarrowExactLanes(Doubles x, Lanes& decided) {
  using namespace real6_detail;
  const Lanes bits = _mm256_castpd_si256(x);
  const Lanes sign = Both(bits, Broadcast(DoubleSignBit));
  const Lanes magnitude = _mm256_xor_si256(bits, sign);
  const Lanes belowRange = _mm256_cmpgt_epi64(Broadcast(SmallestBits), magnitude);
  decided = Both(decided, _mm256_cmpgt_epi64(Broadcast(OverflowBits), magnitude));
  return _mm256_castsi256_pd(_mm256_andnot_si256(belowRange, Either(RoundedBits(magnitude), sign)));
}

// The decidable range of a narrowing, [2^-127, 2^126), as doubles. Written as
// literals: a call of std::bit_cast here could be left out of line in an unoptimised
// build and then stand as an AVX2 copy of a function that other code shares.
constexpr double DecidableLowest = 0x1p-127;
constexpr double DecidableBeyond = 0x1p126;
static_assert(std::bit_cast<std::uint64_t>(DecidableLowest) == real6_detail::DecidableLowBits);
static_assert(std::bit_cast<std::uint64_t>(DecidableBeyond) == real6_detail::DecidableHighBits);

// NarrowWithin of the cell-by-cell code lane by lane, as the pairs form has it too:
// the narrowing of four extended results X known only through their twins s, with
// |X - s| at most half of `error`, when that is enough to decide it: the two ends
// s - error and s + error, which lie beyond X even after their own rounding since
// error is at least 2^-51 of s, round to the same Real6, and that Real6 is zero or
// far from either end of the range. The rounding is monotone, so X rounds to it as
// well; when both ends round to zero, X is below the range and is stored as zero,
// given here as +0. Lanes not so decided are cleared in `decided`.
static inline Doubles NarrowWithinLanes(Doubles s, Doubles error, Lanes& decided) {
  const Lanes narrowed = RoundedBits(_mm256_add_pd(s, error));
  const Lanes same = _mm256_cmpeq_epi64(RoundedBits(_mm256_sub_pd(s, error)), narrowed);
  // The range is tested on the magnitude as a double: double constants are loaded
  // from memory as they are used, where 64-bit integer ones are rebuilt in the loop.
  const Doubles magnitude = Magnitude(_mm256_castsi256_pd(narrowed));
  const Lanes zero = AsLanes(_mm256_cmp_pd(magnitude, _mm256_setzero_pd(), _CMP_EQ_OQ));
  const Lanes inRange =
      AsLanes(_mm256_and_pd(_mm256_cmp_pd(magnitude, Broadcast(DecidableLowest), _CMP_GE_OQ),
                            _mm256_cmp_pd(magnitude, Broadcast(DecidableBeyond), _CMP_LT_OQ)));
  decided = Both(decided, Both(same, Either(inRange, zero)));
  return _mm256_castsi256_pd(_mm256_andnot_si256(zero, narrowed));
}

// NarrowWithinLanes for the products of sweep 1 in a column whose values stay in the
// safe range (SafeSmallest says why): only the two ends need comparing.
static inline Doubles NarrowWithinSafeLanes(Doubles s, Doubles error, Lanes& decided) {
  const Lanes narrowed = RoundedBits(_mm256_add_pd(s, error));
  decided = Both(decided, _mm256_cmpeq_epi64(RoundedBits(_mm256_sub_pd(s, error)), narrowed));
  return _mm256_castsi256_pd(narrowed);
}

// The lanes where a + b, rounded to `sum`, was exact. Of sum - a and sum - b, the one
// that takes away the operand of larger magnitude is exact whatever the rounding
// did, so it gives back the other operand exactly when the sum was exact; and an
// exact sum gives both back. The two subtractions and comparisons share the
// processor's adders with its multipliers, where the four adds of TwoSum use the
// adders alone.
static inline Lanes SumIsExact(Doubles a, Doubles b, Doubles sum) {
  return AsLanes(_mm256_and_pd(_mm256_cmp_pd(_mm256_sub_pd(sum, a), b, _CMP_EQ_OQ),
                               _mm256_cmp_pd(_mm256_sub_pd(sum, b), a, _CMP_EQ_OQ)));
}

template <SumRange range>
static inline Doubles NarrowedExactLanes(Doubles sum, Lanes& decided) {
  if constexpr (range == SumRange::Safe)
    return _mm256_castsi256_pd(RoundedBits(sum));
  else
    return NarrowExactLanes(sum, decided);
}

// The narrowing of a product of sweep 1 in columns of either range.
template <SumRange range>
static inline Doubles NarrowedProductLanes(Doubles s, Doubles error, Lanes& decided) {
  if constexpr (range == SumRange::Safe)
    return NarrowWithinSafeLanes(s, error, decided);
  else
    return NarrowWithinLanes(s, error, decided);
}

// outer + (a + b) narrowed, for the lanes where both sums are exact in double; the
// others are left undecided, as the cell-by-cell code takes them in extended precision.
template <SumRange range>
static inline Doubles NarrowedSumLanes(Doubles outer, Doubles a, Doubles b, Lanes& decided) {
  const Doubles inner = _mm256_add_pd(a, b);
  const Doubles sum = _mm256_add_pd(outer, inner);
  decided = Both(decided, Both(SumIsExact(a, b, inner), SumIsExact(outer, inner, sum)));
  return NarrowedExactLanes<range>(sum, decided);
}

// a - b narrowed, likewise.
template <SumRange range>
static inline Doubles NarrowedDifferenceLanes(Doubles a, Doubles b, Lanes& decided) {
  const Doubles difference = _mm256_sub_pd(a, b);
  decided = Both(decided, SumIsExact(a, Negated(b), difference));
  return NarrowedExactLanes<range>(difference, decided);
}

}  // namespace time_step_lanes

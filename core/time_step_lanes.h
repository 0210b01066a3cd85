#pragma once
// The time step's narrowings taken lane by lane, four cells at a time. Every
// narrowing here either decides a lane exactly as the scalar rule would, or marks it
// undecided; the caller then hands the whole block to the scalar code.
//
// Only the file compiled for AVX2 includes this header, and every function in it is
// static: no copy of them can end up in code meant for any x86-64.

#include "core/real6_lanes.h"

namespace time_step_lanes {

using namespace real6_lanes;

// The Real6 rounding of a double magnitude: the first dropped bit added, the dropped
// bits cleared, the sign put back.
static inline Lanes RoundedMagnitude(Lanes magnitude, Lanes sign) {
  using namespace real6_detail;
  return Either(
      Both(_mm256_add_epi64(magnitude, Broadcast(FirstDroppedBit)), Broadcast(~DroppedMask)), sign);
}

// NarrowExactDouble for four values that are exactly doubles. A lane whose store
// would overflow is marked undecided, for the scalar code to raise the failure.
static inline Doubles NarrowExactLanes(Doubles x, Lanes& undecided) {
  using namespace real6_detail;
  const Lanes bits = _mm256_castpd_si256(x);
  const Lanes sign = Both(bits, Broadcast(DoubleSignBit));
  const Lanes magnitude = _mm256_xor_si256(bits, sign);
  const Lanes belowRange = _mm256_cmpgt_epi64(Broadcast(SmallestBits), magnitude);
  undecided = Either(undecided, _mm256_cmpgt_epi64(magnitude, Broadcast(OverflowBits - 1)));
  return _mm256_castsi256_pd(_mm256_andnot_si256(belowRange, RoundedMagnitude(magnitude, sign)));
}

// The narrowing of four extended results X known only through their twins s, with
// |X - s| at most half of `error`, when that is enough to decide it: the two ends
// s - error and s + error, which lie beyond X even after their own rounding since
// error is at least 2^-50 of s, round to the same Real6, and that Real6 is far from
// either end of the range. The rounding is monotone, so X rounds to it as well. An
// exact zero (s and error both 0) is decided. Other lanes are marked undecided.
static inline Doubles NarrowWithinLanes(Doubles s, Doubles error, Lanes& undecided) {
  using namespace real6_detail;
  // The Real6 rounding of a double's raw bits, sign and all: the first dropped bit
  // added, the dropped bits cleared.
  const auto rounded = [](Doubles x) {
    return Both(_mm256_add_epi64(_mm256_castpd_si256(x), Broadcast(FirstDroppedBit)),
                Broadcast(~DroppedMask));
  };
  const Doubles low = _mm256_sub_pd(s, error);
  const Doubles high = _mm256_add_pd(s, error);
  const Lanes narrowed = rounded(high);
  const Lanes same = _mm256_cmpeq_epi64(rounded(low), narrowed);
  const Lanes magnitude = _mm256_andnot_si256(Broadcast(DoubleSignBit), narrowed);
  const Lanes inRange = Both(_mm256_cmpgt_epi64(magnitude, Broadcast(DecidableLowBits - 1)),
                             _mm256_cmpgt_epi64(Broadcast(DecidableHighBits), magnitude));
  const Lanes exactZero = AsLanes(_mm256_cmp_pd(_mm256_or_pd(Magnitude(low), Magnitude(high)),
                                                _mm256_setzero_pd(), _CMP_EQ_OQ));
  const Lanes decided = Either(Both(same, inRange), exactZero);
  undecided = Either(undecided, _mm256_andnot_si256(decided, Broadcast(~std::uint64_t{0})));
  return _mm256_castsi256_pd(_mm256_andnot_si256(exactZero, narrowed));
}

// The lanes where a + b, computed as `sum`, was not exact (TwoSum leaves an error).
static inline Lanes SumIsInexact(Doubles a, Doubles b, Doubles sum) {
  const Doubles bPart = _mm256_sub_pd(sum, a);
  const Doubles error =
      _mm256_add_pd(_mm256_sub_pd(a, _mm256_sub_pd(sum, bPart)), _mm256_sub_pd(b, bPart));
  return AsLanes(_mm256_cmp_pd(error, _mm256_setzero_pd(), _CMP_NEQ_UQ));
}

// Whether an exact sum may leave the range (SafeSmallest, SafeLargest).
enum class SumRange { Checked, Safe };

template <SumRange range>
static inline Doubles NarrowedExactLanes(Doubles sum, Lanes& undecided) {
  using namespace real6_detail;
  if constexpr (range == SumRange::Safe)
    return _mm256_castsi256_pd(
        Both(_mm256_add_epi64(_mm256_castpd_si256(sum), Broadcast(FirstDroppedBit)),
             Broadcast(~DroppedMask)));
  else
    return NarrowExactLanes(sum, undecided);
}

// outer + (a + b) narrowed, for the lanes where both sums are exact in double; the
// others are marked undecided, as the scalar code takes them in extended precision.
template <SumRange range>
static inline Doubles NarrowedSumLanes(Doubles outer, Doubles a, Doubles b, Lanes& undecided) {
  const Doubles inner = _mm256_add_pd(a, b);
  const Doubles sum = _mm256_add_pd(outer, inner);
  undecided = Either(undecided, Either(SumIsInexact(a, b, inner), SumIsInexact(outer, inner, sum)));
  return NarrowedExactLanes<range>(sum, undecided);
}

// a - b narrowed, likewise.
template <SumRange range>
static inline Doubles NarrowedDifferenceLanes(Doubles a, Doubles b, Lanes& undecided) {
  const Doubles difference = _mm256_sub_pd(a, b);
  undecided = Either(undecided, SumIsInexact(a, Negated(b), difference));
  return NarrowedExactLanes<range>(difference, undecided);
}

}  // namespace time_step_lanes

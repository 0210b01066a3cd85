#pragma once
// The time step's narrowings lane by lane, over the lane vocabulary that the
// including file chose (lanes/lanes.h). Every narrowing here either decides a lane
// exactly as the cell-by-cell rule (time_step_cells.cpp) would, or clears it in
// `decided`; the caller then hands the whole block to the cell-by-cell code.

#include "core/time_step/time_step_sweeps.h"

namespace time_step_lanes {
namespace {

using namespace lanes;

// Real6RoundedBits lane by lane, on the raw bits of doubles.
inline Doubles RoundedBits(Doubles x) {
  using namespace real6_detail;
  return AsDoubles((AsBits(x) + FirstDroppedBit) & ~DroppedMask);
}

// NarrowWithin of the cell-by-cell code: the narrowing of extended results X known
// only through their twins s, with |X - s| at most half of `error`, where the two
// ends s - error and s + error round to the same Real6, far from either end of the
// range; an exact zero (s and error both 0) is decided, as +0. The tests are taken on
// doubles: two rounded values in the range are equal as doubles exactly when their
// bits are. The error is a bound taken from magnitudes, never negative and never -0,
// so s and error are both 0 exactly when |s| + error is, and the high end of an exact
// zero is s + (+0), which is +0 whatever the sign of s.
inline Doubles NarrowWithin(Doubles s, Doubles error, Lanes& decided) {
  using namespace real6_detail;
  const Doubles low = s - error;
  const Doubles high = s + error;
  const Doubles narrowed = RoundedBits(high);
  const Lanes same = Equal(RoundedBits(low), narrowed);
  const Doubles size = Magnitude(narrowed);
  const Lanes inRange =
      Both(LessOrEqual(Broadcast(DecidableLowest), size), Less(size, Broadcast(DecidableBeyond)));
  const Lanes exactZero = Equal(Magnitude(s) + error, Broadcast(0.0));
  decided = Both(decided, Either(Both(same, inRange), exactZero));
  return narrowed;
}

// The narrowing of a product of sweep 1 from its twin, within TwinError of the
// twin's magnitude. A Safe column's products need only the two ends compared
// (SafeSmallest says why), and there the ends are the twin times 1 - TwinError and
// 1 + TwinError: the exact values twin -/+ |twin| TwinError in one order or the
// other, each rounded once, as s -/+ error round them, since the twin is +0 or far
// above the doubles' least normal value, where |twin| TwinError is exact. Which end
// is which does not matter to the comparison, nor to the value where they agree.
template <SumRange range>
inline Doubles NarrowedProduct(Doubles twin, Lanes& decided) {
  if constexpr (range == SumRange::Safe) {
    const Doubles narrowed = RoundedBits(twin * Broadcast(1.0 + TwinError));
    decided = Both(decided, Equal(RoundedBits(twin * Broadcast(1.0 - TwinError)), narrowed));
    return narrowed;
  } else {
    return NarrowWithin(twin, Magnitude(twin) * TwinError, decided);
  }
}

// NarrowExactDouble for sums that are exact doubles; a lane whose store would
// overflow is left undecided, for the cell-by-cell code to raise the failure.
template <SumRange range>
inline Doubles NarrowedExact(Doubles sum, Lanes& decided) {
  using namespace real6_detail;
  if constexpr (range == SumRange::Safe) {
    return RoundedBits(sum);
  } else {
    const Doubles size = Magnitude(sum);
    decided = Both(decided, Less(size, Broadcast(OverflowValue)));
    return ZeroWhere(Less(size, Broadcast(SmallestValue)), RoundedBits(sum));
  }
}

// outer + (a + b) narrowed, for the lanes where both sums are exact in double; the
// others are left undecided, as the cell-by-cell code takes them in extended
// precision.
template <SumRange range>
inline Doubles NarrowedSum(Doubles outer, Doubles a, Doubles b, Lanes& decided) {
  const Doubles inner = ExactSum(a, b, decided);
  const Doubles sum = ExactSum(outer, inner, decided);
  return NarrowedExact<range>(sum, decided);
}

// a - b narrowed, likewise.
template <SumRange range>
inline Doubles NarrowedDifference(Doubles a, Doubles b, Lanes& decided) {
  const Doubles difference = ExactSum(a, -b, decided);
  return NarrowedExact<range>(difference, decided);
}

}  // namespace
}  // namespace time_step_lanes

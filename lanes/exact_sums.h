#pragma once
// ExactSum of the lane vocabulary (lanes/lanes.h) for the widths whose additions
// round only as the default rounding does, written once over their own operations;
// each such width's header includes it last.

namespace lanes {
namespace {

// a + b as the default rounding gives it, with `exact` cleared in the lanes where
// that sum was not exact. Of sum - a and sum - b, the one that takes away the operand
// of larger magnitude is exact whatever the rounding did (the first step of Fast2Sum),
// so it gives back the other operand exactly when the sum was exact; and an exact sum
// gives both back. Sums of a few Real6 values, all below 2^127, never come near the
// end of the double range, where this would fail.
inline Doubles ExactSum(Doubles a, Doubles b, Lanes& exact) {
  const Doubles sum = a + b;
  exact = Settled(Both(exact, Both(Equal(sum - a, b), Equal(sum - b, a))));
  return sum;
}

}  // namespace
}  // namespace lanes

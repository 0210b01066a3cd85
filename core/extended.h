#pragma once
// The arithmetic of every real in the program: the 80-bit extended format with a
// 64-bit significand (explicit integer bit), 15-bit exponent biased by 16383, and
// round-to-nearest-even after each operation. The build picks the backend: the x87
// long double where the processor has it, or a software type with the same
// operators and the same bits everywhere else. Code outside the backends only uses
// Extended, its ordinary operators and the functions below.
//
// Each backend provides:
//   Extended                 the type, built from integers and doubles exactly
//   ToBits(x)                the two fields of the 80-bit layout
//   ExtendedFromBits(bits)   the value with those fields (a normal number or zero)
//   Magnitude(x)             |x|
//   RoundToInteger(x)        x rounded to an integer, ties to even; magnitudes of
//                            2^63 and more give -2^63, as the x87 store does
//   ExtendedNearest3001      the extended values nearest 3.001 and 0.99
//   ExtendedNearest099

#include "core/extended_bits.h"

#if ORVANE_SOFT_EXTENDED
#include "core/extended_soft/extended_soft.h"
using Extended = SoftExtended;
inline constexpr Extended ExtendedNearest3001 = SoftExtendedNearest3001;
inline constexpr Extended ExtendedNearest099 = SoftExtendedNearest099;
inline Extended ExtendedFromBits(ExtendedBits bits) { return SoftExtended::FromBits(bits); }
#else
#include "core/extended_x87/extended_x87.h"
#endif

#pragma once
// The quick first try at the source's sine: the sine of a phase below 2^20 in pairs of
// doubles (about 106 bits), with a proven bound on its error. Where every value within
// that bound rounds to the same 64-bit significand, that is the correctly rounded sine;
// elsewhere, and for larger phases, it gives nothing and the MPFR stages decide. Plain
// double arithmetic, rounded to nearest after every operation and never fused, so every
// machine gets the same bits. It allocates nothing.

#include <optional>

#include "core/extended_bits.h"

// x: finite.
std::optional<ExtendedBits> DoubleDoubleSine(double x);

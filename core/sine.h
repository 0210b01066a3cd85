#pragma once
// The sine that drives the source, the same on every machine: correctly rounded to
// the 64-bit significand of the extended format, nearest with ties to even, for every
// finite double. The phase is never reduced by the program, so large arguments are
// reduced here, exactly enough for any double. An infinity or a NaN gives the
// extended NaN, which no store accepts.
//
// The first call on a thread sets up its working storage; no later call allocates.

#include "core/extended.h"

ExtendedBits CorrectlyRoundedSine(double x);

// The sine of the software backend.

#include <cmath>

#include "core/extended_soft.h"

// The phase is a Real6 value, so the double holding it is exact; the C library's
// double sine of it, widened, is the sine this backend computes in.
SoftExtended ExtendedSin(SoftExtended x) { return std::sin(static_cast<double>(x)); }

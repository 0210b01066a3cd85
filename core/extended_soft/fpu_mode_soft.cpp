#include <cfenv>

#include "core/fpu_mode.h"

// The software extended arithmetic rounds in integers and needs no mode; the double
// twins that decide most narrowings need round to nearest.
void SetExtendedPrecisionMode() { std::fesetround(FE_TONEAREST); }

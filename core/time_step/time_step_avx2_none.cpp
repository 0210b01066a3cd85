// On a processor without AVX2 the dispatch never picks the AVX2 form
// (CodePathAvailable says no), but it still names the entry point: here it takes the
// pairs form, which stores the same bits.

#include "core/time_step/time_step_sweeps.h"

void AdvanceFieldAvx2(const StepInput& step) { AdvanceFieldPairs(step); }

// On a processor without the vector form the dispatch never picks it
// (CodePathAvailable says no), but it still names the entry point: here it takes
// the scalar step, which stores the same bits.

#include "core/time_step_sweeps.h"

void AdvanceFieldVector(const StepInput& step) { AdvanceFieldScalar(step); }

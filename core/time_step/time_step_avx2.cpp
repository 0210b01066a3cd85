// The time step four cells at a time, for processors with AVX2; this file alone in
// the core is compiled for them.

#include "lanes/lanes_avx2.h"
// The kernel is written over the vocabulary included above.
#include "core/time_step/time_step_kernel.h"

void AdvanceFieldAvx2(const StepInput& step) { time_step_kernel::AdvanceField(step); }

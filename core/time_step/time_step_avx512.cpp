// The time step eight cells at a time, for processors with AVX-512; this file alone
// in the core is compiled for them.

#include "lanes/lanes_avx512.h"
// The kernel is written over the vocabulary included above.
#include "core/time_step/time_step_kernel.h"

void AdvanceFieldAvx512(const StepInput& step) { time_step_kernel::AdvanceField(step); }

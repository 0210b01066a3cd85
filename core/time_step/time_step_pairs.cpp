// The time step two cells at a time, for every processor: the pairs form.

#include "lanes/lanes_pairs.h"
// The kernel is written over the vocabulary included above.
#include "core/time_step/time_step_kernel.h"

void AdvanceFieldPairs(const StepInput& step) { time_step_kernel::AdvanceField(step); }

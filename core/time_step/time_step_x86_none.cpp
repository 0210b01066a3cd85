// Off x86 the dispatch never picks the AVX2 or AVX-512 form (CodePathAvailable says
// no), but it still names their entry points: here they take the pairs form, which
// stores the same bits, as every such stand-in does.

#include "core/time_step/time_step_sweeps.h"

void AdvanceFieldAvx2(const StepInput& step) { AdvanceFieldPairs(step); }
void AdvanceFieldAvx512(const StepInput& step) { AdvanceFieldPairs(step); }

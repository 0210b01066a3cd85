#pragma once

#include "core/simulation.h"

// The phase step of one pass at that slider position and the state's multiplier.
Real6 SourcePhaseStep(const RunState& state, int sliderPosition);

// Advances the source phase by the step that the slider and the multiplier set and
// writes its sine into the two source cells: the same value for a monopole, the
// opposite value into the second cell for a dipole.
void DriveSource(Simulation& simulation);

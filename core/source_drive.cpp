#include "core/source_drive.h"

#include "core/sine.h"

// Both factors are small integers, converted exactly; the product comes first and
// the quotient is narrowed once, when it is stored.
Real6 SourcePhaseStep(const RunState& state, int sliderPosition) {
  const int multiplierFactor = 5 * state.FreqMultiplier;
  const int divisor = 450 - sliderPosition;
  return StoreReal6((LoadReal6(state.PiConst) * Extended(multiplierFactor)) / Extended(divisor));
}

void DriveSource(Simulation& simulation) {
  RunState& state = simulation.state;
  const Controls& controls = simulation.controls;
  state.PhaseStep = SourcePhaseStep(state, controls.SliderPosition());

  // The phase accumulates and is never reduced, so a change of frequency continues
  // the sine from where it stands instead of making it jump.
  state.Phase = StoreReal6(LoadReal6(state.Phase) + LoadReal6(state.PhaseStep));
  // A correctly rounded sine, so that every machine drives the same source.
  const Real6 sine = StoreReal6(ExtendedFromBits(CorrectlyRoundedSine(Real6Value(state.Phase))));

  Grids& grids = simulation.grids;
  grids.StorePressure(state.SourceColumn, state.SourceRow, sine);
  grids.StorePressure(
      state.SourceColumn + 1, state.SourceRow,
      controls.SourceKind() == SourceKindDipole ? StoreReal6(-LoadReal6(sine)) : sine);
}

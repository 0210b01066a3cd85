/*
 * Dirty grids and a zero scan together show whether a clear really ran; expected phase steps come
 * from the real source drive, not from a formula repeated here.
 */
#include "tests/run/run_fixture.h"

#include "core/source_drive.h"

std::unique_ptr<FieldGrid> AllocateDirtyGrid() {
  auto block = AllocateFieldGrid();
  for (auto& column : *block) column.fill(StoreReal6(1.0));
  return block;
}

bool FieldIsZero(const Simulation& simulation) {
  for (const GridIndex grid : {AccelGrid, RateGrid, PressureGrid}) {
    for (const auto& column : simulation.grids[grid]) {
      for (const Real6 cell : column) {
        if (cell != Real6Zero) return false;
      }
    }
  }
  return true;
}

Real6 PhaseStepFor(const Controls& controls, int multiplier) {
  // A simulation of its own, so the caller's phase does not move.
  Simulation reference(controls);
  AllocateGrids(reference.grids);
  reference.state.FreqMultiplier = static_cast<std::int16_t>(multiplier);
  DriveSource(reference);
  return reference.state.PhaseStep;
}

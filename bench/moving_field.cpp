#include "bench/moving_field.h"

#include "run/pass.h"

namespace {

struct Snapshot {
  RunState state;
  FieldGrid grids[3];
};

Snapshot TakeWarmUpSnapshot() {
  ControlValues controls;
  Simulation simulation(controls);
  AllocateGrids(simulation.grids);
  Picture picture;
  Canvas canvas(picture);
  StartOfRunReset(simulation, canvas);
  for (int pass = 0; pass < WarmUpPasses; ++pass) RunPass(simulation, canvas);
  Snapshot taken{simulation.state, {}};
  for (const GridIndex grid : {AccelGrid, RateGrid, PressureGrid})
    taken.grids[grid] = simulation.grids[grid];
  return taken;
}

// Taken once per process: the warm-up costs hundreds of passes.
const Snapshot& WarmUpSnapshot() {
  static const Snapshot snapshot = TakeWarmUpSnapshot();
  return snapshot;
}

}  // namespace

MovingField::MovingField() : simulation(controls), canvas(picture) {
  AllocateGrids(simulation.grids);
  Restore();
}

void MovingField::Restore() {
  const Snapshot& snapshot = WarmUpSnapshot();
  simulation.state = snapshot.state;
  for (const GridIndex grid : {AccelGrid, RateGrid, PressureGrid})
    simulation.grids[grid] = snapshot.grids[grid];
}

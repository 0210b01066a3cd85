/*
 * Builds each benchmark scene by running the real simulation for a set number of passes, then
 * keeps the resulting run state and three grids as a snapshot for the life of the process.
 * MovingField sets up its own controls and grids the same way, but copies the snapshot in instead
 * of running the passes. Later calls to Restore repeat only that copy.
 */
#include "bench/moving_field.h"

#include "core/walls.h"
#include "run/pass.h"

namespace {

struct Setting {
  int passes;
  int sourceKind;
  int tubeWidth;
};

Setting SettingOf(FieldState state) {
  switch (state) {
    case FieldState::LongDriven: return {20000, SourceKindDipole, 3};
    case FieldState::MonopoleInNarrowTube: return {5000, SourceKindMonopole, 1};
    case FieldState::StartSetting: break;
  }
  return {300, SourceKindDipole, 3};
}

// The tube width goes to two places, the control value and the wall rows in the run state, and the
// two have to agree.
void Configure(ControlValues& controls, RunState& state, const Setting& setting) {
  controls.sourceKind = setting.sourceKind;
  controls.tubeWidthSelection = setting.tubeWidth;
  SetWallRows(state, setting.tubeWidth);
}

struct Snapshot {
  RunState state;
  FieldGrid grids[3];
};

Snapshot TakeSnapshot(FieldState field) {
  const Setting setting = SettingOf(field);
  ControlValues controls;
  Simulation simulation(controls);
  Configure(controls, simulation.state, setting);
  AllocateGrids(simulation.grids);
  Picture picture;
  Canvas canvas(picture);
  StartOfRunReset(simulation, canvas);
  for (int pass = 0; pass < setting.passes; ++pass) RunPass(simulation, canvas);
  Snapshot taken{simulation.state, {}};
  for (const GridIndex grid : {AccelGrid, RateGrid, PressureGrid})
    taken.grids[grid] = simulation.grids[grid];
  return taken;
}

// Taken once per process and state: a snapshot costs hundreds to thousands of
// passes.
const Snapshot& SnapshotOf(FieldState field) {
  // The statics are built in this order on the way to the one asked for, so a first request for
  // the tube runs 300 + 20,000 + 5,000 = 25,300 passes.
  static const Snapshot start = TakeSnapshot(FieldState::StartSetting);
  if (field == FieldState::StartSetting) return start;
  static const Snapshot driven = TakeSnapshot(FieldState::LongDriven);
  if (field == FieldState::LongDriven) return driven;
  static const Snapshot tube = TakeSnapshot(FieldState::MonopoleInNarrowTube);
  return tube;
}

}  // namespace

const char* FieldStateName(FieldState state) {
  switch (state) {
    case FieldState::LongDriven: return "driven 20000";
    case FieldState::MonopoleInNarrowTube: return "monopole tube 1";
    case FieldState::StartSetting: break;
  }
  return "start 300";
}

MovingField::MovingField(FieldState field) : state(field), simulation(controls), canvas(picture) {
  // Restore leaves the controls alone, so they have to be set here.
  Configure(controls, simulation.state, SettingOf(field));
  AllocateGrids(simulation.grids);
  Restore();
}

void MovingField::Restore() {
  const Snapshot& snapshot = SnapshotOf(state);
  simulation.state = snapshot.state;
  for (const GridIndex grid : {AccelGrid, RateGrid, PressureGrid})
    simulation.grids[grid] = snapshot.grids[grid];
}

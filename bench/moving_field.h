#pragma once
// The scenes the benchmarks time: fields in the states a running program reaches,
// so the numbers are those of a running program rather than of an all-zero field.
// The cost of an exact step depends on the values it meets, so each routine is
// timed on several of them.

#include "canvas/canvas.h"
#include "canvas/picture.h"
#include "core/controls.h"
#include "core/simulation.h"

enum class FieldState {
  // The start setting after 300 passes: the waves have spread through much of the
  // grid, with a front of tiny values ahead of them.
  StartSetting,
  // The start setting driven for 20,000 passes: waves everywhere, long settled.
  LongDriven,
  // A monopole in the width-1 tube after 5,000 passes: the field pushed along the
  // tube, with the narrowest walls.
  MonopoleInNarrowTube,
};

inline constexpr FieldState FieldStates[] = {FieldState::StartSetting, FieldState::LongDriven,
                                             FieldState::MonopoleInNarrowTube};

// A short name for a benchmark's label.
const char* FieldStateName(FieldState state);

struct MovingField {
  // Starts from the state's snapshot, which is taken once per process.
  explicit MovingField(FieldState state = FieldState::StartSetting);

  // Puts the grids and the run state back to the snapshot, so a benchmark that
  // steps the field without driving it never lets it decay away.
  void Restore();

  FieldState state;
  ControlValues controls;
  Simulation simulation;
  Picture picture;
  Canvas canvas;
};

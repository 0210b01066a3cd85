#pragma once
// The scene every benchmark times: the start setting after 300 passes, when the
// waves have spread through much of the grid, so the numbers are those of a
// running program rather than of an all-zero field.

#include "core/controls.h"
#include "core/simulation.h"
#include "toolkit/canvas.h"
#include "toolkit/picture.h"

inline constexpr int WarmUpPasses = 300;

struct MovingField {
  // Starts from the warm-up snapshot, which is taken once per process.
  MovingField();

  // Puts the grids and the run state back to the warm-up snapshot, so a benchmark
  // that steps the field without driving it never lets it decay away.
  void Restore();

  ControlValues controls;
  Simulation simulation;
  Picture picture;
  Canvas canvas;
};

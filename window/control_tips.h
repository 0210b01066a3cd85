#pragma once
// The tooltips of the window's controls and of the picture, and the picture's
// description for a screen reader: what each does, from the window's description,
// and what it holds now. Free of Qt, for every edition of the window.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/simulation.h"

// What the tips tell of the window as it stands.
struct WindowValues {
  int sliderPosition = 0;
  int multiplier = 1;
  int tubeWidth = 0;
  int sourceKind = 0;
  bool profileShown = false;
  bool holding = true;
  // Passes since the field was last cleared, without the wrap of StepCount.
  std::int64_t passes = 0;
  // The message of the failure that stopped the run while it went on, until the
  // next press of the run button; empty while none has.
  std::string stoppedBy{};
  // The field was cleared while no run went on, and the picture still shows the
  // field before the clear until the next run draws it.
  bool clearedUnseen = false;
};

// The passes that one cycle of the source takes at that slider position and
// multiplier: a whole turn over the drive's own phase step.
double PassesPerSourceCycle(int sliderPosition, int multiplier);

// The tip of the control of that name (a name of the window's description, or
// "Image1" without a cell); an unknown name is refused with std::out_of_range.
std::string ControlTip(std::string_view name, const WindowValues& values);

// The picture's tip with the pointer over cell (i, j): the cell and its pressure,
// and the pass count. Cells outside 0..99 and 0..49 are taken at the nearest edge.
std::string PictureTip(const Simulation& simulation, const WindowValues& values, int i, int j);

// The field's state in words: whether it runs, is held or was stopped by a
// failure, the pass count, and the largest pressure and where it is (the source
// cells left out, as the display scale leaves them out). Without grids it says the
// field is not there yet.
std::string FieldSummary(const Simulation& simulation, const WindowValues& values);

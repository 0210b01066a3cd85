#pragma once
// A simulation at the window's start values, a scripted host and the run control
// that joins them, with the checks the run tests share.

#include <gtest/gtest.h>

#include <memory>

#include "core/controls.h"
#include "core/simulation.h"
#include "run/run_control.h"
#include "tests/run/scripted_host.h"

class RunFixture : public testing::Test {
 protected:
  // Toggles the run from inside the given pump, as a click on the run/hold button.
  void ClickAt(int pump) {
    host.At(pump, [this] { control.ToggleRun(); });
  }

  // Starts the program's first run and holds it in the given pump.
  void StartAndHoldAt(int pump) {
    ClickAt(pump);
    control.Activate();
  }

  ControlValues controls;
  Simulation simulation{controls};
  RunState& state = simulation.state;
  ScriptedHost host;
  RunControl control{simulation, host};
};

// A grid block whose every cell reads one, as a block that is not yet cleared
// might: only a clear can make it read zero.
std::unique_ptr<FieldGrid> AllocateDirtyGrid();

// Whether every cell of the three grids is zero.
bool FieldIsZero(const Simulation& simulation);

// The PhaseStep that one source drive computes with the given multiplier and the
// other controls as given.
Real6 PhaseStepFor(const Controls& controls, int multiplier);

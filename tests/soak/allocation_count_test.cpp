/*
 * Checks that simulation passes and the routines they are built from make no heap allocations once
 * the grids exist. Each check reads the global allocation counter before and after a stretch of
 * work and compares the difference with an exact figure. The first two tests work on a simulation
 * already warmed up by five passes, while the last goes through the run control with a host that
 * clicks hold at a chosen pump.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>

#include "canvas/canvas.h"
#include "canvas/picture.h"
#include "core/controls.h"
#include "core/simulation.h"
#include "core/source_drive.h"
#include "core/time_step.h"
#include "core/walls.h"
#include "display/axis_profile.h"
#include "display/field_map.h"
#include "run/pass.h"
#include "run/run_control.h"
#include "tests/soak/counting_allocator.h"

namespace {

// The allocations that one call of work makes.
std::size_t AllocationsDuring(const std::function<void()>& work) {
  // The std::function argument is built before this first reading, so any allocation made for its
  // captures is not counted.
  const std::size_t before = AllocationsSoFar();
  work();
  return AllocationsSoFar() - before;
}

// A simulation some passes into a run, as the window has it after the first frames:
// the display scale and the field are no longer at their reset values.
class WarmSimulation : public testing::Test {
 protected:
  WarmSimulation() {
    AllocateGrids(simulation.grids);
    StartOfRunReset(simulation, canvas);
    for (int pass = 0; pass < 5; ++pass) RunPass(simulation, canvas);
  }

  // Members are constructed in declaration order, so controls must stay ahead of simulation, and
  // picture ahead of canvas.
  ControlValues controls;
  Simulation simulation{controls};
  Picture picture;
  Canvas canvas{picture};
};

struct Setting {
  const char* name;
  std::function<void(ControlValues&, RunState&)> apply;
};

// Settings are applied in turn to one simulation and never undone, so the last one still runs with
// the monopole source and the profile off.
const Setting Settings[] = {
    {"start setting", [](ControlValues&, RunState&) {}},
    {"monopole, no tube, no profile",
     [](ControlValues& c, RunState&) {
       c.sourceKind = SourceKindMonopole;
       c.tubeWidthSelection = 0;
       c.profileChecked = false;
     }},
    {"narrow tube, fastest slider, multiplier 3",
     [](ControlValues& c, RunState& s) {
       c.tubeWidthSelection = 1;
       SetWallRows(s, 1);
       c.sliderPosition = 100;
       s.FreqMultiplier = 3;
     }},
};

TEST_F(WarmSimulation, AHundredPassesAllocateNothingInAnySetting) {
  for (const Setting& setting : Settings) {
    setting.apply(controls, simulation.state);
    EXPECT_EQ(AllocationsDuring([&] {
                for (int pass = 0; pass < 100; ++pass) RunPass(simulation, canvas);
              }),
              0u)
        << setting.name;
  }
}

TEST_F(WarmSimulation, NoRoutineOfThePassAllocates) {
  const struct {
    const char* name;
    std::function<void()> call;
  } routines[] = {
      {"DriveSource", [&] { DriveSource(simulation); }},
      {"AdvanceField", [&] { AdvanceField(simulation); }},
      {"DrawFieldMap", [&] { DrawFieldMap(simulation, canvas); }},
      {"DrawAxisProfile", [&] { DrawAxisProfile(simulation, canvas, simulation.state.SourceRow); }},
      {"StartOfRunReset", [&] { StartOfRunReset(simulation, canvas); }},
  };
  // The reset stands last in the list, so the routines before it still meet the warmed-up state.
  for (const auto& routine : routines) {
    EXPECT_EQ(AllocationsDuring([&] {
                for (int call = 0; call < 3; ++call) routine.call();
              }),
              0u)
        << routine.name;
  }
}

// A window whose event pump has nothing to dispatch but, at one chosen pump, a click
// on the run/hold button.
class QuietHost final : public RunHost {
 public:
  void PumpEvents() override {
    // The count goes up before the comparison, so pumps are numbered from 1 and a holdAt of 0
    // never matches.
    if (++pumps == holdAt) control->ToggleRun();
  }
  // The run goes at full speed, so it is never paced.
  void PumpEventsUntil(PassPacer::Clock::time_point) override { PumpEvents(); }
  void ShowHolding(bool) override {}
  Canvas& PictureCanvas() override { return canvas; }
  void FieldReset() override {}
  void PassMade() override {}

  // Set after construction, because the run control itself needs the host first.
  RunControl* control = nullptr;
  int pumps = 0;
  int holdAt = 0;
  Picture picture;
  Canvas canvas{picture};
};

TEST(RunLoopAllocations, TheFirstStartAllocatesTheThreeGridsAndLaterRunsNothing) {
  ControlValues controls;
  Simulation simulation(controls);
  QuietHost host;
  RunControl control(simulation, host);
  host.control = &control;

  host.holdAt = 3;
  EXPECT_EQ(AllocationsDuring([&] { control.Activate(); }), 3u);
  ASSERT_EQ(simulation.state.StepCount, 3);

  // Pumps count on across runs: 3 + 100 puts the hold at pump 103, and StepCount likewise goes on
  // from 3 to 103.
  host.holdAt = host.pumps + 100;
  EXPECT_EQ(AllocationsDuring([&] { control.ToggleRun(); }), 0u);
  EXPECT_EQ(simulation.state.StepCount, 103);
  EXPECT_FALSE(control.LoopActive());
}

}  // namespace

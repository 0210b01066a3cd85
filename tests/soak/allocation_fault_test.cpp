#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "core/failures.h"
#include "core/walls.h"
#include "run/run_control.h"
#include "tests/run/run_fixture.h"
#include "tests/soak/reporting_dispatch.h"

namespace {

// Memory that hands out `granted` grid blocks, then refuses the next `refusals`
// requests, then has room again. The blocks it hands out are not zero.
struct ScarceMemory {
  int granted;
  int refusals;
  int calls = 0;
  int refused = 0;

  GridAllocator Allocator() {
    return [this] {
      ++calls;
      if (calls > granted && refused < refusals) {
        ++refused;
        throw OutOfMemory();
      }
      return AllocateDirtyGrid();
    };
  }
};

// A window whose event pump hands each pump to the test, and which records how
// deeply pumps nest: a second run loop entered from a handler would pump inside a
// pump.
class StormHost final : public RunHost {
 public:
  void PumpEvents() override {
    ++pumps;
    ++depth_;
    maxDepth = std::max(maxDepth, depth_);
    onPump();
    --depth_;
  }
  // The run goes at full speed, so it is never paced.
  void PumpEventsUntil(PassPacer::Clock::time_point) override { PumpEvents(); }
  void ShowHolding(bool holding) override { caption = holding ? "Run" : "Hold"; }
  Canvas& PictureCanvas() override { return canvas; }
  void FieldReset() override {}
  void PassMade() override {}

  std::function<void()> onPump = [] {};
  std::string caption = "Run";
  int pumps = 0;
  int maxDepth = 0;
  Picture picture;
  Canvas canvas{picture};

 private:
  int depth_ = 0;
};

// A user who clicks and selects at random, between runs and in the pumps of a run,
// after the first, second or third grid could not be allocated. Memory stays short
// for a while, so several clicks meet the failure before one finds room.
class AllocationStorm : public testing::TestWithParam<std::tuple<int, unsigned>>,
                        protected ReportingDispatch {
 protected:
  int Random(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

  // One user action; the clear only once the grids exist, as what "Clr" does before
  // that is the window's own business.
  void RandomAction() {
    switch (Random(0, 6)) {
      case 0: Dispatch([&] { control.ToggleRun(); }); break;
      case 1:
        Dispatch([&] { control.SelectMultiplier(static_cast<std::int16_t>(Random(1, 3))); });
        break;
      case 2: {
        const int width = Random(0, 3);
        if (width != controls.tubeWidthSelection) {
          controls.tubeWidthSelection = width;
          SetWallRows(simulation.state, width);
        }
        break;
      }
      case 3: controls.sliderPosition = Random(0, 100); break;
      case 4:
        controls.sourceKind = Random(0, 1);
        controls.profileChecked = Random(0, 1) == 1;
        break;
      case 5:
        if (control.GridsReady()) ClearField(simulation);
        break;
      default: Dispatch([&] { control.Activate(memory.Allocator()); }); break;
    }
  }

  // Inside a run: a few random actions per pump, and a hold once a run has gone on
  // for a while, so that every run ends.
  void StormPump() {
    if (host.pumps == 1) {
      EXPECT_TRUE(FieldIsZero(simulation)) << "the first run starts cleared";
    }
    ++pumpsThisRun;
    for (int action = Random(0, 2); action > 0; --action) RandomAction();
    if (pumpsThisRun >= 8 && !simulation.state.Holding) Dispatch([&] { control.ToggleRun(); });
  }

  ControlValues controls;
  Simulation simulation{controls};
  StormHost host;
  RunControl control{simulation, host};
  ScarceMemory memory{std::get<0>(GetParam()), 0};
  // Each grid gets sequences of its own.
  std::mt19937 random{std::get<1>(GetParam()) * 3 + static_cast<unsigned>(std::get<0>(GetParam()))};
  int pumpsThisRun = 0;
};

TEST_P(AllocationStorm, ClicksAfterAFailedGridNeverTouchAMissingOne) {
  const int failingGrid = std::get<0>(GetParam());
  memory.refusals = Random(1, 12);
  host.onPump = [this] { StormPump(); };

  Dispatch([&] { control.Activate(memory.Allocator()); });
  ASSERT_EQ(reports, std::vector<std::string>{"Out of memory"});
  for (int grid = 0; grid < 3; ++grid)
    EXPECT_EQ(simulation.grids.blocks[grid] != nullptr, grid < failingGrid) << grid;

  for (int event = 0; event < 500; ++event) {
    const int pumpsBefore = host.pumps;
    const std::int16_t stepsBefore = simulation.state.StepCount;
    pumpsThisRun = 0;
    RandomAction();

    ASSERT_FALSE(control.LoopActive()) << "event " << event;
    ASSERT_TRUE(simulation.state.Holding) << "a handler returns only once the run is held";
    ASSERT_EQ(host.caption, "Run");
    ASSERT_LE(host.maxDepth, 1) << "a second loop was entered";
    if (!control.GridsReady()) {
      ASSERT_EQ(host.pumps, pumpsBefore) << "a run without all its grids, event " << event;
      ASSERT_EQ(simulation.state.StepCount, stepsBefore);
    }
  }

  // Every refused block was reported once, and nothing else was.
  EXPECT_EQ(reports.size(), static_cast<std::size_t>(memory.refused));
  EXPECT_EQ(std::count(reports.begin(), reports.end(), "Out of memory"),
            static_cast<long>(reports.size()));
  EXPECT_TRUE(control.GridsReady()) << "memory came back, so some click allocated the rest";
  EXPECT_GT(host.pumps, 0);
}

INSTANTIATE_TEST_SUITE_P(FirstSecondOrThirdGrid, AllocationStorm,
                         testing::Combine(testing::Values(0, 1, 2), testing::Values(1u, 2u)));

}  // namespace

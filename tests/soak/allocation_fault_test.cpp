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
#include "tests/run/run_fixture.h"
#include "tests/soak/reporting_dispatch.h"
#include "window/main_window_logic.h"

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
class StormHost final : public WindowHost {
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
  void ShowRunButton(const RunButtonView& view) override { caption = view.caption; }
  void Speak(const WindowNotice&) override {}
  Canvas& PictureCanvas() override { return canvas; }
  void PictureChanged() override {}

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

  // One user action, through the window's logic as every host hands it over.
  void RandomAction() {
    switch (Random(0, 6)) {
      case 0: Dispatch([&] { logic.ToggleRun(); }); break;
      case 1: Dispatch([&] { logic.SelectMultiplier(Random(0, 2)); }); break;
      case 2: Dispatch([&] { logic.SelectTubeWidth(Random(0, 3)); }); break;
      case 3: Dispatch([&] { logic.MoveSlider(Random(0, 100)); }); break;
      case 4:
        Dispatch([&] {
          logic.SelectSource(Random(0, 1));
          logic.SetProfileShown(Random(0, 1) == 1);
        });
        break;
      case 5: Dispatch([&] { logic.Clear(); }); break;
      default: Dispatch([&] { logic.Activate(memory.Allocator()); }); break;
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
    if (pumpsThisRun >= 8 && !simulation.state.Holding) Dispatch([&] { logic.ToggleRun(); });
  }

  StormHost host;
  MainWindowLogic logic{host};
  const Simulation& simulation = logic.CurrentSimulation();
  ScarceMemory memory{std::get<0>(GetParam()), 0};
  // Each grid gets sequences of its own.
  std::mt19937 random{std::get<1>(GetParam()) * 3 + static_cast<unsigned>(std::get<0>(GetParam()))};
  int pumpsThisRun = 0;
};

TEST_P(AllocationStorm, ClicksAfterAFailedGridNeverTouchAMissingOne) {
  const int failingGrid = std::get<0>(GetParam());
  memory.refusals = Random(1, 12);
  host.onPump = [this] { StormPump(); };

  Dispatch([&] { logic.Activate(memory.Allocator()); });
  ASSERT_EQ(reports, std::vector<std::string>{"Out of memory"});
  for (int grid = 0; grid < 3; ++grid)
    EXPECT_EQ(simulation.grids.blocks[grid] != nullptr, grid < failingGrid) << grid;

  for (int event = 0; event < 500; ++event) {
    const int pumpsBefore = host.pumps;
    const std::int16_t stepsBefore = simulation.state.StepCount;
    pumpsThisRun = 0;
    RandomAction();

    ASSERT_FALSE(logic.LoopActive()) << "event " << event;
    ASSERT_TRUE(simulation.state.Holding) << "a handler returns only once the run is held";
    ASSERT_EQ(host.caption, "Run");
    ASSERT_LE(host.maxDepth, 1) << "a second loop was entered";
    if (!logic.GridsReady()) {
      ASSERT_EQ(host.pumps, pumpsBefore) << "a run without all its grids, event " << event;
      ASSERT_EQ(simulation.state.StepCount, stepsBefore);
    }
  }

  // Every refused block was reported once, and nothing else was.
  EXPECT_EQ(reports.size(), static_cast<std::size_t>(memory.refused));
  EXPECT_EQ(std::count(reports.begin(), reports.end(), "Out of memory"),
            static_cast<long>(reports.size()));
  EXPECT_TRUE(logic.GridsReady()) << "memory came back, so some click allocated the rest";
  EXPECT_GT(host.pumps, 0);
}

INSTANTIATE_TEST_SUITE_P(FirstSecondOrThirdGrid, AllocationStorm,
                         testing::Combine(testing::Values(0, 1, 2), testing::Values(1u, 2u)));

}  // namespace

// A single step while held, and a paced run: what each pass does and when it is
// due, on the host's own clock.

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <vector>

#include "run/pass.h"
#include "run/run_control.h"
#include "tests/run/run_fixture.h"

namespace {

using namespace std::chrono_literals;

// Sizes are compared before the pixels, because std::equal reads as many pixels from b as a holds
// and would run past the end of a smaller picture.
bool SamePixels(const Picture& a, const Picture& b) {
  const auto count = static_cast<std::size_t>(a.Width()) * a.Height();
  return a.Width() == b.Width() && a.Height() == b.Height() &&
         std::equal(a.Data(), a.Data() + count, b.Data());
}

// The same simulation run headless for a number of passes from the start, as a run
// from a cleared field that is held again after them.
struct Reference {
  // Calls the reset and the passes directly, with no RunControl, host or pump in between. A
  // difference from the run under test therefore comes from how RunControl orders its calls, not
  // from the physics or the drawing.
  explicit Reference(const Controls& controls, int passes) : simulation(controls) {
    AllocateGrids(simulation.grids);
    StartOfRunReset(simulation, canvas);
    for (int pass = 0; pass < passes; ++pass) RunPass(simulation, canvas);
  }
  Simulation simulation;
  Picture picture;
  // Canvas is bound to picture, so picture has to be declared before it: members are initialised
  // in declaration order.
  Canvas canvas{picture};
};

using SingleStep = RunFixture;

TEST_F(SingleStep, WhileHeldMakesExactlyOnePassOfARunAndStaysHeld) {
  StartAndHoldAt(2);  // two passes, then held
  ASSERT_EQ(state.StepCount, 2);
  const int pumps = host.pumps;
  for (int step = 3; step <= 5; ++step) {
    ASSERT_TRUE(control.CanStep());
    control.StepOnePass();
    EXPECT_EQ(state.StepCount, step);
    // With 2 pumps behind it, step 3 must leave 3 pumps and step 5 must leave 5.
    EXPECT_EQ(host.pumps, pumps + step - 2) << "one pump per step";
    EXPECT_TRUE(state.Holding);
    EXPECT_FALSE(control.LoopActive());
  }
  EXPECT_EQ(host.captions, (std::vector<std::string>{"Hold", "Run"})) << "a step shows no run";
  // Two passes in the loop and three single steps have to equal five passes in a row, down to the
  // stored values. The field is compared as well as the picture, since truncated colours would
  // hide small differences.
  const Reference reference(controls, 5);
  EXPECT_TRUE(SamePixels(host.picture, reference.picture));
  EXPECT_EQ(simulation.grids[PressureGrid], reference.simulation.grids[PressureGrid]);
  EXPECT_EQ(state.Phase, reference.simulation.state.Phase);
  EXPECT_EQ(state.DisplayScale, reference.simulation.state.DisplayScale);
}

TEST_F(SingleStep, FromAClearedFieldBeginsWithTheStartOfRunReset) {
  StartAndHoldAt(4);
  ClearField(simulation);
  control.StepOnePass();
  EXPECT_EQ(state.StepCount, 1);
  // Clearing alone keeps the scale average going, so a ScaleCount equal to that of a fresh
  // one-pass run shows that the step did the reset first.
  EXPECT_EQ(state.ScaleCount, Reference(controls, 1).simulation.state.ScaleCount);
  EXPECT_TRUE(SamePixels(host.picture, Reference(controls, 1).picture));
}

TEST_F(SingleStep, DoesNothingWhileARunGoesOnOrIsFinishing) {
  std::int16_t countWhileRunning = -1;
  std::int16_t countWhileFinishing = -1;
  // The hook runs inside pump 2, before that pass has stepped. After ToggleRun the run is already
  // marked as held while its loop is still on the stack, so being held is not enough to allow a
  // step. The loop then finishes its own pass, which makes the final count 2.
  host.At(2, [&] {
    EXPECT_FALSE(control.CanStep());
    countWhileRunning = state.StepCount;
    control.StepOnePass();
    EXPECT_EQ(state.StepCount, countWhileRunning);
    control.ToggleRun();  // hold: the loop finishes its pass
    EXPECT_FALSE(control.CanStep());
    countWhileFinishing = state.StepCount;
    control.StepOnePass();
    EXPECT_EQ(state.StepCount, countWhileFinishing);
  });
  control.Activate();
  EXPECT_EQ(host.maxDepth, 1) << "no second loop";
  EXPECT_EQ(state.StepCount, 2);
}

// After a failure Holding is clear with no loop: the run is neither held nor on.
TEST_F(SingleStep, DoesNothingAfterAFailureEndedTheRun) {
  host.At(2, [this] {
    simulation.grids[PressureGrid][50][25] = Real6{{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}};
  });
  EXPECT_ANY_THROW(control.Activate());
  // The count is read after the throw, because only its staying the same matters here, not which
  // pass failed.
  const std::int16_t count = state.StepCount;
  EXPECT_FALSE(control.CanStep());
  control.StepOnePass();
  EXPECT_EQ(state.StepCount, count);
}

class PacedRun : public RunFixture {
 protected:
  // A second control over the same simulation and host, reading the host's clock. The hooks have
  // to toggle this one, as the fixture's own control has no part in these runs.
  RunControl paced{simulation, host, host.Clock()};
};

TEST_F(PacedRun, WaitsInThePumpUntilEachPassIsDueAndFullSpeedWaitsForNothing) {
  paced.SetSpeed(300);
  host.At(4, [this] { paced.ToggleRun(); });
  // Time passes between construction and start, so a first due of 0 ns shows that counting begins
  // with the first pass.
  host.now += 5s;
  const auto start = host.now;
  paced.Activate();
  ASSERT_EQ(host.dues.size(), 4u) << "every pump of a paced run waits";
  EXPECT_EQ(host.dues[0] - start, 0ns) << "the first pass is due at once";
  EXPECT_EQ(host.dues[1] - start, 3'333'333ns);
  // Three periods of 1/300 s are exactly 10 ms. Adding up the truncated period would give
  // 9,999,999 ns.
  EXPECT_EQ(host.dues[3] - start, 10ms);
  EXPECT_EQ(state.StepCount, 4);

  paced.SetSpeed(FullSpeed);
  // Pumps are counted across runs: 4 are done, so the hold comes in pump 6 and two more passes
  // bring StepCount to 6.
  host.At(host.pumps + 2, [this] { paced.ToggleRun(); });
  paced.ToggleRun();
  EXPECT_EQ(host.dues.size(), 4u) << "a run at full speed does not wait";
  EXPECT_EQ(state.StepCount, 6);
}

TEST_F(PacedRun, AChangeOfSpeedInThePumpPacesTheNextPass) {
  paced.SetSpeed(1000);
  host.At(2, [this] { paced.SetSpeed(60); });
  host.At(4, [this] { paced.ToggleRun(); });
  const auto start = host.now;
  paced.Activate();
  ASSERT_EQ(host.dues.size(), 4u);
  EXPECT_EQ(host.dues[1] - start, 1ms) << "the pump that changed it waited at the old speed";
  EXPECT_EQ(host.dues[2] - start, 1ms + 16'666'666ns);
  // Counting restarts at the due time of pass 2, the last one at the old speed. Two periods of
  // 1/60 s truncate to 33,333,333 ns, one more than twice the truncated single period.
  EXPECT_EQ(host.dues[3] - start, 1ms + 33'333'333ns);
}

}  // namespace

/*
 * Drives whole runs through RunControl and checks what the user would see: captions, frames, and
 * which pass a click takes effect in. Each pass pumps the host first and then steps, so a hook
 * registered for pump n sees the result of n - 1 passes, and a hold made there still leaves n
 * steps done. Activate, ToggleRun and SelectMultiplier return only once the run they start is held
 * again, so the hooks and the holding click must be registered beforehand. Pump numbers carry on
 * from one run to the next within a test, which is why later hooks are placed relative to
 * host.pumps.
 */
#include "run/run_control.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "run/pass.h"
#include "tests/run/run_fixture.h"

namespace {

using RunLoop = RunFixture;

// Whether two pictures hold the same pixels.
bool SamePixels(const Picture& a, const Picture& b) {
  const auto count = static_cast<std::size_t>(a.Width()) * a.Height();
  // The size check guards the read of b, which is assumed to hold as many pixels as a.
  return a.Width() == b.Width() && a.Height() == b.Height() &&
         std::equal(a.Data(), a.Data() + count, b.Data());
}

TEST_F(RunLoop, StartUpShowsTheClearedFieldOnceThenAFramePerPass) {
  // This simulation gets the reset but no pass, so its picture is the frame expected before the
  // first step.
  Simulation reference(controls);
  AllocateGrids(reference.grids);
  Picture clearedFrame;
  Canvas clearedCanvas(clearedFrame);
  StartOfRunReset(reference, clearedCanvas);

  bool zeroAtFirstPump = false;
  bool clearedFrameShown = false;
  int framesBeforeFirstPump = -1;
  std::string captionAtFirstPump;
  // These values have to be taken inside the first pump. By the time Activate returns, three
  // passes have changed the field, the phase and the picture.
  host.At(1, [&] {
    zeroAtFirstPump = FieldIsZero(simulation) && state.Phase == Real6Zero;
    clearedFrameShown = SamePixels(host.picture, clearedFrame);
    framesBeforeFirstPump = host.imageChanges;
    captionAtFirstPump = host.Caption();
  });
  ClickAt(3);
  control.Activate(AllocateDirtyGrid);

  EXPECT_TRUE(zeroAtFirstPump);
  EXPECT_TRUE(clearedFrameShown);
  EXPECT_EQ(framesBeforeFirstPump, 1);
  EXPECT_EQ(captionAtFirstPump, "Hold");
  // One frame from the reset and one from each of the three passes.
  EXPECT_EQ(host.imageChanges, 1 + 3);
  EXPECT_EQ(state.StepCount, 3);
  EXPECT_EQ(host.captions, (std::vector<std::string>{"Hold", "Run"}));
  EXPECT_TRUE(state.Holding);
  EXPECT_FALSE(control.LoopActive());
}

class HoldInPump : public RunFixture, public testing::WithParamInterface<int> {};

// Pump 1 is a click already waiting when the run starts.
TEST_P(HoldInPump, CompletesTheStepOfThatPassThenReturns) {
  const int holdPump = GetParam();
  std::string captionAfterClick;
  bool loopActiveInPump = false;
  Real6 phaseInPump = Real6Zero;
  // The caption changes within the click itself, but the loop stays active until its pass is done.
  // The phase is saved after the click, so a different phase at the end proves that a step
  // followed it. With a hold in pump 1 that is still one step and two frames, one of them from the
  // reset.
  host.At(holdPump, [&] {
    control.ToggleRun();
    captionAfterClick = host.Caption();
    loopActiveInPump = control.LoopActive();
    phaseInPump = state.Phase;
  });
  control.Activate();

  EXPECT_EQ(captionAfterClick, "Run");
  EXPECT_TRUE(loopActiveInPump);
  EXPECT_EQ(host.pumps, holdPump);
  EXPECT_EQ(state.StepCount, holdPump);
  EXPECT_NE(state.Phase, phaseInPump);
  EXPECT_EQ(host.imageChanges, 1 + holdPump);
  EXPECT_FALSE(control.LoopActive());
}

INSTANTIATE_TEST_SUITE_P(RunLoop, HoldInPump, testing::Values(1, 2, 6));

TEST_F(RunLoop, HoldThenRunInOnePumpKeepsTheSameLoopCounting) {
  // The second click finds the loop still active and only lifts the hold. Starting a loop of its
  // own would pump inside the pump and raise maxDepth to 2.
  host.At(3, [this] {
    control.ToggleRun();
    control.ToggleRun();
  });
  std::int16_t stepsAtFourthPump = -1;
  host.At(4, [&] { stepsAtFourthPump = state.StepCount; });
  StartAndHoldAt(6);

  EXPECT_EQ(stepsAtFourthPump, 3);
  EXPECT_EQ(host.pumps, 6);
  EXPECT_EQ(state.StepCount, 6);
  EXPECT_EQ(host.maxDepth, 1);
  EXPECT_EQ(host.captions, (std::vector<std::string>{"Hold", "Run", "Hold", "Run"}));
}

TEST_F(RunLoop, LaterActivationsOfTheWindowChangeNothing) {
  StartAndHoldAt(2);
  // The run has already been started once, so activating the window again must not resume a held
  // run; that takes a click or a selection.
  control.Activate();

  EXPECT_EQ(host.pumps, 2);
  EXPECT_TRUE(state.Holding);
  EXPECT_EQ(host.captions, (std::vector<std::string>{"Hold", "Run"}));
}

using SelectMultiplier = RunFixture;

TEST_F(SelectMultiplier, SelectionsDuringARunApplyFromThePassAfterTheirPump) {
  constexpr int lastPump = 7;
  // PhaseStep as the pass before each pump left it, recorded first in each pump.
  std::vector<Real6> phaseStepOfPass(lastPump + 1);
  // These hooks are registered before the selecting ones so that they read PhaseStep before a
  // selection in the same pump. The pump number is captured by value because the loop variable is
  // gone when the hook runs.
  for (int pump = 2; pump <= lastPump; ++pump)
    host.At(pump, [&, pump] { phaseStepOfPass[pump - 1] = state.PhaseStep; });
  host.At(2, [this] { control.SelectMultiplier(2); });
  host.At(3, [this] {
    control.SelectMultiplier(3);
    control.SelectMultiplier(1);
  });
  // A selection cancels a hold clicked earlier in the same pump.
  host.At(4, [this] {
    control.ToggleRun();
    control.SelectMultiplier(3);
  });
  host.At(5, [this] { control.SelectMultiplier(2); });
  StartAndHoldAt(lastPump);
  // No pump follows the last pass, so its value is read after the run has returned.
  phaseStepOfPass[lastPump] = state.PhaseStep;

  // Entry 0 is unused. A selection in pump n already counts for pass n: pump 2 gives pass 2 the
  // multiplier 2, the later of the two selections in pump 3 gives pass 3 the multiplier 1, and the
  // choice of 2 in pump 5 lasts to the end.
  const int multiplierOfPass[] = {0, 1, 2, 1, 3, 2, 2, 2};
  for (int pass = 1; pass <= lastPump; ++pass) {
    EXPECT_EQ(phaseStepOfPass[pass], PhaseStepFor(controls, multiplierOfPass[pass]))
        << "pass " << pass;
  }
  EXPECT_EQ(host.pumps, lastPump);
  EXPECT_EQ(host.maxDepth, 1);
  // The middle pair comes from the cancelled hold in pump 4. Selections made while the run is on
  // write no caption.
  EXPECT_EQ(host.captions, (std::vector<std::string>{"Hold", "Run", "Hold", "Run"}));
}

TEST_F(SelectMultiplier, SelectionWhileHeldRunsWithTheNewMultiplierAndNoExtraPass) {
  StartAndHoldAt(2);
  std::string captionInRun;
  std::int16_t multiplierInRun = 0;
  host.At(3, [&] {
    captionInRun = host.Caption();
    multiplierInRun = state.FreqMultiplier;
  });
  // The selection below starts the run and returns only when it is held, so the click that ends it
  // is set up first. Passes 3 and 4 follow, with none added by the selection.
  ClickAt(4);
  control.SelectMultiplier(3);

  EXPECT_EQ(captionInRun, "Hold");
  EXPECT_EQ(multiplierInRun, 3);
  EXPECT_EQ(state.PhaseStep, PhaseStepFor(controls, 3));
  EXPECT_EQ(host.pumps, 4);
  EXPECT_EQ(state.StepCount, 4);
  EXPECT_EQ(host.Caption(), "Run");
  EXPECT_FALSE(control.LoopActive());
}

using Clear = RunFixture;

// Whether every cell more than one cell away from both source cells is zero: one
// step from a cleared field reaches no farther.
bool ZeroAwayFromTheSource(const Simulation& simulation) {
  const RunState& state = simulation.state;
  for (int i = 0; i < GridColumns; ++i) {
    for (int j = 0; j < GridRows; ++j) {
      // The source fills two cells side by side, so its surroundings reach from one column before
      // SourceColumn to two after it. For a source at column 13, row 12, that is columns 12 to 15
      // and rows 11 to 13.
      const bool nearSource = i >= state.SourceColumn - 1 && i <= state.SourceColumn + 2 &&
                              j >= state.SourceRow - 1 && j <= state.SourceRow + 1;
      if (!nearSource && simulation.grids[PressureGrid][i][j] != Real6Zero) return false;
    }
  }
  return true;
}

TEST_F(Clear, WhileRunningRestartsTheFieldButKeepsTheDisplayScale) {
  constexpr int clearPump = 11;
  bool wavesBeforeClear = false;
  int scaleCountBeforeClear = 0;
  int framesBeforeClear = 0;
  host.At(clearPump, [&] {
    // Ten passes must have carried the field beyond the source by now, or finding it zero there
    // after the clear would prove nothing.
    wavesBeforeClear = !ZeroAwayFromTheSource(simulation);
    scaleCountBeforeClear = state.ScaleCount;
    framesBeforeClear = host.imageChanges;
    ClearField(simulation);
  });
  StartAndHoldAt(clearPump);

  EXPECT_TRUE(wavesBeforeClear);
  EXPECT_EQ(state.StepCount, 1);
  // The source was driven from phase zero: its value is the sine of one step.
  EXPECT_EQ(state.Phase, state.PhaseStep);
  EXPECT_TRUE(ZeroAwayFromTheSource(simulation));
  EXPECT_GE(state.ScaleCount, scaleCountBeforeClear);
  // Only the frame of pass 11 is added. A clear during a run does not bring the start-of-run
  // reset, which would show a frame of its own and start the scale afresh.
  EXPECT_EQ(host.imageChanges, framesBeforeClear + 1);
}

// How the run came to be held before the next start.
enum class HeldAfter { PlainHold, ClearWhileHeld, StepCountWrap };

class NextRun : public RunFixture, public testing::WithParamInterface<HeldAfter> {};

TEST_P(NextRun, BeginsWithTheResetOnlyWhenStepCountIsZero) {
  const HeldAfter held = GetParam();
  StartAndHoldAt(4);
  if (held == HeldAfter::ClearWhileHeld) ClearField(simulation);
  if (held == HeldAfter::StepCountWrap) {
    // Where 65534 passes since the last clear leave the 16-bit counter; the run
    // wrapping to zero in the middle of this short run does not reset it.
    state.StepCount = -2;
    // Two passes take the count from -2 through -1 to 0, so the run is held exactly at zero, with
    // waves still in the field.
    ClickAt(host.pumps + 2);
    control.ToggleRun();
    ASSERT_EQ(state.StepCount, 0);
  }
  const bool resetExpected = held != HeldAfter::PlainHold;
  const int framesWhenHeld = host.imageChanges;

  Simulation reference(controls);
  AllocateGrids(reference.grids);
  Picture referencePicture;
  Canvas referenceCanvas(referencePicture);
  StartOfRunReset(reference, referenceCanvas);

  int resetFrames = -1;
  bool fieldZeroAtStart = false;
  bool scaleReset = false;
  // Pump 1 of the new run comes after any reset but before its first pass, so the frame difference
  // is the reset's frame alone. After ClearWhileHeld the field would be zero without a reset too;
  // there the frame and the scale tell the difference.
  host.At(host.pumps + 1, [&] {
    resetFrames = host.imageChanges - framesWhenHeld;
    fieldZeroAtStart = FieldIsZero(simulation);
    scaleReset = state.DisplayScale == reference.state.DisplayScale &&
                 state.ScaleCount == reference.state.ScaleCount;
  });
  ClickAt(host.pumps + 2);
  control.ToggleRun();

  EXPECT_EQ(resetFrames, resetExpected ? 1 : 0);
  EXPECT_EQ(fieldZeroAtStart, resetExpected);
  EXPECT_EQ(scaleReset, resetExpected);
  EXPECT_EQ(host.maxDepth, 1);
}

INSTANTIATE_TEST_SUITE_P(RunLoop, NextRun,
                         testing::Values(HeldAfter::PlainHold, HeldAfter::ClearWhileHeld,
                                         HeldAfter::StepCountWrap));

}  // namespace

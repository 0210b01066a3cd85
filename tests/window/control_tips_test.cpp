// What the tooltips and the picture's description say, for values as they stand.

#include "window/control_tips.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/controls.h"
#include "core/real6.h"
#include "core/source_drive.h"

namespace {

bool Says(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(ControlTips, EachControlSaysWhatItDoesAndWhatItHoldsNow) {
  WindowValues values{.sliderPosition = 50,
                      .multiplier = 2,
                      .tubeWidth = 0,
                      .sourceKind = 0,
                      .profileShown = false,
                      .holding = false,
                      .passes = 345};
  struct Row {
    const char* name;
    const char* doing;  // from what it does
    const char* now;    // its value now
  };
  const std::vector<Row> rows = {
      {"ScrollBar1", "frequency of the source",
       "Now at 50 of 0 to 100: 80.0 passes per source cycle."},
      {"Label1", "frequency of the source", "80.0 passes per source cycle"},
      {"RadioGroup3", "Multiplies the frequency", "Now times 2."},
      {"RadioGroup1", "open rows between the two walls", "Now no tube."},
      {"RadioGroup2", "in phase", "Now Monop, in phase."},
      {"CheckBox2", "white line", "Now hidden."},
      {"Label3", "white line", "Now hidden."},
      {"Button4", "Runs the simulation", "The simulation runs, at pass 345."},
      {"Button5", "Clears the field", "The field is at pass 345."},
  };
  for (const Row& row : rows) {
    const std::string tip = ControlTip(row.name, values);
    EXPECT_TRUE(Says(tip, row.doing)) << row.name << ": " << tip;
    EXPECT_TRUE(Says(tip, row.now)) << row.name << ": " << tip;
  }
  values = {.sliderPosition = 100,
            .multiplier = 3,
            .tubeWidth = 3,
            .sourceKind = 1,
            .profileShown = true,
            .holding = true,
            .passes = 7};
  EXPECT_TRUE(Says(ControlTip("ScrollBar1", values), "Now at 100 of 0 to 100: 46.7 passes"));
  EXPECT_TRUE(Says(ControlTip("RadioGroup1", values), "Now 3 open rows"));
  EXPECT_TRUE(Says(ControlTip("RadioGroup2", values), "Now Dip"));
  EXPECT_TRUE(Says(ControlTip("CheckBox2", values), "Now shown."));
  EXPECT_TRUE(Says(ControlTip("Button4", values), "held at pass 7"));
  EXPECT_THROW(ControlTip("Button6", values), std::out_of_range);
}

// The count of passes goes on where StepCount wraps; a failure that stopped the
// run leaves the caption "Hold", and the tip says what the next presses do; a
// clear while no run goes on leaves the old frame on the screen, and the tips say
// that the field is cleared all the same.
TEST(ControlTips, TellTheRunAsItIsWhateverTheCaptionOrThePictureShows) {
  struct Case {
    const char* name;
    WindowValues values;
    const char* says;
  };
  const std::vector<Case> cases = {
      {"Button4", {.holding = false, .passes = 98304}, "The simulation runs, at pass 98304."},
      {"Button5", {.holding = true, .passes = 70000}, "The field is at pass 70000."},
      {"Button4",
       {.holding = false, .passes = 15263, .stoppedBy = "Floating point overflow"},
       "The run stopped at pass 15263: Floating point overflow. The button still reads Hold: a "
       "press holds the run, and the press after that runs it again"},
      {"Button4",
       {.holding = true, .clearedUnseen = true},
       "The simulation is held. The field is cleared, at pass 0; the picture shows it so when "
       "the run next starts."},
      {"Button5", {.holding = true, .clearedUnseen = true}, "The field is cleared, at pass 0;"},
  };
  for (const Case& row : cases) {
    const std::string tip = ControlTip(row.name, row.values);
    EXPECT_TRUE(Says(tip, row.says)) << row.name << ": " << tip;
    EXPECT_FALSE(Says(tip, "-")) << "a negative count: " << tip;
  }
  EXPECT_FALSE(Says(ControlTip("Button4", cases[2].values), "runs,"));
}

// The passes per cycle are worded from the drive's rule; the drive itself must
// agree, so that a change of the rule shows here. The run state's pi is a stored
// constant a little way from the true one, far below the tip's one decimal.
TEST(ControlTips, PassesPerSourceCycleAgreeWithTheDrivesPhaseStep) {
  for (const int position : {0, 50, 100}) {
    for (const int multiplier : {1, 2, 3}) {
      ControlValues controls;
      controls.sliderPosition = position;
      Simulation simulation(controls);
      AllocateGrids(simulation.grids);
      simulation.state.FreqMultiplier = static_cast<std::int16_t>(multiplier);
      DriveSource(simulation);
      const double perCycle =
          2 * std::numbers::pi / static_cast<double>(LoadReal6(simulation.state.PhaseStep));
      EXPECT_NEAR(PassesPerSourceCycle(position, multiplier), perCycle, 1e-6 * perCycle)
          << position << ", " << multiplier;
    }
  }
}

class FieldWords : public testing::Test {
 protected:
  FieldWords() {
    AllocateGrids(simulation.grids);
    ClearField(simulation);
  }
  ControlValues controls;
  Simulation simulation{controls};
};

TEST_F(FieldWords, ThePictureTipNamesTheCellUnderThePointerItsPressureAndThePass) {
  simulation.grids[PressureGrid][57][20] = StoreReal6(-0.25);
  simulation.state.StepCount = -8372;  // wrapped: the tip counts on
  const WindowValues values{.holding = false, .passes = 57164};
  EXPECT_TRUE(Says(PictureTip(simulation, values, 57, 20),
                   "Cell (57, 20): pressure -0.25, at pass 57164."));
  EXPECT_TRUE(Says(PictureTip(simulation, values, 100, 50), "Cell (99, 49): pressure 0,"))
      << "the last pixels belong to the last drawn cell";
  EXPECT_TRUE(Says(PictureTip(simulation, {.stoppedBy = "Floating point overflow"}, 57, 20),
                   "The run stopped there: Floating point overflow."));
  const std::string cleared = PictureTip(simulation, {.clearedUnseen = true}, 57, 20);
  EXPECT_TRUE(Says(cleared,
                   "The field is cleared, at pass 0; the picture shows it so when the "
                   "run next starts."))
      << cleared;
  EXPECT_FALSE(Says(cleared, "pressure 0")) << "the old frame is not the cleared field";
}

TEST_F(FieldWords, TheSummaryTellsTheLargestPressureAndWhereLeavingTheSourceCellsOut) {
  EXPECT_EQ(FieldSummary(simulation, {.holding = true}),
            "Held at pass 0. The field is at rest: every pressure is 0.");
  simulation.grids[PressureGrid][13][12] = StoreReal6(9.0);  // a source cell
  simulation.grids[PressureGrid][40][30] = StoreReal6(0.5);
  simulation.grids[PressureGrid][80][5] = StoreReal6(-0.75);
  simulation.state.StepCount = 99;
  EXPECT_EQ(FieldSummary(simulation, {.holding = false, .passes = 65635}),
            "Running at pass 65635. The largest pressure is -0.75, at cell (80, 5).");
  EXPECT_EQ(
      FieldSummary(simulation,
                   {.holding = false, .passes = 24020, .stoppedBy = "Floating point overflow"}),
      "Stopped by a failure (Floating point overflow) at pass 24020. The largest pressure is "
      "-0.75, at cell (80, 5).");
  EXPECT_EQ(FieldSummary(simulation, {.holding = true, .clearedUnseen = true}),
            "Held at pass 0. The field is cleared and shows so when the run next starts.");
}

}  // namespace

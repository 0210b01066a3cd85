/*
 * Composes the sentences that the window's controls, picture and field give of themselves.
 * ControlTip joins a control's fixed description to a line on its present value, while PictureTip
 * and FieldSummary read the pressure grid once they know that the grids are allocated. The caller
 * hands in the values and the simulation, and nothing is kept or changed here. A stopped run, or a
 * clear that the picture does not show yet, changes the wording.
 */
#include "window/control_tips.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <stdexcept>

#include "core/real6.h"
#include "core/source_drive.h"
#include "window/window_description.h"

namespace {

constexpr int DrawnColumns = 100;
constexpr int DrawnRows = 50;

// The result is cut at 159 characters, so texts of unknown length, such as a failure's message,
// are joined with + outside. The values pass through C varargs and must match the format's types
// exactly, which is why Passes casts to long long.
std::string Format(const char* format, auto... values) {
  char text[160];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

// A pressure as the reader needs it: six significant digits, from the double that
// holds the Real6 value exactly, whichever the extended arithmetic.
std::string Pressure(Real6 value) { return Format("%.6g", Real6Value(value)); }

std::string Passes(std::int64_t passes) {
  return Format("pass %lld", static_cast<long long>(passes));
}

// A clear made while no run goes on leaves the last frame on the screen.
constexpr const char* ClearedUnseen =
    "The field is cleared, at pass 0; the picture shows it so when the run next starts.";

// What the run button's next presses do once a failure has stopped the run: the
// caption still reads "Hold", and the first press only holds.
std::string StoppedRun(const WindowValues& values) {
  return "The run stopped at " + Passes(values.passes) + ": " + values.stoppedBy +
         ". The button still reads Hold: a press holds the run, and the press after that runs "
         "it again, from this field unless Clr clears it first.";
}

std::string ValueLine(std::string_view name, const WindowValues& values) {
  if (name == "ScrollBar1" || name == "Label1")
    return Format("Now at %d of 0 to 100: %.1f passes per source cycle.", values.sliderPosition,
                  PassesPerSourceCycle(values.sliderPosition, values.multiplier));
  if (name == "RadioGroup3") return Format("Now times %d.", values.multiplier);
  if (name == "RadioGroup1")
    return values.tubeWidth == 0 ? "Now no tube."
                                 : Format("Now %d open rows between the walls.", values.tubeWidth);
  if (name == "RadioGroup2")
    return values.sourceKind == 0 ? "Now Monop, in phase." : "Now Dip, in opposite phase.";
  if (name == "CheckBox2" || name == "Label3")
    return values.profileShown ? "Now shown." : "Now hidden.";
  if (name == "Button4") {
    // Tested before holding, since a failure can leave holding false and the next line would then
    // report a simulation that runs.
    if (!values.stoppedBy.empty()) return StoppedRun(values);
    if (!values.holding) return "The simulation runs, at " + Passes(values.passes) + ".";
    if (values.clearedUnseen) return std::string("The simulation is held. ") + ClearedUnseen;
    return "The simulation is held at " + Passes(values.passes) + ".";
  }
  if (name == "Button5" || name == "Image1")
    return values.clearedUnseen ? ClearedUnseen : "The field is at " + Passes(values.passes) + ".";
  // Names are matched one by one, so a control added to the description needs a branch above
  // before ControlTip can answer for it.
  throw std::out_of_range("no tip for a control named " + std::string(name));
}

}  // namespace

double PassesPerSourceCycle(int sliderPosition, int multiplier) {
  // A fresh state carries just the multiplier into the drive's formula, so no running simulation
  // is needed. A phase step of 0.05, for example, gives 6.2832 / 0.05, about 125.7 passes.
  RunState state;
  state.FreqMultiplier = static_cast<std::int16_t>(multiplier);
  return 2 * std::numbers::pi / Real6Value(SourcePhaseStep(state, sliderPosition));
}

// A label tells what its control does, since it names it.
std::string ControlTip(std::string_view name, const WindowValues& values) {
  const ControlDescription& control = DescribedControl(name);
  const ControlDescription& described =
      control.kind == ControlKind::Label ? DescribedControl(control.labels) : control;
  // ValueLine gets the label's own name, not that of the control it labels, and so has to list
  // Label1 and Label3 itself.
  return described.description + "\n" + ValueLine(name, values);
}

std::string PictureTip(const Simulation& simulation, const WindowValues& values, int i, int j) {
  // Keeps the grid index in range when the pointer is off the picture: column -3 reads as 0 and
  // column 120 as 99.
  const int column = std::clamp(i, 0, DrawnColumns - 1);
  const int row = std::clamp(j, 0, DrawnRows - 1);
  const std::string count = Passes(values.passes);
  const std::string use =
      "\nA click holds or runs the simulation; the right button opens the menu.";
  if (!simulation.grids.AllAllocated()) return "No field yet, at " + count + "." + use;
  // The picture still shows the field from before the clear, so a pressure read from the grid
  // would not match what is under the pointer.
  if (values.clearedUnseen) return ClearedUnseen + use;
  const std::string stopped =
      values.stoppedBy.empty() ? "" : " The run stopped there: " + values.stoppedBy + ".";
  return Format("Cell (%d, %d): pressure ", column, row) +
         Pressure(simulation.grids[PressureGrid][column][row]) + ", at " + count + "." + stopped +
         use;
}

std::string FieldSummary(const Simulation& simulation, const WindowValues& values) {
  const RunState& state = simulation.state;
  const std::string at = " at " + Passes(values.passes) + ".";
  const std::string opening = !values.stoppedBy.empty()
                                  ? "Stopped by a failure (" + values.stoppedBy + ")" + at
                                  : (values.holding ? "Held" : "Running") + at;
  if (!simulation.grids.AllAllocated()) return opening + " No field yet.";
  if (values.clearedUnseen)
    return opening + " The field is cleared and shows so when the run next starts.";
  const FieldGrid& pressure = simulation.grids[PressureGrid];
  int largestI = 0;
  int largestJ = 0;
  // Below every magnitude, so that a cell of 0 is accepted too; a field of zeros then ends with 0
  // here, which is reported as rest.
  double largest = -1;
  for (int j = 0; j < GridRows; ++j) {
    for (int i = 0; i < GridColumns; ++i) {
      // The source covers two neighbouring cells of one row: with SourceColumn 50 and SourceRow
      // 25, cells (50, 25) and (51, 25) are passed over.
      const bool source =
          j == state.SourceRow && (i == state.SourceColumn || i == state.SourceColumn + 1);
      const double magnitude = std::fabs(Real6Value(pressure[i][j]));
      // An equal magnitude does not replace the one found, so of equal cells the lowest row wins,
      // then the lowest column: (5, 2) before (3, 4).
      if (source || magnitude <= largest) continue;
      largest = magnitude;
      largestI = i;
      largestJ = j;
    }
  }
  if (largest == 0) return opening + " The field is at rest: every pressure is 0.";
  // The search compares magnitudes but the sentence gives the signed pressure: -0.75 wins over 0.5
  // and is shown as -0.75.
  return opening + " The largest pressure is " + Pressure(pressure[largestI][largestJ]) +
         Format(", at cell (%d, %d).", largestI, largestJ);
}

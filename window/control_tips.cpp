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

std::string Format(const char* format, auto... values) {
  char text[160];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

// A pressure as the reader needs it: six significant digits, from the double that
// holds the Real6 value exactly, whichever the extended arithmetic.
std::string Pressure(Real6 value) { return Format("%.6g", Real6Value(value)); }

std::string Passes(int stepCount) { return Format("pass %d", stepCount); }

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
  if (name == "Button4")
    return values.holding ? "The simulation is held at " + Passes(values.stepCount) + "."
                          : "The simulation runs, at " + Passes(values.stepCount) + ".";
  if (name == "Button5" || name == "Image1")
    return "The field is at " + Passes(values.stepCount) + ".";
  throw std::out_of_range("no tip for a control named " + std::string(name));
}

}  // namespace

double PassesPerSourceCycle(int sliderPosition, int multiplier) {
  RunState state;
  state.FreqMultiplier = static_cast<std::int16_t>(multiplier);
  return 2 * std::numbers::pi / Real6Value(SourcePhaseStep(state, sliderPosition));
}

// A label tells what its control does, since it names it.
std::string ControlTip(std::string_view name, const WindowValues& values) {
  const ControlDescription& control = DescribedControl(name);
  const ControlDescription& described =
      control.kind == ControlKind::Label ? DescribedControl(control.labels) : control;
  return described.description + "\n" + ValueLine(name, values);
}

std::string PictureTip(const Simulation& simulation, int i, int j) {
  const int column = std::clamp(i, 0, DrawnColumns - 1);
  const int row = std::clamp(j, 0, DrawnRows - 1);
  const std::string count = Passes(simulation.state.StepCount);
  const std::string use =
      "\nA click holds or runs the simulation; the right button opens the menu.";
  if (!simulation.grids.AllAllocated()) return "No field yet, at " + count + "." + use;
  return Format("Cell (%d, %d): pressure ", column, row) +
         Pressure(simulation.grids[PressureGrid][column][row]) + ", at " + count + "." + use;
}

std::string FieldSummary(const Simulation& simulation, bool holding) {
  const RunState& state = simulation.state;
  const std::string opening =
      std::string(holding ? "Held" : "Running") + " at " + Passes(state.StepCount) + ".";
  if (!simulation.grids.AllAllocated()) return opening + " No field yet.";
  const FieldGrid& pressure = simulation.grids[PressureGrid];
  int largestI = 0;
  int largestJ = 0;
  double largest = -1;
  for (int j = 0; j < GridRows; ++j) {
    for (int i = 0; i < GridColumns; ++i) {
      const bool source =
          j == state.SourceRow && (i == state.SourceColumn || i == state.SourceColumn + 1);
      const double magnitude = std::fabs(Real6Value(pressure[i][j]));
      if (source || magnitude <= largest) continue;
      largest = magnitude;
      largestI = i;
      largestJ = j;
    }
  }
  if (largest == 0) return opening + " The field is at rest: every pressure is 0.";
  return opening + " The largest pressure is " + Pressure(pressure[largestI][largestJ]) +
         Format(", at cell (%d, %d).", largestI, largestJ);
}

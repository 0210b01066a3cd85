/*
 * Builds the one description of the main window: its size and font, its controls and the picture's
 * menu. MakeMainWindowDescription fills it from literals and from the start values of
 * ControlValues and RunState, so that the controls open in step with the simulation.
 * MainWindowDescription builds it on first use and gives out the same object afterwards, and
 * DescribedControl looks controls up in it. SpeedCaption stands apart and only words a rate.
 */
#include "window/window_description.h"

#include <stdexcept>
#include <string>

#include "core/controls.h"
#include "core/run_state.h"
#include "run/pass_pacer.h"

namespace {

// The controls start at the values the simulation's own start state matches.
const ControlValues StartControls{};
const RunState StartState{};

WindowDescription MakeMainWindowDescription() {
  // The values go by position, in the order of WindowDescription's fields: left, top, outer width
  // and height, frame border, caption bar, then the font. The client area comes to 825 - 2 * 4 =
  // 817 by 492 - 2 * 4 - 19 = 465 pixels, and the bounds below have to fit inside it.
  WindowDescription window{
      "Orvane    Kelo 2004-04-09", 131, 95, 825, 492, 4, 19, "System", 13, {}, {}, {}};
  // The order in which controls are added must agree with their tabOrder numbers, 0 to 6. It is
  // not the order on the screen: RadioGroup3 comes last but lies to the left of both buttons.
  std::vector<ControlDescription>& controls = window.controls;

  // The image is no stop of the tab order: the run button does what a click on it
  // does, and a focus frame would be drawn over the field.
  ControlDescription image{.name = "Image1",
                           .kind = ControlKind::Image,
                           .bounds = {8, 8, 801, 401},
                           .action = WindowAction::ToggleRun};
  image.accessibleName = "Pressure field";
  image.description =
      "Red where the pressure is positive, green where it is negative, brighter where it is "
      "larger; the tube walls and the source cells are black, and the white line is the pressure "
      "along the source row. A click holds or runs the simulation, as the Run and Hold button "
      "does; the right button opens the menu.";
  controls.push_back(image);

  // The labels field must spell the other control's name exactly as it is given below. A label
  // keeps the default action None and tab order -1, so it does nothing and takes no focus.
  controls.push_back({.name = "Label1",
                      .kind = ControlKind::Label,
                      .bounds = {9, 432, 16, 16},
                      .caption = "F",
                      .description = "Frequency",
                      .labels = "ScrollBar1"});
  controls.push_back({.name = "Label3",
                      .kind = ControlKind::Label,
                      .bounds = {776, 416, 29, 16},
                      .caption = "Ax P",
                      .description = "Axis profile",
                      .labels = "CheckBox2"});
  // The description states the range and both changes in words, so it has to be altered together
  // with lowest, highest, smallChange and largeChange.
  controls.push_back({.name = "ScrollBar1",
                      .kind = ControlKind::ScrollBar,
                      .bounds = {24, 424, 233, 33},
                      .action = WindowAction::MoveSlider,
                      .startValue = StartControls.sliderPosition,
                      .lowest = 0,
                      .highest = 100,
                      .smallChange = 1,
                      .largeChange = 10,
                      .tabOrder = 0,
                      .accessibleName = "Frequency",
                      .description = "The frequency of the source, 0 to 100: the arrow keys move "
                                     "it by 1, Page Up and Page Down by 10."});
  // At this width only the box itself shows of the caption.
  controls.push_back({.name = "CheckBox2",
                      .kind = ControlKind::CheckBox,
                      .bounds = {784, 432, 17, 17},
                      .action = WindowAction::SetProfileShown,
                      .caption = "CheckBox2",
                      .startValue = StartControls.profileChecked ? 1 : 0,
                      .lowest = 0,
                      .highest = 1,
                      .tabOrder = 1,
                      .accessibleName = "Axis profile",
                      .description = "Draws the pressure along the source row as a white line "
                                     "over the field."});
  // The selected item counts from 0, and here it equals the number of open rows its text shows.
  // highest is the index of the last item, 3 for four items, and moves with the list.
  controls.push_back({.name = "RadioGroup1",
                      .kind = ControlKind::RadioGroup,
                      .bounds = {488, 416, 137, 41},
                      .action = WindowAction::SelectTubeWidth,
                      .caption = "Tube width",
                      .items = {"0", "1", "2", "3"},
                      .columns = 4,
                      .startValue = StartControls.tubeWidthSelection,
                      .lowest = 0,
                      .highest = 3,
                      .tabOrder = 2,
                      .description = "The number of open rows between the two walls of the "
                                     "tube; 0 removes the tube."});
  // Item 0 is Monop and item 1 is Dip, so the order of the items must match the values of
  // sourceKind.
  controls.push_back({.name = "RadioGroup2",
                      .kind = ControlKind::RadioGroup,
                      .bounds = {632, 416, 137, 41},
                      .action = WindowAction::SelectSource,
                      .caption = "Source",
                      .items = {"Monop", "Dip"},
                      .columns = 2,
                      .startValue = StartControls.sourceKind,
                      .lowest = 0,
                      .highest = 1,
                      .tabOrder = 3,
                      .description = "Monop drives the two source cells in phase, Dip in "
                                     "opposite phase."});
  // The run button keeps its caption as its name, so a reader follows it from
  // "Run" to "Hold".
  controls.push_back({.name = "Button4",
                      .kind = ControlKind::Button,
                      .bounds = {392, 424, 33, 33},
                      .action = WindowAction::ToggleRun,
                      .caption = "Run",
                      .tabOrder = 4,
                      .description = "Runs the simulation, or holds it while it runs.",
                      .showsState = true});
  // The caption "Clr" is no word to read aloud, so accessibleName gives it in full.
  controls.push_back({.name = "Button5",
                      .kind = ControlKind::Button,
                      .bounds = {440, 424, 33, 33},
                      .action = WindowAction::Clear,
                      .caption = "Clr",
                      .tabOrder = 5,
                      .accessibleName = "Clear",
                      .description = "Clears the field; a held run shows it cleared when it "
                                     "next starts."});
  // The multiplier runs from 1 and the items from 0, hence the subtraction: a multiplier of 1
  // selects item 0. itemNames goes with items one for one, so that a reader says "times 2" for
  // "*2".
  controls.push_back({.name = "RadioGroup3",
                      .kind = ControlKind::RadioGroup,
                      .bounds = {264, 416, 113, 41},
                      .action = WindowAction::SelectMultiplier,
                      .caption = "F multiplier",
                      .items = {"*1", "*2", "*3"},
                      .columns = 3,
                      .startValue = StartState.FreqMultiplier - 1,
                      .lowest = 0,
                      .highest = 2,
                      .tabOrder = 6,
                      .itemNames = {"times 1", "times 2", "times 3"},
                      .description = "Multiplies the frequency by 1, 2 or 3, and starts the "
                                     "simulation if it is held."});

  // Each entry gives name, caption, shortcut and description in that order, with an empty shortcut
  // where there is no key. The shortcuts work wherever the focus is, so no two may be the same.
  window.pictureMenu = {
      {"StepOnePass", "Step one pass", "Ctrl+Right",
       "While the simulation is held, advances it by one pass and shows it."},
      {"Speed", "Speed", "", "Full speed, or a steady number of passes per second."},
      {"SavePicture", "Save picture…", "Ctrl+S", "Saves the picture as a PNG file."},
      {"CopyPicture", "Copy picture", "Ctrl+C", "Copies the picture to the clipboard."},
      {"SaveSession", "Save session…", "Ctrl+Shift+S",
       "Saves what was done since the start as a session file, which replays to the same "
       "field."},
      {"OpenSession", "Open session…", "Ctrl+O",
       "Replays a session file from the start and holds at its last pass."},
      {"AddProbeHere", "Add probe here", "",
       "Places a probe on the cell under the pointer, which records its pressure every pass."},
      {"RemoveProbe", "Remove probe", "", "Takes away the probe under the pointer."},
      {"RemoveAllProbes", "Remove all probes", "", "Takes away every probe."},
      {"AddProbeAtCell", "Add probe at cell…", "",
       "Asks for a cell's column and row, and places a probe there."},
      {"ShowProbes", "Probe window", "",
       "Shows the probes' graph and readouts in a window of their own."},
      {"SaveProbeData", "Save probe data…", "",
       "Saves the probes' record as a CSV file, one line a pass."},
      {"DescribeField", "Describe the field", "Ctrl+D",
       "Tells whether the simulation runs, the pass, and the largest pressure and its cell."},
      {"About", "About Orvane", "", "The version, the licence and what the program is."},
      {"Quit", "Quit", "Ctrl+Q", "Ends the program as closing the window does."},
  };
  window.pictureMenuKeys = {"Menu", "Shift+F10"};
  return window;
}

}  // namespace

const WindowDescription& MainWindowDescription() {
  // The static is built on the first call and lives until the program ends, so references to it,
  // and to the controls DescribedControl finds in it, may be kept.
  static const WindowDescription description = MakeMainWindowDescription();
  return description;
}

std::string SpeedCaption(int passesPerSecond) {
  if (passesPerSecond == FullSpeed) return "Full speed";
  // The thousands are set off by commas, as the rates are written everywhere else.
  const std::string digits = std::to_string(passesPerSecond);
  std::string grouped;
  for (std::size_t at = 0; at < digits.size(); ++at) {
    // A comma goes before a digit when the digits left, itself included, are a multiple of three:
    // in 12500 that is at index 2, with 3 left, giving 12,500. The test at > 0 keeps 100 from
    // becoming ,100.
    if (at > 0 && (digits.size() - at) % 3 == 0) grouped += ',';
    grouped += digits[at];
  }
  return grouped + " passes per second";
}

// Compares the whole name, case included, and returns the first match, so control names must be
// unique. Menu items are not searched.
const ControlDescription& DescribedControl(std::string_view name) {
  for (const ControlDescription& control : MainWindowDescription().controls)
    if (control.name == name) return control;
  throw std::out_of_range("the main window has no control named " + std::string(name));
}

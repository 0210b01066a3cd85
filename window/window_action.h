#pragma once
// What a person can do to the window, by role, however the host received it: a
// click, a key, a tap in a page, or a line of a scenario. The page hands these over
// by number, and reads the numbers from WindowActionNames, never from a copy.

#include <array>
#include <string_view>

enum class WindowAction {
  None,              // a control that raises nothing (a label)
  Activate,          // the window is shown for the first time
  ToggleRun,         // the picture or the run button: holds the run or starts it
  Clear,             // the clear button
  SelectTubeWidth,   // value: the item now selected
  SelectSource,      // value: the item now selected
  SelectMultiplier,  // value: the item now selected
  MoveSlider,        // value: the new position
  SetProfileShown,   // value: 1 when ticked
  StepOnePass,       // one pass while the run is held
};

struct WindowEvent {
  WindowAction action = WindowAction::None;
  int value = 0;
};

inline constexpr std::array<std::string_view, 10> WindowActionNames = {
    "None",         "Activate",         "ToggleRun",  "Clear",           "SelectTubeWidth",
    "SelectSource", "SelectMultiplier", "MoveSlider", "SetProfileShown", "StepOnePass"};
static_assert(WindowActionNames.size() == static_cast<std::size_t>(WindowAction::StepOnePass) + 1);

#pragma once
// What the main window is made of, told without any widget library: the window
// itself and each control with its kind, place, caption, items, range and start
// value, its place in the tab order, what it does when used and the words a screen
// reader and a tooltip give it. The desktop window, the page and the scenario
// reader all take it from here, so that they cannot drift apart.

#include <string>
#include <string_view>
#include <vector>

#include "canvas/bounds.h"
#include "window/window_action.h"

enum class ControlKind { Image, Label, ScrollBar, CheckBox, RadioGroup, Button };

struct ControlDescription {
  // The control's name in the program: kind and number, as "ScrollBar1".
  std::string name{};
  ControlKind kind = ControlKind::Label;
  // Place in the window's client area and size, in pixels at 96 pixels per inch.
  Bounds bounds{};
  // What using it does.
  WindowAction action = WindowAction::None;
  // The text it shows (for a label, a button, a radio group and a check box);
  // empty for none.
  std::string caption{};
  // A radio group's items, as shown, and its columns.
  std::vector<std::string> items{};
  int columns = 0;
  // The start value: a scroll bar's position, a radio group's selected item from
  // 0, a check box's 1 (checked) or 0.
  int startValue = 0;
  // The values it takes (a radio group's items from 0, a check box's 0 and 1), and
  // a scroll bar's changes by an arrow key and by a page key.
  int lowest = 0;
  int highest = 0;
  int smallChange = 0;
  int largeChange = 0;
  // The place in the tab order from 0, or -1 for a control that takes no focus.
  int tabOrder = -1;
  // What a screen reader calls it where the caption does not say it (empty: the
  // caption), and what it calls each radio item (empty: the items as shown).
  std::string accessibleName{};
  std::vector<std::string> itemNames{};
  // What it does, in a sentence or two: its screen reader description and the
  // opening of its tooltip.
  std::string description{};
  // For a label: the name of the control it names.
  std::string labels{};
  // For a button that stands for a state (the run/hold button: the run goes on),
  // which a page tells as its pressed state. The desktop's button names what its
  // next press does and tells the state in its description instead.
  bool showsState = false;
};

// An item of the picture's menu. "Speed" opens the list of RunSpeeds, each worded
// by SpeedCaption.
struct MenuItemDescription {
  std::string name{};
  std::string caption{};
  // The key that gives the item wherever the focus is, as "Ctrl+S"; empty for none.
  std::string shortcut{};
  // What it does, for a screen reader.
  std::string description{};
};

struct WindowDescription {
  std::string caption{};
  // The outer top-left corner on the screen, and the outer size with the standard
  // frame: a sizing border on every side and a caption bar.
  int left;
  int top;
  int outerWidth;
  int outerHeight;
  int frameBorder;
  int captionBarHeight;
  // The font of the window and of all its controls, its character height in pixels.
  std::string fontFamily{};
  int fontHeight;
  // In the order the window creates them; among the focusable ones that is also
  // the tab order.
  std::vector<ControlDescription> controls;
  // The picture's menu, opened by the right button on the picture and, wherever
  // the focus is, by each of the menu keys.
  std::vector<MenuItemDescription> pictureMenu;
  std::vector<std::string> pictureMenuKeys;

  int ClientWidth() const { return outerWidth - 2 * frameBorder; }
  int ClientHeight() const { return outerHeight - 2 * frameBorder - captionBarHeight; }
};

const WindowDescription& MainWindowDescription();

// The name under which the desktop lists the running program, and which titles the
// error report.
inline constexpr std::string_view ApplicationTitle = "Orvw";

// "Full speed", or the rate, as "1,000 passes per second".
std::string SpeedCaption(int passesPerSecond);

// The control of that name; an unknown name is refused with std::out_of_range.
const ControlDescription& DescribedControl(std::string_view name);

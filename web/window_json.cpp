/*
 * Turns the window's description, its action names, the run speeds, the legend's colours and the
 * program's facts into JSON text. Each public function builds one Json value, dumps it without
 * line breaks and keeps nothing between calls, so they can be called in any order. The description
 * gives a control's action as a number, and the text of the actions maps each name to its number.
 */
#include "web/window_json.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "display/cell_colours.h"
#include "run/pass_pacer.h"
#include "window/program_facts.h"

namespace {

// The page reads every field by its name; the fields keep the order they are given
// here only so that the text reads in the order the window is told.
using Json = nlohmann::ordered_json;

// Without a default case a compiler can warn of a kind that has no case; a value outside the list
// is written as a label.
const char* KindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::Image: return "image";
    case ControlKind::Label: return "label";
    case ControlKind::ScrollBar: return "scrollBar";
    case ControlKind::CheckBox: return "checkBox";
    case ControlKind::RadioGroup: return "radioGroup";
    case ControlKind::Button: return "button";
  }
  return "label";
}

Json ControlJson(const ControlDescription& control) {
  const Bounds& bounds = control.bounds;
  return {{"name", control.name},
          {"kind", KindName(control.kind)},
          {"bounds", Json::array({bounds.left, bounds.top, bounds.width, bounds.height})},
          {"action", static_cast<int>(control.action)},
          {"caption", control.caption},
          {"items", control.items},
          {"itemNames", control.itemNames},
          {"columns", control.columns},
          {"startValue", control.startValue},
          {"lowest", control.lowest},
          {"highest", control.highest},
          {"smallChange", control.smallChange},
          {"largeChange", control.largeChange},
          {"tabOrder", control.tabOrder},
          {"accessibleName", control.accessibleName},
          {"description", control.description},
          {"labels", control.labels},
          {"showsState", control.showsState}};
}

Json MenuItemJson(const MenuItemDescription& item) {
  return {{"name", item.name},
          {"caption", item.caption},
          {"shortcut", item.shortcut},
          {"description", item.description}};
}

// The picture's colours are kept as 0x00BBGGRR; the page writes them as CSS does.
int Rgb(Colour colour) {
  // Swaps the outer bytes and leaves green in place: 0x0000FF80 becomes 0x80FF00, which the JSON
  // text shows in decimal as 8453888.
  return int(((colour & 0xFFu) << 16) | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu));
}

}  // namespace

std::string WindowDescriptionJson(const WindowDescription& window) {
  // Made an array from the start, because a default Json is null and a window without controls
  // would then be written as null instead of [].
  Json controls = Json::array();
  for (const ControlDescription& control : window.controls)
    controls.push_back(ControlJson(control));
  Json menu = Json::array();
  for (const MenuItemDescription& item : window.pictureMenu) menu.push_back(MenuItemJson(item));
  const Json json = {{"applicationTitle", ApplicationTitle},
                     {"caption", window.caption},
                     {"clientSize", Json::array({window.ClientWidth(), window.ClientHeight()})},
                     {"font", window.fontFamily},
                     {"fontHeight", window.fontHeight},
                     {"controls", std::move(controls)},
                     {"pictureMenu", std::move(menu)},
                     {"pictureMenuKeys", window.pictureMenuKeys}};
  // The library's dump throws on text that is not valid UTF-8, so the captions and descriptions
  // must be UTF-8.
  return json.dump();
}

std::string WindowActionsJson() {
  Json actions = Json::object();
  // An action's number is its position in WindowActionNames, while ControlJson casts the action
  // itself, so the two agree only while the names keep the order of the actions' values.
  for (std::size_t action = 0; action < WindowActionNames.size(); ++action)
    actions[std::string(WindowActionNames[action])] = action;
  return actions.dump();
}

std::string RunSpeedsJson() {
  Json speeds = Json::array();
  for (const int speed : RunSpeeds)
    speeds.push_back({{"speed", speed}, {"caption", SpeedCaption(speed)}});
  return speeds.dump();
}

// The colour depends on the pressure's fraction of the scale only, so a scale of 1
// gives every fraction its colour.
std::string LegendJson(int steps) {
  const ColourScale unit{1.0, double(ColourSpan)};
  Json pressures = Json::array();
  for (int step = 0; step <= steps; ++step) {
    // The 2.0 makes the division one of doubles: with steps at 4, step 3 gives -1 + 6.0 / 4 = 0.5,
    // and the five entries run from -1 to 1. steps must be at least 1, as 0 would divide zero by
    // zero.
    const double fraction = -1.0 + 2.0 * step / steps;
    // A pair that begins with a number becomes a JSON array; one that begins with a string could
    // be read as an object's field.
    pressures.push_back({fraction, Rgb(OrdinaryCellColour(fraction, unit))});
  }
  const Json json = {{"pressures", std::move(pressures)},
                     {"walls", Rgb(ColourBlack)},
                     {"profile", Rgb(ColourWhite)}};
  return json.dump();
}

std::string ProgramFactsJson() {
  const Json json = {
      {"version", ProgramVersion()}, {"licence", ProgramLicence()}, {"summary", ProgramSummary()}};
  return json.dump();
}

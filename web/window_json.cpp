#include "web/window_json.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "run/pass_pacer.h"

namespace {

// The page reads every field by its name; the fields keep the order they are given
// here only so that the text reads in the order the window is told.
using Json = nlohmann::ordered_json;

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

}  // namespace

std::string WindowDescriptionJson(const WindowDescription& window) {
  Json controls = Json::array();
  for (const ControlDescription& control : window.controls)
    controls.push_back(ControlJson(control));
  const Json json = {{"applicationTitle", ApplicationTitle},
                     {"caption", window.caption},
                     {"clientSize", Json::array({window.ClientWidth(), window.ClientHeight()})},
                     {"font", window.fontFamily},
                     {"fontHeight", window.fontHeight},
                     {"controls", std::move(controls)}};
  return json.dump();
}

std::string WindowActionsJson() {
  Json actions = Json::object();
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

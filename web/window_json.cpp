#include "web/window_json.h"

#include <cstdio>

namespace {

// A JSON string: quotes, backslashes and control characters escaped.
void AppendString(std::string& out, const std::string& text) {
  out += '"';
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
      out += escaped;
    } else {
      out += c;
    }
  }
  out += '"';
}

void AppendStrings(std::string& out, const std::vector<std::string>& texts) {
  out += '[';
  for (std::size_t k = 0; k < texts.size(); ++k) {
    if (k > 0) out += ',';
    AppendString(out, texts[k]);
  }
  out += ']';
}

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

void AppendControl(std::string& out, const ControlDescription& control) {
  const auto field = [&](const char* name) {
    out += ",\"";
    out += name;
    out += "\":";
  };
  out += "{\"name\":";
  AppendString(out, control.name);
  field("kind");
  AppendString(out, KindName(control.kind));
  field("bounds");
  out += '[' + std::to_string(control.bounds.left) + ',' + std::to_string(control.bounds.top) +
         ',' + std::to_string(control.bounds.width) + ',' + std::to_string(control.bounds.height) +
         ']';
  field("caption");
  AppendString(out, control.caption);
  field("items");
  AppendStrings(out, control.items);
  field("itemNames");
  AppendStrings(out, control.itemNames);
  for (const auto& [name, value] : {std::pair{"columns", control.columns},
                                    {"startValue", control.startValue},
                                    {"lowest", control.lowest},
                                    {"highest", control.highest},
                                    {"smallChange", control.smallChange},
                                    {"largeChange", control.largeChange},
                                    {"tabOrder", control.tabOrder}}) {
    field(name);
    out += std::to_string(value);
  }
  field("accessibleName");
  AppendString(out, control.accessibleName);
  field("description");
  AppendString(out, control.description);
  field("labels");
  AppendString(out, control.labels);
  field("showsState");
  out += control.showsState ? "true" : "false";
  out += '}';
}

}  // namespace

std::string WindowDescriptionJson(const WindowDescription& window) {
  std::string out = "{\"caption\":";
  AppendString(out, window.caption);
  out += ",\"outerSize\":[" + std::to_string(window.outerWidth) + ',' +
         std::to_string(window.outerHeight) + "],\"font\":";
  AppendString(out, window.fontFamily);
  out += ",\"fontHeight\":" + std::to_string(window.fontHeight) + ",\"controls\":[";
  for (std::size_t k = 0; k < window.controls.size(); ++k) {
    if (k > 0) out += ',';
    AppendControl(out, window.controls[k]);
  }
  out += "]}";
  return out;
}

// Writes what the scripts that try the window on a desktop look for, as shell
// variables to source: its title and class, its place, each control's bounds, where
// the source cells are drawn and the colours the field map draws. They come from the
// window's description and the field map's own colour rule, so that no script
// states them again.
//   orvane-window-facts FILE

#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <string_view>

#include "core/run_state.h"
#include "display/cell_colours.h"
#include "display/field_map.h"
#include "window/window_description.h"

namespace {

// A word in single quotes, which the shell takes as it is.
std::string ShellQuoted(std::string_view word) {
  std::string quoted = "'";
  for (const char c : word) {
    if (c == '\'')
      quoted += "'\\''";
    else
      quoted += c;
  }
  return quoted + "'";
}

std::string RgbWord(Colour colour) {
  return std::to_string(colour & 0xFF) + "," + std::to_string((colour >> 8) & 0xFF) + "," +
         std::to_string((colour >> 16) & 0xFF);
}

// The ordinary colours of cells whose magnitude lies in the whole steps from
// `lowest` to `highest` of the scale, with the sign given: each taken halfway
// through its step, where the rule's rounding cannot go either way.
std::set<Colour> OrdinaryColours(int lowest, int highest, double sign) {
  const ColourScale scale{1.0, double(ColourSpan)};
  std::set<Colour> colours;
  for (int step = lowest; step <= highest; ++step)
    colours.insert(OrdinaryCellColour(sign * (step + 0.5) / ColourSpan, scale));
  return colours;
}

std::string RgbWords(const std::set<Colour>& colours) {
  std::string words;
  for (const Colour colour : colours) {
    if (!words.empty()) words += ' ';
    words += RgbWord(colour);
  }
  return words;
}

void WriteFacts(std::ostream& out) {
  const WindowDescription& window = MainWindowDescription();
  out << "# The main window as the scripts that try it on a desktop look for it, written\n"
         "# when the program is built from its description and the field map's colours.\n";
  out << "window_title=" << ShellQuoted(window.caption) << '\n';
  out << "window_class=" << ShellQuoted(ApplicationTitle) << '\n';
  out << "window_place=" << window.left << ',' << window.top << '\n';
  out << "client_size=" << window.ClientWidth() << 'x' << window.ClientHeight() << '\n';
  out << "# Each control's left, top, width and height in the client area.\n";
  for (const ControlDescription& control : window.controls) {
    const Bounds& b = control.bounds;
    out << "control_" << control.name << "='" << b.left << ' ' << b.top << ' ' << b.width << ' '
        << b.height << "'\n";
  }
  const RunState start{};
  out << "# The two source cells, drawn black: WIDTHxHEIGHT+LEFT+TOP in the picture.\n";
  out << "source_cells=" << 2 * CellPitch << 'x' << CellPitch << '+'
      << start.SourceColumn * CellPitch << '+' << start.SourceRow * CellPitch << '\n';
  out << "# The field map's colours as red,green,blue: every ordinary cell has the same\n"
         "# blue. A cell of zero or positive pressure below one step of the scale shows in\n"
         "# the first faint colour, a negative one in the second; a stronger one in the\n"
         "# list of its sign, which runs from the faintest colour to the fullest.\n";
  const std::set<Colour> faint = OrdinaryColours(0, 0, 1.0);
  out << "field_blue=" << ((*faint.begin() >> 16) & 0xFF) << '\n';
  out << "faint_colours='" << RgbWords(faint) << ' ' << RgbWords(OrdinaryColours(0, 0, -1.0))
      << "'\n";
  out << "positive_colours='" << RgbWords(OrdinaryColours(1, ColourSpan, 1.0)) << "'\n";
  out << "negative_colours='" << RgbWords(OrdinaryColours(1, ColourSpan, -1.0)) << "'\n";
  out << "wall_colour=" << RgbWord(ColourBlack) << '\n';
  out << "profile_colour=" << RgbWord(ColourWhite) << '\n';
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: orvane-window-facts FILE\n";
    return 2;
  }
  std::ofstream out(argv[1]);
  WriteFacts(out);
  out.close();
  if (!out) {
    std::cerr << "orvane-window-facts: cannot write " << argv[1] << '\n';
    std::remove(argv[1]);
    return 1;
  }
  return 0;
}

#pragma once
// The probes on the page: what the page's probe panel asks of the window's logic,
// in the forms a script takes. The page calls these only in the browser's turn,
// which the run loop gives from inside its pump, so they act between two passes as
// the desktop's do.

#include <cstdint>
#include <string>
#include <vector>

#include "canvas/canvas.h"
#include "canvas/picture.h"
#include "window/main_window_logic.h"

class PageProbes {
 public:
  explicit PageProbes(MainWindowLogic& logic);

  // The reason a placing or removal was refused; empty when it was done.
  std::string Add(int column, int row);
  std::string Remove(int column, int row);
  void RemoveAll() { logic_.RemoveAllProbes(); }
  // False, and nothing changed, for a choice the graph does not offer.
  bool Show(int passes);
  void Fit() { logic_.FitProbeScale(); }

  // The graph drawn now, as image data (red, green, blue, alpha).
  const std::uint8_t* Graph();
  // Each probe a line, in the order placed, of tab-separated fields: its colour as
  // #rrggbb, its cell, its column, its row, the value, the hex digits, the peak |p|,
  // the mean p², the period; then a last line of the scale and the shown passes.
  const std::string& Readouts();
  // The record as the CSV that the desktop saves.
  const std::string& Series();

 private:
  MainWindowLogic& logic_;
  Picture graph_;
  Canvas canvas_;
  std::vector<std::uint32_t> graphData_;
  std::string readouts_;
  std::string series_;
};

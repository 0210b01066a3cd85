// The entry points of the page's probe panel (web/page_probes.js).

#include <emscripten/emscripten.h>

#include <string>
#include <utility>

#include "canvas/probe_graph.h"
#include "web/page_probes.h"
#include "web/the_page.h"

namespace {

PageProbes& PanelProbes() {
  static PageProbes probes(ThePage().Logic());
  return probes;
}

// A reason handed to the script, kept until the next call.
const char* Kept(std::string text) {
  static std::string kept;
  kept = std::move(text);
  return kept.c_str();
}

}  // namespace

extern "C" {

// The reason for a refusal, or "" when the probe was placed or removed.
EMSCRIPTEN_KEEPALIVE const char* OrvaneAddProbe(int column, int row) {
  return Kept(PanelProbes().Add(column, row));
}
EMSCRIPTEN_KEEPALIVE const char* OrvaneRemoveProbe(int column, int row) {
  return Kept(PanelProbes().Remove(column, row));
}
EMSCRIPTEN_KEEPALIVE void OrvaneRemoveAllProbes() { PanelProbes().RemoveAll(); }
EMSCRIPTEN_KEEPALIVE int OrvaneShowProbePasses(int passes) {
  return PanelProbes().Show(passes) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE void OrvaneFitProbeScale() { PanelProbes().Fit(); }

EMSCRIPTEN_KEEPALIVE int OrvaneProbeGraphWidth() { return ProbeGraphWidth; }
EMSCRIPTEN_KEEPALIVE int OrvaneProbeGraphHeight() { return ProbeGraphHeight; }
EMSCRIPTEN_KEEPALIVE const std::uint8_t* OrvaneProbeGraph() { return PanelProbes().Graph(); }
EMSCRIPTEN_KEEPALIVE const char* OrvaneProbeReadouts() { return PanelProbes().Readouts().c_str(); }
EMSCRIPTEN_KEEPALIVE const char* OrvaneProbeSeries() { return PanelProbes().Series().c_str(); }
// The choices of shown passes as "200\t200 passes\n1000\t1,000 passes\n...".
EMSCRIPTEN_KEEPALIVE const char* OrvaneProbeChoices() {
  static std::string choices;
  if (choices.empty())
    for (const int passes : ShownPassChoices)
      choices += std::to_string(passes) + '\t' + ShownPassesCaption(passes) + '\n';
  return choices.c_str();
}

}  // extern "C"

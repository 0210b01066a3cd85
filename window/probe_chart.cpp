/*
 * Keeps the scale of the probes' graph and draws the shown passes from the samples in Probes.
 * Sampled raises the scale by the last pass alone, so it must come after that pass is recorded;
 * Show and Fit search the whole shown span through ShownPeak.
 */
#include "window/probe_chart.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "canvas/probe_graph.h"

std::string ShownPassesCaption(int passes) {
  const std::string digits = std::to_string(passes);
  std::string grouped;
  for (std::size_t at = 0; at < digits.size(); ++at) {
    // A comma goes in where a multiple of three digits is left: in 5000 at index 1, giving 5,000.
    if (at > 0 && (digits.size() - at) % 3 == 0) grouped += ',';
    grouped += digits[at];
  }
  return grouped + " passes";
}

ProbeChart::ProbeChart()
    : values_(std::size_t{MostProbes} * static_cast<std::size_t>(ShownPassChoices.back())) {}

void ProbeChart::Show(int passes, const Probes& probes) {
  if (std::find(ShownPassChoices.begin(), ShownPassChoices.end(), passes) == ShownPassChoices.end())
    throw std::out_of_range("The graph shows 200, 1000 or 5000 passes, not " +
                            std::to_string(passes));
  shownPasses_ = passes;
  // A shorter span keeps the old scale: only Fit or Reset lowers it.
  scale_ = std::max(scale_, ShownPeak(probes));
}

void ProbeChart::Fit(const Probes& probes) { scale_ = ShownPeak(probes); }

void ProbeChart::Sampled(const Probes& probes) {
  for (const Probe& probe : probes.Placed())
    scale_ = std::max(scale_, std::fabs(Real6Value(probes.SampleOf(probe, probes.LastPass()))));
}

double ProbeChart::ShownPeak(const Probes& probes) const {
  double peak = 0;
  const std::int64_t last = probes.LastPass();
  for (const Probe& probe : probes.Placed())
    for (std::int64_t pass = std::max(probes.FirstKeptPass(probe), last - shownPasses_ + 1);
         pass <= last; ++pass)
      peak = std::max(peak, std::fabs(Real6Value(probes.SampleOf(probe, pass))));
  return peak;
}

void ProbeChart::Draw(Canvas& canvas, const Probes& probes) {
  std::array<GraphLine, MostProbes> lines{};
  std::size_t count = 0;
  const std::int64_t last = probes.LastPass();
  // Negative while fewer passes were made than are shown: at pass 300 with 1000 shown it is -699,
  // so a probe kept from pass 1 starts at offset 700.
  const std::int64_t oldestShown = last - shownPasses_ + 1;
  for (const Probe& probe : probes.Placed()) {
    const std::int64_t first = std::max(probes.FirstKeptPass(probe), oldestShown);
    // Blocks lie the largest choice apart whatever the span, so each line's values stay intact
    // until DrawProbeGraph reads them.
    double* const values = values_.data() + std::size_t(probe.slot) * ShownPassChoices.back();
    std::size_t length = 0;
    for (std::int64_t pass = first; pass <= last; ++pass)
      values[length++] = Real6Value(probes.SampleOf(probe, pass));
    lines[count++] = {
        ProbeColours[probe.slot], static_cast<int>(first - oldestShown), {values, length}};
  }
  DrawProbeGraph(canvas, shownPasses_, scale_, {lines.data(), count});
}

#pragma once
// The state of the probes' graph that every host shares: how many passes it shows
// and its scale. The scale is symmetric about zero; it rises at once to the largest
// |p| shown, and sinks only when the person asks it to fit the shown passes. It is
// kept up to date with every pass, not with every drawing, so that the graph of the
// same passes is the same picture however often a host redraws it.

#include <array>
#include <string>
#include <vector>

#include "canvas/canvas.h"
#include "window/probes.h"

inline constexpr std::array<int, 3> ShownPassChoices = {200, 1000, 5000};

// "1,000 passes": a choice as the person reads it.
std::string ShownPassesCaption(int passes);

class ProbeChart {
 public:
  ProbeChart();

  int ShownPasses() const { return shownPasses_; }
  double Scale() const { return scale_; }

  // One of ShownPassChoices; anything else is refused with std::out_of_range.
  void Show(int passes, const Probes& probes);
  // The scale becomes the largest |p| shown.
  void Fit(const Probes& probes);
  // After a pass was recorded: the scale takes in its samples.
  void Sampled(const Probes& probes);
  // After a clear: nothing is shown, and the scale starts again from 0.
  void Reset() { scale_ = 0; }

  // The graph of the shown passes, on the whole canvas.
  void Draw(Canvas& canvas, const Probes& probes);

 private:
  double ShownPeak(const Probes& probes) const;

  int shownPasses_ = ShownPassChoices[1];
  double scale_ = 0;
  // The samples of the shown passes as doubles, one block per slot, kept so that a
  // drawing allocates nothing.
  std::vector<double> values_;
};

#pragma once
// What is told beside each probe's graph: its value now and, over the passes the
// graph shows, the peak |p|, the mean p^2 and the period of its rising zero
// crossings. Every number is worked out from the record alone, in doubles without
// contraction, so every host shows the same digits.

#include <cstdint>
#include <optional>
#include <string>

#include "window/probes.h"
#include "window/shortest_decimal.h"

struct ProbeReadout {
  ProbeCell cell;
  int slot;
  // How many passes of the shown ones have a sample; the rest is empty then.
  std::int64_t samples = 0;
  Real6 now{};
  double peak = 0;
  double meanSquare = 0;
  // In passes; only while the last periods agree to within a pass.
  std::optional<double> period;
};

// The probe's readout over the last shownPasses passes of the record.
ProbeReadout ReadProbe(const Probes& probes, const Probe& probe, int shownPasses);

// A zero crossing of the series from below, at pass n when p(n - 1) < 0 <= p(n),
// is placed between the two by the straight line through them. A period is the
// time between two crossings; it is told when the last PeriodsCompared periods
// differ by at most one pass, as their mean.
inline constexpr int PeriodsCompared = 3;

// The readout's words, for the host's labels: "cell (13, 12)", "p = 0.0123",
// "p = 7b4cccccd000" for the hex digits, "peak |p| = ...", "mean p² = ...",
// "period 20.25 passes" or "period: none steady".
struct ProbeReadoutText {
  std::string cell;
  std::string value;
  std::string hex;
  std::string peak;
  std::string meanSquare;
  std::string period;
};
ProbeReadoutText DescribeReadout(const ProbeReadout& readout);

// The graph's scale for the axis labels, "0.0123": three significant digits.
std::string DescribeScale(double scale);

// The Real6's six bytes as twelve lowercase hex digits, byte 0 first.
std::string Real6HexDigits12(Real6 value);

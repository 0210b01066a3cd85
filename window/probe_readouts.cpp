/*
 * Turns one probe's recorded samples into numbers, and those numbers into label text. ReadProbe
 * walks the shown passes once, oldest first, gathering the peak, the sum of squares and the newest
 * rising zero crossings, then derives a period if the crossings are regular. DescribeReadout works
 * from the finished ProbeReadout alone, without going back to the record, and takes a sample count
 * of zero as the sign that there is nothing to tell.
 */
#include "window/probe_readouts.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The crossing time from below between pass n - 1 (value before < 0) and pass n
// (value after >= 0): where the line through the two meets zero.
double CrossingTime(std::int64_t n, double before, double after) {
  // The divisor cannot be zero, as before is negative and after is not. With n = 10, before = -1
  // and after = 3 the result is 9 + (-1 / -4) = 9.25.
  return static_cast<double>(n - 1) + before / (before - after);
}

}  // namespace

ProbeReadout ReadProbe(const Probes& probes, const Probe& probe, int shownPasses) {
  ProbeReadout readout;
  readout.cell = probe.cell;
  readout.slot = probe.slot;
  const std::int64_t last = probes.LastPass();
  const std::int64_t first = std::max(probes.FirstKeptPass(probe), last - shownPasses + 1);
  // A probe placed since the last pass has no sample yet. Leaving here keeps samples at 0 and
  // avoids both the read of pass last and the division by samples below.
  if (first > last) return readout;

  readout.samples = last - first + 1;
  readout.now = probes.SampleOf(probe, last);
  double sumOfSquares = 0;
  // The newest crossings, the last one at the back.
  std::array<double, PeriodsCompared + 1> crossings{};
  int crossingCount = 0;
  double before = 0;
  for (std::int64_t pass = first; pass <= last; ++pass) {
    const double p = Real6Value(probes.SampleOf(probe, pass));
    readout.peak = std::max(readout.peak, std::fabs(p));
    sumOfSquares += p * p;
    if (pass > first && before < 0 && p >= 0) {
      std::shift_left(crossings.begin(), crossings.end(), 1);
      crossings.back() = CrossingTime(pass, before, p);
      ++crossingCount;
    }
    before = p;
  }
  readout.meanSquare = sumOfSquares / static_cast<double>(readout.samples);

  // Three periods need four crossings; with fewer, the front of the array still holds its initial
  // zeros.
  if (crossingCount > PeriodsCompared) {
    std::array<double, PeriodsCompared> periods{};
    for (int k = 0; k < PeriodsCompared; ++k) periods[k] = crossings[k + 1] - crossings[k];
    const auto [shortest, longest] = std::minmax_element(periods.begin(), periods.end());
    // Crossings at 10, 30, 50.5 and 70.5 give periods 20, 20.5 and 20, which spread by 0.5, so the
    // period is 60.5 / 3, about 20.17.
    if (*longest - *shortest <= 1.0)
      readout.period = (crossings.back() - crossings.front()) / PeriodsCompared;
  }
  return readout;
}

std::string Real6HexDigits12(Real6 value) {
  constexpr char Digits[] = "0123456789abcdef";
  std::string hex;
  for (const std::uint8_t byte : value.bytes) {
    hex += Digits[byte >> 4];
    hex += Digits[byte & 0xF];
  }
  return hex;
}

ProbeReadoutText DescribeReadout(const ProbeReadout& readout) {
  ProbeReadoutText text;
  text.cell = ProbeCellName(readout.cell);
  if (readout.samples == 0) {
    text.value = "p: no sample yet";
    text.hex = "hex: none";
    text.peak = "peak |p|: none";
    text.meanSquare = "mean p²: none";
    text.period = "period: none";
    return text;
  }
  text.value = "p = " + ShortestDecimal(Real6Value(readout.now));
  text.hex = "hex " + Real6HexDigits12(readout.now);
  text.peak = "peak |p| = " + GeneralDecimal(readout.peak, 6);
  text.meanSquare = "mean p² = " + GeneralDecimal(readout.meanSquare, 6);
  text.period = readout.period ? "period " + FixedDecimal(*readout.period, 2) + " passes"
                               : "period: none steady";
  return text;
}

std::string DescribeScale(double scale) { return GeneralDecimal(scale, 3); }

/*
 * Builds the table in two steps, a header that also finds the oldest kept pass, then one line per
 * pass; both go through Placed() in the same order, which keeps values under their headings.
 */
#include "window/probe_series.h"

#include <algorithm>
#include <limits>

#include "window/probe_readouts.h"

namespace {

std::string CellWords(ProbeCell cell) {
  return std::to_string(cell.column) + " " + std::to_string(cell.row);
}

}  // namespace

std::string ProbeSeriesCsv(const Probes& probes) {
  std::string csv = "pass";
  // With no probe placed this stays above LastPass(), so the loop over passes does not run.
  std::int64_t first = std::numeric_limits<std::int64_t>::max();
  for (const Probe& probe : probes.Placed()) {
    csv += ",p(" + CellWords(probe.cell) + "),hex(" + CellWords(probe.cell) + ")";
    first = std::min(first, probes.FirstKeptPass(probe));
  }
  csv += '\n';

  for (std::int64_t pass = first; pass <= probes.LastPass(); ++pass) {
    csv += std::to_string(pass);
    for (const Probe& probe : probes.Placed()) {
      csv += ',';
      if (pass < probes.FirstKeptPass(probe)) {
        // The second comma keeps later probes in their columns.
        csv += ',';
        continue;
      }
      const Real6 sample = probes.SampleOf(probe, pass);
      csv += ShortestDecimal(Real6Value(sample));
      csv += ',';
      csv += Real6HexDigits12(sample);
    }
    csv += '\n';
  }
  return csv;
}

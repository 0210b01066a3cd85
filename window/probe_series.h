#pragma once
// The probes' record as CSV for a spreadsheet: a header line, then a line for each
// recorded pass from the oldest that any probe has kept, "\n" after every line.
//
//   pass,p(13 12),hex(13 12),p(50 25),hex(50 25)
//   1,0.0123,7b4cccccd000,0,000000000000
//
// The pass is counted from the last clear; each probe, in the order placed, gives its
// value as the shortest decimal that reads back as the double holding the stored
// Real6 exactly, and the Real6's twelve hex digits. A probe placed later than a pass
// leaves both its fields empty on that pass's line.

#include <string>

#include "window/probes.h"

std::string ProbeSeriesCsv(const Probes& probes);

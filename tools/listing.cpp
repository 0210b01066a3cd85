/*
 * Prints a grid or the run state as plain text, passing each real through Real6ToHex so that no
 * decimal rounding comes between storage and listing.
 */
#include "tools/listing.h"

#include <utility>

#include "window/hex.h"

void WriteGridDump(std::ostream& out, const FieldGrid& grid) {
  for (const auto& column : grid) {
    for (std::size_t j = 0; j < column.size(); ++j) {
      // The blank goes before every cell but the first, so no line ends in one.
      if (j > 0) out << ' ';
      out << Real6ToHex(column[j]);
    }
    out << '\n';
  }
}

void WriteStateListing(std::ostream& out, const RunState& state) {
  // The order of these rows is the order of the printed lines.
  const std::pair<const char*, Real6> reals[] = {
      {"PiConst", state.PiConst},
      {"DeltaT", state.DeltaT},
      {"LaplaceDivisor", state.LaplaceDivisor},
      {"FrameMax", state.FrameMax},
      {"DisplayScale", state.DisplayScale},
      {"Phase", state.Phase},
      {"PhaseStep", state.PhaseStep},
  };
  // std::int16_t is no character type, so the stream prints it as a number.
  const std::pair<const char*, std::int16_t> integers[] = {
      {"SourceColumn", state.SourceColumn},     {"SourceRow", state.SourceRow},
      {"WallRowLow", state.WallRowLow},         {"WallRowHigh", state.WallRowHigh},
      {"FreqMultiplier", state.FreqMultiplier}, {"StepCount", state.StepCount},
      {"ScaleCount", state.ScaleCount},
  };
  for (const auto& [name, value] : reals) out << name << ' ' << Real6ToHex(value) << '\n';
  for (const auto& [name, value] : integers) out << name << ' ' << value << '\n';
  out << "Holding " << (state.Holding ? 1 : 0) << '\n';
}

/*
 * Feeds a simulation's grids and run state through one SHA-256 and returns its digest as text. The
 * order of the Add and Update calls is part of the fingerprint.
 */
#include "window/field_hash.h"

#include <cstdint>

#include "window/sha256.h"

namespace {

void Add(Sha256& hash, const Real6& value) { hash.Update(value.bytes); }

void Add(Sha256& hash, std::int16_t value) {
  // -2 becomes 0xFFFE and is hashed as FE, then FF, whatever the machine's byte order.
  const auto bits = static_cast<std::uint16_t>(value);
  const std::uint8_t bytes[2] = {std::uint8_t(bits & 0xFF), std::uint8_t(bits >> 8)};
  hash.Update(bytes);
}

}  // namespace

std::string FieldHash(const Simulation& simulation) {
  Sha256 hash;
  for (const GridIndex grid : {AccelGrid, RateGrid, PressureGrid}) {
    const FieldGrid& cells = simulation.grids[grid];
    // The cells go in as they lie in memory, so a FieldGrid must stay one contiguous block.
    hash.Update({reinterpret_cast<const std::uint8_t*>(cells.data()), sizeof(FieldGrid)});
  }
  const RunState& s = simulation.state;
  for (const Real6* value : {&s.PiConst, &s.DeltaT, &s.LaplaceDivisor}) Add(hash, *value);
  for (const std::int16_t value : {s.SourceColumn, s.SourceRow, s.WallRowLow, s.WallRowHigh,
                                   s.FreqMultiplier, s.StepCount, s.ScaleCount})
    Add(hash, value);
  for (const Real6* value : {&s.FrameMax, &s.DisplayScale, &s.Phase, &s.PhaseStep})
    Add(hash, *value);
  return HexDigest(hash.Finish());
}

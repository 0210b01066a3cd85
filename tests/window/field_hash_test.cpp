// The field's fingerprint covers every byte of every cell and every run-state value
// but Holding, and is the SHA-256 of exactly the bytes its header lists.

#include "window/field_hash.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/support/owned_simulation.h"
#include "window/sha256.h"

namespace {

// Each change is made alone to a new simulation, whose hash is compared with that of an untouched
// one. This relies on two newly built simulations hashing alike, which the last expectation also
// needs.
TEST(FieldHash, ChangesWithAnyOneByteOfTheGridsOrTheRunState) {
  const OwnedSimulation start;
  const std::string startHash = FieldHash(start.simulation);
  using Change = std::function<void(Simulation&)>;
  // The cells chosen include the very first of AccelGrid and the last of PressureGrid, [100][50],
  // so a hash that starts late or stops early shows. The xor entries differ from the start
  // whatever it holds; an assigned value tests something only while the starting value is another.
  const std::vector<Change> changes = {
      [](Simulation& s) { s.grids[AccelGrid][0][0].bytes[5] ^= 0x80; },
      [](Simulation& s) { s.grids[RateGrid][50][25].bytes[0] = 1; },
      // A zero whose other bytes are set is another field.
      [](Simulation& s) { s.grids[PressureGrid][100][50].bytes[3] = 7; },
      [](Simulation& s) { s.state.PiConst.bytes[1] ^= 1; },
      [](Simulation& s) { s.state.WallRowHigh = 13; },
      [](Simulation& s) { s.state.FreqMultiplier = 2; },
      [](Simulation& s) { s.state.StepCount = 256; },
      [](Simulation& s) { s.state.ScaleCount = 1; },
      [](Simulation& s) { s.state.FrameMax.bytes[2] = 9; },
      [](Simulation& s) { s.state.DisplayScale.bytes[0] = 1; },
      [](Simulation& s) { s.state.Phase.bytes[5] = 1; },
      [](Simulation& s) { s.state.PhaseStep.bytes[4] = 1; },
  };
  for (std::size_t k = 0; k < changes.size(); ++k) {
    // Built anew for each change: if changes piled up, a value missing from the hash would be
    // hidden by an earlier one.
    OwnedSimulation changed;
    changes[k](changed.simulation);
    EXPECT_NE(FieldHash(changed.simulation), startHash) << "change " << k;
  }
  OwnedSimulation running;
  running.simulation.state.Holding = false;
  EXPECT_EQ(FieldHash(running.simulation), startHash);
}

TEST(FieldHash, IsTheSha256OfTheCellsThenTheRunStateLowByteFirst) {
  OwnedSimulation owned;
  Simulation& s = owned.simulation;
  // Six different bytes show their order within the cell, and unequal indices show the order of
  // the walk: with rows running fastest the cell is number 3 * 51 + 4 = 157 of its grid, the other
  // way 4 * 101 + 3 = 407.
  s.grids[RateGrid][3][4].bytes = {1, 2, 3, 4, 5, 6};
  s.state.StepCount = 0x1234;
  std::vector<std::uint8_t> bytes;
  for (const GridIndex grid : {AccelGrid, RateGrid, PressureGrid})
    for (const auto& column : s.grids[grid])
      for (const Real6& cell : column)
        bytes.insert(bytes.end(), cell.bytes.begin(), cell.bytes.end());
  const RunState& r = s.state;
  for (const Real6& value : {r.PiConst, r.DeltaT, r.LaplaceDivisor})
    bytes.insert(bytes.end(), value.bytes.begin(), value.bytes.end());
  for (const std::int16_t value : {r.SourceColumn, r.SourceRow, r.WallRowLow, r.WallRowHigh,
                                   r.FreqMultiplier, r.StepCount, r.ScaleCount}) {
    // Going through uint16_t gives the bytes of the two's complement pattern, whatever the host's
    // byte order: 0x1234 gives 0x34 then 0x12, and -2 gives 0xFE then 0xFF.
    bytes.push_back(std::uint8_t(std::uint16_t(value) & 0xFF));
    bytes.push_back(std::uint8_t(std::uint16_t(value) >> 8));
  }
  for (const Real6& value : {r.FrameMax, r.DisplayScale, r.Phase, r.PhaseStep})
    bytes.insert(bytes.end(), value.bytes.begin(), value.bytes.end());
  Sha256 hash;
  hash.Update(bytes);
  EXPECT_EQ(FieldHash(s), HexDigest(hash.Finish()));
}

}  // namespace

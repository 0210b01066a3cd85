#pragma once
// The probes: up to four cells of the field whose pressure is recorded after every
// pass, and the record itself, a ring of the last RecordedPasses passes.
//
// Each probe keeps the pressure cell exactly as it is stored, all six bytes, so a
// series can be checked against a dump of the grid by its hex digits. The record is
// one block of RecordedPasses x MostProbes cells (1.5 MiB) taken when the set is
// made; sampling allocates nothing.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "canvas/picture.h"
#include "core/grids.h"
#include "core/real6.h"

inline constexpr int MostProbes = 4;
inline constexpr int RecordedPasses = 65536;

struct ProbeCell {
  int column;
  int row;
  friend bool operator==(const ProbeCell&, const ProbeCell&) = default;
};

// The colour of each slot, 0x00BBGGRR: blue, orange, magenta and teal, which stand
// apart from each other and from the field's red and green.
inline constexpr std::array<Colour, MostProbes> ProbeColours = {0xD07000, 0x0080FF, 0xC000C0,
                                                                0x808000};

struct Probe {
  ProbeCell cell;
  // Which of the four colours is the probe's, and its place in the record.
  int slot;
  // The first pass sampled for it: the one after it was placed, or 1 after a clear.
  std::int64_t firstPass;
};

class Probes {
 public:
  Probes();

  // A cell outside the grid, a fifth probe or a second probe on one cell is refused
  // with the reason, and nothing changes. A new probe takes the lowest free slot,
  // and is sampled from the next pass on.
  std::optional<std::string> Add(ProbeCell cell);
  // A cell without a probe is refused with the reason, and nothing changes.
  std::optional<std::string> Remove(ProbeCell cell);
  void RemoveAll();

  // The probes in the order they were placed.
  std::span<const Probe> Placed() const { return placed_; }
  const Probe* At(ProbeCell cell) const;

  // Records every probe's pressure cell as the sample of `pass`, which follows the
  // last one recorded.
  void Sample(const FieldGrid& pressure, std::int64_t pass);
  // The field was cleared: no pass is recorded any more, and the next is pass 1.
  void EmptyRecord();

  // The pass of the newest sample; 0 when none was recorded since the last clear.
  std::int64_t LastPass() const { return lastPass_; }
  // The oldest pass still recorded for the probe; above LastPass() when there is
  // none yet.
  std::int64_t FirstKeptPass(const Probe& probe) const;
  // The probe's sample of a pass from FirstKeptPass(probe) to LastPass().
  Real6 SampleOf(const Probe& probe, std::int64_t pass) const {
    return ring_[static_cast<std::size_t>(pass % RecordedPasses)][probe.slot];
  }

 private:
  std::vector<Probe> placed_;
  std::vector<std::array<Real6, MostProbes>> ring_;
  std::int64_t lastPass_ = 0;
};

// "cell (13, 12)": how a probe is named to the person.
std::string ProbeCellName(ProbeCell cell);

/*
 * Keeps the set of placed probes and a ring of samples indexed by pass and slot. Add gives a probe
 * its slot, Sample writes that slot on each pass, and FirstKeptPass tells readers how far back
 * SampleOf may go. Old samples are not erased; firstPass and lastPass_ decide which of them count.
 */
#include "window/probes.h"

#include <algorithm>

Probes::Probes() : ring_(RecordedPasses) { placed_.reserve(MostProbes); }

std::string ProbeCellName(ProbeCell cell) {
  return "cell (" + std::to_string(cell.column) + ", " + std::to_string(cell.row) + ")";
}

std::optional<std::string> Probes::Add(ProbeCell cell) {
  if (cell.column < 0 || cell.column >= GridColumns || cell.row < 0 || cell.row >= GridRows)
    return "No probe at " + ProbeCellName(cell) + ": the grid runs from cell (0, 0) to (" +
           std::to_string(GridColumns - 1) + ", " + std::to_string(GridRows - 1) + ")";
  if (At(cell)) return "There is a probe at " + ProbeCellName(cell) + " already";
  if (placed_.size() == MostProbes)
    return "No probe at " + ProbeCellName(cell) + ": there are " + std::to_string(MostProbes) +
           " probes already, the most there can be";
  // With slots 0 and 2 taken this finds 1. Fewer than MostProbes are placed here, so a free slot
  // below that number exists.
  int slot = 0;
  while (
      std::any_of(placed_.begin(), placed_.end(), [&](const Probe& p) { return p.slot == slot; }))
    ++slot;
  // Starting after lastPass_ hides samples that a removed probe left in the same slot.
  placed_.push_back({cell, slot, lastPass_ + 1});
  return std::nullopt;
}

std::optional<std::string> Probes::Remove(ProbeCell cell) {
  const auto found =
      std::find_if(placed_.begin(), placed_.end(), [&](const Probe& p) { return p.cell == cell; });
  if (found == placed_.end()) return "There is no probe at " + ProbeCellName(cell) + " to remove";
  placed_.erase(found);
  return std::nullopt;
}

void Probes::RemoveAll() { placed_.clear(); }

// The pointer goes into placed_, so removing probes can leave it dangling or on another probe.
const Probe* Probes::At(ProbeCell cell) const {
  const auto found =
      std::find_if(placed_.begin(), placed_.end(), [&](const Probe& p) { return p.cell == cell; });
  return found == placed_.end() ? nullptr : &*found;
}

void Probes::Sample(const FieldGrid& pressure, std::int64_t pass) {
  std::array<Real6, MostProbes>& samples = ring_[static_cast<std::size_t>(pass % RecordedPasses)];
  for (const Probe& probe : placed_)
    samples[probe.slot] = pressure[probe.cell.column][probe.cell.row];
  lastPass_ = pass;
}

void Probes::EmptyRecord() {
  lastPass_ = 0;
  for (Probe& probe : placed_) probe.firstPass = 1;
}

std::int64_t Probes::FirstKeptPass(const Probe& probe) const {
  // At lastPass_ 70000 the ring reaches back to 70000 - 65536 + 1 = 4465.
  return std::max(probe.firstPass, lastPass_ - RecordedPasses + 1);
}

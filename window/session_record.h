#pragma once
// What the window did to the simulation, as a session: every action that changes
// what the simulation computes, with the pass at which it took effect. Handlers act
// only between two passes, so these lines and the start state fix every byte.
//
// The lines, one command each, as orvane-trace reads them:
//   reset          the start-of-run reset, where a run began with StepCount 0
//   until P        passes until P have been made since the start, as one run that
//                  no hold interrupts (no reset in between)
//   clear, tube W, source monop|dip, slider P, mult M, profile on|off
//                  the actions, each before the pass after the `until` above it
//   check SHA256   the field's fingerprint (see FieldHash) at that pass
// Every action of the window is noted here through NoteAction, the probes' too,
// as the line that does the same in a replay.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/simulation.h"

// The first line of every session; the number is the version of its lines.
inline constexpr std::string_view SessionHeader = "# orvane session 1";
inline constexpr int SessionVersion = 1;

class SessionRecord {
 public:
  // The record reads the simulation's fingerprint for its checks.
  explicit SessionRecord(const Simulation& simulation) : simulation_(&simulation) {}

  // The start-of-run reset has just been made.
  void NoteReset();
  // A pass has just been made.
  void NotePass();
  // An action about to take effect before the next pass, as its line. A control set
  // again at the same pass replaces the line before: a slider dragged between two
  // passes leaves one line.
  void NoteAction(std::string line);

  // Passes made since the start of the session.
  std::int64_t Passes() const { return passes_; }
  // The whole session: the header, the lines, the passes since the last of them,
  // and a check of the field as it stands, which must be at Passes().
  std::string Text() const;

  // The same record, noting the passes of another simulation from here on.
  void ReadFrom(const Simulation& simulation) { simulation_ = &simulation; }

 private:
  // Writes the passes made since the last line as one `until` line; with a check
  // after it when asked for and due (at 1024 passes, then each doubling).
  void WritePasses(bool mayCheck);

  const Simulation* simulation_;
  std::vector<std::string> lines_;
  std::int64_t passes_ = 0;
  std::int64_t passesWritten_ = 0;
  std::int64_t nextCheck_ = 1024;
  // The last line is an action that NoteAction may replace.
  bool lastIsAction_ = false;
};

// The first word of a session line.
std::string_view CommandWord(std::string_view line);

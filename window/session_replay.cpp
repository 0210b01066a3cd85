/*
 * Carries out a session's steps in order on its own MainWindowLogic and notes where the field
 * first departs from the saved hashes. Advance runs passes for an Until step and hands the other
 * kinds to Perform. The object is also the logic's host, so a run started by RunPasses comes back
 * to PumpEvents, which counts down and holds it. A failure text ends the replay; a differing check
 * does not.
 */
#include "window/session_replay.h"

#include <algorithm>

#include "core/failures.h"
#include "window/field_hash.h"

// The start state of every session: as the window opens, with the grids already
// holding zeros so that a check before the first reset reads the same everywhere.
SessionReplay::SessionReplay(Session session)
    : session_(std::move(session)), canvas_(picture_), logic_(*this) {
  Simulation& simulation = logic_.CurrentSimulation();
  AllocateGrids(simulation.grids);
  for (const GridIndex grid : {AccelGrid, RateGrid, PressureGrid})
    for (auto& column : simulation.grids[grid]) column.fill(Real6Zero);
}

bool SessionReplay::Advance(std::int64_t passes) {
  try {
    while (!Done()) {
      const SessionStep& step = session_.steps[next_];
      if (step.kind != SessionStep::Kind::Until) {
        Perform(step);
        ++next_;
        if (!failure_.empty()) break;
        continue;
      }
      // An Until step names the pass to reach, not how many to make. With 30 made, a target of 100
      // and a budget of 50, wanted is 70 and now is 50; the run reaches 80, the step stays current
      // and the next call goes on from there.
      const std::int64_t wanted = step.value - logic_.PassesMade();
      if (wanted > 0 && passes == 0) break;
      const std::int64_t now = std::min(wanted, passes);
      if (now > 0) RunPasses(now);
      passes -= std::max<std::int64_t>(now, 0);
      if (logic_.PassesMade() >= step.value) ++next_;
    }
  } catch (const FloatingPointOverflow& failure) {
    failure_ = failure.what();
    // An overflow can leave ContinueRun before the countdown has held the run. The test matters
    // because toggling a held run would start it.
    if (!logic_.CurrentSimulation().state.Holding) logic_.ToggleRun();
  }
  return Done();
}

void SessionReplay::RunPasses(std::int64_t passes) {
  passesToHold_ = passes;
  logic_.ContinueRun();
}

void SessionReplay::PumpEvents() {
  if (--passesToHold_ == 0) logic_.ToggleRun();
}

void SessionReplay::Perform(const SessionStep& step) {
  using Kind = SessionStep::Kind;
  const int value = static_cast<int>(step.value);
  switch (step.kind) {
    case Kind::Reset: logic_.ResetForRun(); break;
    case Kind::Until: break;
    case Kind::Clear: logic_.Clear(); break;
    case Kind::Tube: logic_.SelectTubeWidth(value); break;
    case Kind::Source: logic_.SelectSource(value); break;
    case Kind::Slider: logic_.MoveSlider(value); break;
    // Sessions count the multiplier from 1, the logic from 0: a step value of 3 becomes 2.
    case Kind::Mult: logic_.SetMultiplier(value - 1); break;
    case Kind::Profile: logic_.SetProfileShown(value != 0); break;
    case Kind::Set:
      logic_.NoteAction(step.text);
      logic_.CurrentSimulation().grids[step.grid][step.column][step.row] = step.cell;
      break;
    case Kind::ProbeAdd: ProbeRefused(logic_.AddProbe({step.column, step.row}), step); break;
    case Kind::ProbeRemove: ProbeRefused(logic_.RemoveProbe({step.column, step.row}), step); break;
    case Kind::ProbeClear: logic_.RemoveAllProbes(); break;
    case Kind::Check:
      // Only the first difference is kept; once it is set, the hash is not computed again.
      if (differsAt_ < 0 && FieldHash(logic_.CurrentSimulation()) != step.text)
        differsAt_ = logic_.PassesMade();
      break;
  }
}

void SessionReplay::ProbeRefused(const std::optional<std::string>& refusal,
                                 const SessionStep& step) {
  if (refusal) failure_ = "line " + std::to_string(step.line) + ": " + *refusal;
}

std::string SessionReplay::Verdict() const {
  if (!failure_.empty()) return "stopped at pass " + std::to_string(PassesMade()) + ": " + failure_;
  if (!Identical()) return "differs from the saved run at pass " + std::to_string(differsAt_);
  return "identical to the saved run";
}

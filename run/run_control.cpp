#include "run/run_control.h"

#include <utility>

#include "run/pass.h"

namespace {

// Holds the active-loop marker for exactly as long as the loop runs, so a failure
// that ends a pass cannot leave it set and lock every later start out.
class ActiveLoopMarker {
 public:
  explicit ActiveLoopMarker(bool& marker) : marker_(marker) { marker_ = true; }
  ~ActiveLoopMarker() { marker_ = false; }
  ActiveLoopMarker(const ActiveLoopMarker&) = delete;
  ActiveLoopMarker& operator=(const ActiveLoopMarker&) = delete;

 private:
  bool& marker_;
};

}  // namespace

void RunControl::RunLoop(bool resetAtZero) {
  const ActiveLoopMarker marker(loopActive_);
  RunState& state = simulation_.state;

  // The reset belongs to the entry: a clear during the run only zeroes the field,
  // so the display scale carries on instead of starting over.
  if (resetAtZero && state.StepCount == 0) {
    StartOfRunReset(simulation_, host_.PictureCanvas());
    host_.FieldReset();
  }

  // Holding is looked at only after the pass, so every start computes and shows at
  // least one step, and a hold clicked during the pump still gets its step drawn.
  pacer_.StartRun();
  do {
    if (pacer_.Paced())
      host_.PumpEventsUntil(pacer_.NextPassDue());
    else
      host_.PumpEvents();
    if (std::exchange(endBeforePass_, false) && state.Holding) return;
    RunPass(simulation_, host_.PictureCanvas());
    host_.PassMade();
  } while (!state.Holding);
}

void RunControl::ToggleRun() {
  // A grid is missing after a failed allocation, and no click may run or hold
  // anything until all three exist. A new block holds no field yet, so the field
  // is cleared, and the run then begins with the reset.
  AllocateMissingGrids();

  RunState& state = simulation_.state;
  state.Holding = !state.Holding;
  host_.ShowHolding(state.Holding);

  // A click while the loop finishes its pass only clears Holding: that loop sees it
  // and goes on, and the stack does not grow with the clicks.
  if (!state.Holding && !loopActive_) RunLoop();
}

void RunControl::AllocateMissingGrids() {
  if (GridsReady()) return;
  AllocateGrids(simulation_.grids, allocate_);
  ClearField(simulation_);
}

// The loop is entered with Holding set, so it returns after its first pass, unless
// a click in that pass's pump runs it on.
void RunControl::StepOnePass() {
  if (!CanStep()) return;
  AllocateMissingGrids();
  RunLoop();
}

void RunControl::ContinueRun() {
  if (loopActive_ || !simulation_.state.Holding) return;
  AllocateMissingGrids();
  simulation_.state.Holding = false;
  host_.ShowHolding(false);
  RunLoop(false);
}

void RunControl::SelectMultiplier(std::int16_t multiplier) {
  simulation_.state.FreqMultiplier = multiplier;
  // Once the run started here has been held again the handler simply returns; it
  // does not enter the loop a second time for one more pass.
  if (simulation_.state.Holding) ToggleRun();
}

void RunControl::Activate(const GridAllocator& allocate) {
  if (activated_) return;
  activated_ = true;
  allocate_ = allocate;
  AllocateGrids(simulation_.grids, allocate_);
  ToggleRun();
}

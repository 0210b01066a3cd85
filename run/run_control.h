#pragma once
// The run loop and the handlers that start and hold it. Qt-free: the window
// reaches it through RunHost, the tests through a scripted host.
//
// States: Held (Holding, no loop), Running (not Holding, loop active) and
// Finishing (Holding, the loop completing its pass). At most one loop is ever
// active; a handler that would start a run while one is active lets it go on.

#include <cstdint>
#include <utility>

#include "canvas/canvas.h"
#include "core/grids.h"
#include "core/simulation.h"
#include "run/pass_pacer.h"

// What the run loop needs of the window around it.
class RunHost {
 public:
  virtual ~RunHost() = default;
  // Dispatches every pending window event to its handler; returns when none is left.
  // Handlers of this RunControl run inside it.
  virtual void PumpEvents() = 0;
  // The same, but dispatching events as they come until the time given, and then
  // every one still pending: a paced pass waits here, its handlers still acting
  // between two passes.
  virtual void PumpEventsUntil(PassPacer::Clock::time_point due) = 0;
  // Shows whether the run is held, each time a toggle sets or clears Holding; the
  // window words it on its run/hold button.
  virtual void ShowHolding(bool holding) = 0;
  // The canvas of the picture.
  virtual Canvas& PictureCanvas() = 0;
  // The start-of-run reset has cleared the field and drawn it; then each pass has
  // been made and drawn. Either way the picture is to be shown in the next pump.
  virtual void FieldReset() = 0;
  virtual void PassMade() = 0;
};

class RunControl {
 public:
  // now is the clock that paces the passes.
  RunControl(Simulation& simulation, RunHost& host, PassPacer::Now now = PassPacer::Clock::now)
      : simulation_(simulation), host_(host), pacer_(std::move(now)) {}

  // The run/hold toggle, raised by the picture and by the run/hold button. While a
  // grid is missing it first allocates the missing ones and clears the field; if
  // the allocation fails the OutOfMemory leaves the handler and nothing else
  // changes.
  void ToggleRun();
  // A new frequency multiplier selected: the run goes on, or starts when it was
  // held.
  void SelectMultiplier(std::int16_t multiplier);
  // The first activation of the window: allocates the grids, then starts the run.
  // A failing allocation leaves the grids allocated before it in place and does
  // not start the run; later clicks retry with the same allocator. Activations
  // after the first do nothing.
  void Activate(const GridAllocator& allocate = AllocateFieldGrid);

  // One pass while the run is held, exactly as a run that is held again in its
  // first pump: the start-of-run reset when StepCount is 0, then the pump, the
  // drive, the step, both drawings and the count. Anything else (a run in
  // progress or finishing, or the run stopped by a failure) is left as it is.
  // A missing grid is allocated and the field cleared first, as a start does.
  void StepOnePass();
  bool CanStep() const { return simulation_.state.Holding && !loopActive_; }

  // Starts a held run as though it had never been held: no start-of-run reset,
  // even when StepCount is 0. A replay goes on this way past an action that the
  // window took while its run went on. Nothing happens while a loop is active.
  void ContinueRun();
  // The active loop returns in the pump it is in, before that pass, if the run is
  // held by the end of the pump: the field a replay put in place in the pump stays
  // at the pass it reached.
  void EndBeforePass() { endBeforePass_ = loopActive_; }

  // The speed of the passes (see PassPacer), from the next pass on.
  void SetSpeed(int passesPerSecond) { pacer_.SetSpeed(passesPerSecond); }
  int Speed() const { return pacer_.Speed(); }

  bool LoopActive() const { return loopActive_; }
  // Whether all three grids exist, so that a clear or a pass may touch them.
  bool GridsReady() const { return simulation_.grids.AllAllocated(); }

 private:
  // resetAtZero: the start-of-run reset when StepCount is 0 on entry.
  void RunLoop(bool resetAtZero = true);
  void AllocateMissingGrids();

  Simulation& simulation_;
  RunHost& host_;
  PassPacer pacer_;
  GridAllocator allocate_ = AllocateFieldGrid;
  bool activated_ = false;
  bool loopActive_ = false;
  bool endBeforePass_ = false;
};

#pragma once
// A stand-in for the window around the run loop: its event pump plays the actions
// queued for each pump, and it records what the loop asked of the window.

#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "canvas/canvas.h"
#include "canvas/picture.h"
#include "run/run_control.h"

class ScriptedHost final : public RunHost {
 public:
  using Action = std::function<void()>;

  explicit ScriptedHost(int pictureWidth = PictureWidth, int pictureHeight = PictureHeight)
      : picture(pictureWidth, pictureHeight) {}

  // Queues an action for one pump; pumps are numbered from 1 over the host's life,
  // and the actions of one pump run in the order they were queued.
  void At(int pump, Action action) { script_[pump].push_back(std::move(action)); }

  void PumpEvents() override {
    ++pumps;
    // A second loop entered from a handler would pump inside this pump.
    const DepthGuard guard(depth_);
    maxDepth = std::max(maxDepth, depth_);
    // A script that never holds the run would otherwise hang the test.
    if (pumps > pumpLimit) throw std::runtime_error("the script never held the run");

    const auto due = script_.find(pumps);
    if (due == script_.end()) return;
    const std::vector<Action> actions = std::move(due->second);
    script_.erase(due);
    for (const Action& action : actions) action();
  }

  // A paced pump: the host's clock moves on to the time the pass is due, as a real
  // wait would, and the pump's actions run at that time.
  void PumpEventsUntil(PassPacer::Clock::time_point due) override {
    dues.push_back(due);
    now = std::max(now, due);
    PumpEvents();
  }

  // Records the caption the window's run/hold button would then show.
  void ShowHolding(bool holding) override { captions.emplace_back(holding ? "Run" : "Hold"); }
  Canvas& PictureCanvas() override { return canvas; }
  void FieldReset() override { ++imageChanges; }
  void PassMade() override { ++imageChanges; }

  std::string Caption() const { return captions.empty() ? std::string() : captions.back(); }

  // The clock of the host's passes, moved on only by the paced pumps and the
  // actions: the pacer of a run control made with Clock() reads it.
  PassPacer::Now Clock() {
    return [this] { return now; };
  }

  Picture picture;
  Canvas canvas{picture};
  std::vector<std::string> captions;
  int pumps = 0;
  int maxDepth = 0;
  int imageChanges = 0;
  int pumpLimit = 1000;
  PassPacer::Clock::time_point now{};
  // The times the paced pumps were told to wait for, in order.
  std::vector<PassPacer::Clock::time_point> dues;

 private:
  class DepthGuard {
   public:
    explicit DepthGuard(int& depth) : depth_(depth) { ++depth_; }
    ~DepthGuard() { --depth_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

   private:
    int& depth_;
  };

  std::map<int, std::vector<Action>> script_;
  int depth_ = 0;
};

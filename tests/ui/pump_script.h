#pragma once
// Plays a test's steps inside the program's own event pumps. The script is an
// event that posts itself again each time it is delivered, so it is delivered once
// in every pump: during a run that is once between two passes. Each step waits,
// pump after pump, until its condition holds, then acts; the next step is looked
// at from the following pump on.

#include <QObject>
#include <deque>
#include <functional>
#include <string>

class PumpScript : public QObject {
 public:
  using Condition = std::function<bool()>;
  using Action = std::function<void()>;

  // A step that acts in the first pump in which condition holds.
  void When(std::string what, Condition condition, Action action);
  // A step that acts in the next pump.
  void Then(std::string what, Action action);

  // Posts the first delivery; the steps begin with the next pump.
  void Start();
  bool Finished() const { return steps_.empty(); }
  // What the step being waited for is waiting for, for a failure message.
  std::string Waiting() const;

  // Deliveries so far, and the frame address of the last one: every delivery
  // from the pumps of one run loop happens at the same depth of the stack.
  int Pumps() const { return pumps_; }
  const void* LastFrame() const { return lastFrame_; }

 protected:
  bool event(QEvent* event) override;

 private:
  struct Step {
    std::string what;
    Condition condition;
    Action action;
  };

  void PostNext();

  std::deque<Step> steps_;
  int pumps_ = 0;
  const void* lastFrame_ = nullptr;
};

#include "pump_script.h"

#include <QCoreApplication>
#include <QEvent>
#include <utility>

namespace {

const QEvent::Type ScriptEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

}  // namespace

void PumpScript::When(std::string what, Condition condition, Action action) {
  steps_.push_back({std::move(what), std::move(condition), std::move(action)});
}

void PumpScript::Then(std::string what, Action action) {
  When(
      std::move(what), [] { return true; }, std::move(action));
}

void PumpScript::Start() { PostNext(); }

std::string PumpScript::Waiting() const {
  return steps_.empty() ? std::string("nothing") : steps_.front().what;
}

void PumpScript::PostNext() { QCoreApplication::postEvent(this, new QEvent(ScriptEvent)); }

bool PumpScript::event(QEvent* event) {
  if (event->type() != ScriptEvent) return QObject::event(event);
  ++pumps_;
  lastFrame_ = __builtin_frame_address(0);
  // Posted from inside the delivery, the next one waits for the next pump. It is
  // posted before the step acts, because an action that starts a run pumps inside
  // itself, and the script must go on in those pumps.
  PostNext();
  if (!steps_.empty() && steps_.front().condition()) {
    const Step step = std::move(steps_.front());
    steps_.pop_front();
    step.action();
  }
  return true;
}

#include "toolkit/event.h"

#include <exception>

#include "toolkit/application.h"

void RaiseEvent(const NotifyEvent& handler, QObject* sender) {
  if (!handler) return;
  try {
    handler(sender);
  } catch (const std::exception& failure) {
    Application::Instance().ShowException(failure.what());
  } catch (...) {
    // Nothing of the program throws anything else, but nothing at all may cross
    // into Qt, so a foreign exception is reported too rather than aborting.
    Application::Instance().ShowException("Unknown failure");
  }
}

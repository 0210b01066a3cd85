#pragma once
// Acts the first time an event of one type reaches an object, before the object
// handles it.

#include <QEvent>
#include <QObject>
#include <functional>
#include <utility>

class EventSpy : public QObject {
 public:
  EventSpy(QObject* watched, QEvent::Type type, std::function<void()> action)
      : type_(type), action_(std::move(action)) {
    watched->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == type_ && !seen_) {
      seen_ = true;
      action_();
    }
    return false;
  }

 private:
  QEvent::Type type_;
  std::function<void()> action_;
  bool seen_ = false;
};

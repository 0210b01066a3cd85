#pragma once
// A push button with a caption that the program can change.

#include <QPushButton>
#include <string>

#include "toolkit/bounds.h"
#include "toolkit/event.h"

class Button : public QPushButton {
 public:
  Button(QWidget* parent, Bounds bounds, const std::string& caption);

  void SetCaption(const std::string& caption);
  std::string Caption() const;

  // Raised by a click with the mouse or by Space or Return while it has the focus.
  NotifyEvent OnClick;

  // A button that stands for a state (the run/hold button: whether the run goes
  // on) is checked while the state holds. A screen reader is told of each change
  // and speaks it; the button looks the same either way, and a click leaves the
  // check to the program.
  void SetStateShown(bool on);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void nextCheckState() override {}
};

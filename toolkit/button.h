#pragma once
// A push button with a caption that the program can change.

#include <QPushButton>
#include <string>

#include "canvas/bounds.h"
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

  // Tells a screen reader what the last press did, ahead of what the button does,
  // for as long as the button keeps the focus; a reader speaks the change.
  void TellDone(const std::string& done);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void nextCheckState() override {}
  void focusOutEvent(QFocusEvent* event) override;

 private:
  // What the button does, without the note of what the last press did.
  QString description_;
  bool telling_ = false;
};

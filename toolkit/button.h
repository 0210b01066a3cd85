#pragma once
// A push button with a caption that the program can change. The arrow keys do
// nothing on it: they act within a group or on a slider, never across the window.

#include <QPushButton>
#include <functional>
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

  // The description a screen reader gets when it asks, worded at that moment: for
  // a button whose next press depends on what the program is doing. Without one
  // the description given to the widget stands.
  void SetLiveDescription(std::function<std::string()> describe);

  // Tells a screen reader what the last press did, ahead of what the button does,
  // for as long as the button keeps the focus; a reader speaks the change.
  void TellDone(const std::string& done);

  // What a screen reader is told the button does, with the note of the last press.
  std::string Description() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void DescriptionChanged();

  std::function<std::string()> describe_;
  std::string done_;
};

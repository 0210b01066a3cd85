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

  // Raised by a click with the mouse or by the space key while it has the focus.
  NotifyEvent OnClick;
};

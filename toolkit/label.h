#pragma once
// A line of static text naming a neighbouring control. It takes no focus; a click
// on it gives the focus to the control it names, and presses that control when it
// is a button or a check box, as a click on the control would.

#include <QLabel>
#include <string>

#include "canvas/bounds.h"

class Label : public QLabel {
 public:
  Label(QWidget* parent, Bounds bounds, const std::string& caption);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool leftPressed_ = false;
};

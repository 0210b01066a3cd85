#pragma once
// A horizontal scroll bar from 0 to 100. The arrow keys move it by the small
// change (Left and Up down, Right and Down up), Page Up and Page Down by the large
// change. The program reads Position when it needs it and binds no event. With
// the focus it wears a frame in the highlight colour.

#include <QScrollBar>

#include "canvas/bounds.h"

class ScrollBar : public QScrollBar {
 public:
  ScrollBar(QWidget* parent, Bounds bounds, int position, int smallChange, int largeChange);

  int Position() const { return value(); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
};

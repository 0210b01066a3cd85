#pragma once
// A horizontal scroll bar over a range of positions. The arrow keys move it by
// the small change (Left and Up down, Right and Down up), Page Up and Page Down by
// the large change. OnChange is raised each time the position changes, by the
// person or by the program. With the focus it wears a frame in the highlight
// colour. It has no menu of its own.

#include <QScrollBar>

#include "canvas/bounds.h"
#include "toolkit/event.h"

class ScrollBar : public QScrollBar {
 public:
  struct Range {
    int lowest;
    int highest;
    int smallChange;
    int largeChange;
  };

  ScrollBar(QWidget* parent, Bounds bounds, const Range& range, int position);

  int Position() const { return value(); }

  NotifyEvent OnChange;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
};

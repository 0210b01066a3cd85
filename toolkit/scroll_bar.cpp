#include "toolkit/scroll_bar.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPen>
#include <QRectF>

namespace {

constexpr int FocusFrameWidth = 2;

}  // namespace

ScrollBar::ScrollBar(QWidget* parent, Bounds bounds, const Range& range, int position)
    : QScrollBar(Qt::Horizontal, parent) {
  setGeometry(bounds.left, bounds.top, bounds.width, bounds.height);
  setRange(range.lowest, range.highest);
  setSingleStep(range.smallChange);
  setPageStep(range.largeChange);
  setValue(position);
  connect(this, &QScrollBar::valueChanged, this, [this] { RaiseEvent(OnChange, this); });
  // Qt's scroll bars take no focus by default; this one is the first stop of the
  // window's tab order and is worked with the keyboard.
  setFocusPolicy(Qt::StrongFocus);
  // Qt's own menu of scrolling places would open for the menu keys as well; the
  // window gives those keys a menu of its own wherever the focus is.
  setContextMenuPolicy(Qt::NoContextMenu);
}

// The style draws a focused scroll bar as an unfocused one; the frame, two
// logical pixels wide inside the control's edge, shows at every scale.
void ScrollBar::paintEvent(QPaintEvent* event) {
  QScrollBar::paintEvent(event);
  if (!hasFocus()) return;
  QPainter painter(this);
  painter.setPen(QPen(palette().color(QPalette::Highlight), FocusFrameWidth));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

// Qt inverts a scroll bar's keys, so that for a horizontal one Right and Up would
// lower the position; the keys are mapped here the way they read.
void ScrollBar::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up: triggerAction(SliderSingleStepSub); break;
    case Qt::Key_Right:
    case Qt::Key_Down: triggerAction(SliderSingleStepAdd); break;
    case Qt::Key_PageUp: triggerAction(SliderPageStepSub); break;
    case Qt::Key_PageDown: triggerAction(SliderPageStepAdd); break;
    default: QScrollBar::keyPressEvent(event); return;
  }
  event->accept();
}

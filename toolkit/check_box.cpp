#include "toolkit/check_box.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPen>
#include <QRectF>
#include <QString>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>

// The caption is drawn right of the box, so a control as narrow as the box shows
// the box alone.
CheckBox::CheckBox(QWidget* parent, Bounds bounds, const std::string& caption, bool checked)
    : QCheckBox(QString::fromStdString(caption), parent) {
  setGeometry(bounds.left, bounds.top, bounds.width, bounds.height);
  setChecked(checked);
  connect(this, &QCheckBox::toggled, this, [this] { RaiseEvent(OnChange, this); });
}

// A caption that lies beyond the control's width is left out of the drawing, and
// with it the style's focus frame, which would go round the caption and be cut
// to a stray line at the control's right edge. The frame is drawn round the box
// instead, in the highlight colour, a logical pixel wide at every scale.
void CheckBox::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  const QRect caption = style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this);
  if (caption.left() >= width()) option.text.clear();
  option.state &= ~QStyle::State_HasFocus;
  painter.drawControl(QStyle::CE_CheckBox, option);
  if (!hasFocus()) return;
  const QRect box = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
  painter.setPen(QPen(palette().color(QPalette::Highlight), 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRectF(box)
                       .adjusted(-0.5, -0.5, 0.5, 0.5)
                       .intersected(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5)));
}

// Qt would move the focus to the next or previous control; passed on, the key
// would scroll a window made smaller than its controls.
void CheckBox::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: event->accept(); return;
    default: QCheckBox::keyPressEvent(event);
  }
}

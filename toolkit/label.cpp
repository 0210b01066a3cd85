#include "toolkit/label.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QString>

// The size given is that of the text in the font the layout was made with; a
// wider font grows the label to the right and down, so the text is never cut.
Label::Label(QWidget* parent, Bounds bounds, const std::string& caption)
    : QLabel(QString::fromStdString(caption), parent) {
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  move(bounds.left, bounds.top);
  resize(QSize(bounds.width, bounds.height).expandedTo(sizeHint()));
}

void Label::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) leftPressed_ = true;
  QLabel::mousePressEvent(event);
}

void Label::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton || !leftPressed_) return;
  leftPressed_ = false;
  QWidget* named = buddy();
  if (named == nullptr || !rect().contains(event->position().toPoint())) return;
  named->setFocus(Qt::MouseFocusReason);
  if (auto* button = qobject_cast<QAbstractButton*>(named)) button->click();
}

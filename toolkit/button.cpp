#include "toolkit/button.h"

#include <QKeyEvent>
#include <QString>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>

Button::Button(QWidget* parent, Bounds bounds, const std::string& caption)
    : QPushButton(QString::fromStdString(caption), parent) {
  setGeometry(bounds.left, bounds.top, bounds.width, bounds.height);
  connect(this, &QPushButton::clicked, this, [this] { RaiseEvent(OnClick, this); });
}

void Button::SetCaption(const std::string& caption) { setText(QString::fromStdString(caption)); }

std::string Button::Caption() const { return text().toStdString(); }

void Button::SetStateShown(bool on) {
  setCheckable(true);
  setChecked(on);
}

// Drawn as the style draws a button that is not checked, so the state shows only in
// the caption.
void Button::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  option.state &= ~QStyle::State_On;
  painter.drawControl(QStyle::CE_PushButton, option);
}

// Return presses a focused button as Space does; the window has no default
// button that Return would otherwise press.
void Button::keyPressEvent(QKeyEvent* event) {
  const bool plain =
      event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
  if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      !event->isAutoRepeat()) {
    animateClick();
    event->accept();
    return;
  }
  QPushButton::keyPressEvent(event);
}

void Button::TellDone(const std::string& done) {
  if (!telling_) description_ = accessibleDescription();
  telling_ = true;
  setAccessibleDescription(QString::fromStdString(done) + QLatin1Char(' ') + description_);
}

void Button::focusOutEvent(QFocusEvent* event) {
  if (telling_) {
    telling_ = false;
    setAccessibleDescription(description_);
  }
  QPushButton::focusOutEvent(event);
}

#include "toolkit/button.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QString>

#include "toolkit/accessible_roles.h"

Button::Button(QWidget* parent, Bounds bounds, const std::string& caption)
    : QPushButton(QString::fromStdString(caption), parent) {
  setGeometry(bounds.left, bounds.top, bounds.width, bounds.height);
  connect(this, &QPushButton::clicked, this, [this] { RaiseEvent(OnClick, this); });
  InstallAccessibleRoles();
  RenewAccessibleInterface(this);
}

void Button::SetCaption(const std::string& caption) { setText(QString::fromStdString(caption)); }

std::string Button::Caption() const { return text().toStdString(); }

void Button::SetLiveDescription(std::function<std::string()> describe) {
  describe_ = std::move(describe);
}

std::string Button::Description() const {
  const std::string does = describe_ ? describe_() : accessibleDescription().toStdString();
  return done_.empty() ? does : done_ + ' ' + does;
}

// Return presses a focused button as Space does; the window has no default
// button that Return would otherwise press. Qt would move the focus to the next or
// previous control with an arrow key; here the key stops, since passed on to the
// window it would scroll one made smaller than its controls.
void Button::keyPressEvent(QKeyEvent* event) {
  const bool plain =
      event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
  if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      !event->isAutoRepeat()) {
    animateClick();
    event->accept();
    return;
  }
  switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: event->accept(); return;
    default: QPushButton::keyPressEvent(event);
  }
}

void Button::TellDone(const std::string& done) {
  if (done_ == done) return;
  done_ = done;
  DescriptionChanged();
}

void Button::focusOutEvent(QFocusEvent* event) {
  if (!done_.empty()) {
    done_.clear();
    DescriptionChanged();
  }
  QPushButton::focusOutEvent(event);
}

void Button::DescriptionChanged() {
  QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
  QAccessible::updateAccessibility(&changed);
}

#include "toolkit/accessible_roles.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QRadioButton>
#include <QString>
#include <QStringList>
#include <string>

#include "toolkit/button.h"
#include "toolkit/image.h"
#include "toolkit/radio_group.h"
#include "toolkit/spoken_notice.h"
#include "toolkit/window.h"

namespace {

// The picture tells what it shows when asked: its description is worded then, so
// that it follows the field; without a live one it keeps the one it was given.
class AccessibleImage final : public QAccessibleWidget {
 public:
  explicit AccessibleImage(Image* image) : QAccessibleWidget(image, QAccessible::Graphic) {}

  QString text(QAccessible::Text kind) const override {
    const auto* image = static_cast<const Image*>(widget());
    if (kind == QAccessible::Description) {
      const std::string live = image->LiveDescription();
      if (!live.empty()) return QString::fromStdString(live);
    }
    return QAccessibleWidget::text(kind);
  }
};

// A push button that stands for no state: a reader says its caption, which names
// what a press does, and a description that may follow the program.
class AccessibleButton final : public QAccessibleWidget {
 public:
  explicit AccessibleButton(Button* button) : QAccessibleWidget(button, QAccessible::Button) {}

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
      return TheButton()->text();
    if (kind == QAccessible::Description) return QString::fromStdString(TheButton()->Description());
    return QAccessibleWidget::text(kind);
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.pressed = TheButton()->isDown();
    return state;
  }

  QStringList actionNames() const override {
    QStringList names;
    if (TheButton()->isEnabled()) names << pressAction();
    return names + QAccessibleWidget::actionNames();
  }

  // From the event loop, as a click comes: the run a press starts goes on for long.
  void doAction(const QString& action) override {
    if (action == pressAction() && TheButton()->isEnabled())
      TheButton()->animateClick();
    else
      QAccessibleWidget::doAction(action);
  }

 private:
  Button* TheButton() const { return static_cast<Button*>(widget()); }
};

// An item of a radio group. A reader names the group once, as the focus enters
// it, from the group itself; Qt would also give each item the group as its label,
// and a reader would then say the group's name a second time, and again at every
// arrow key. Choosing the item goes through a click, as the user's own does, so
// the group raises its event.
class AccessibleRadioItem final : public QAccessibleWidget {
 public:
  explicit AccessibleRadioItem(QRadioButton* item)
      : QAccessibleWidget(item, QAccessible::RadioButton) {}

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name && widget()->accessibleName().isEmpty()) return Item()->text();
    return QAccessibleWidget::text(kind);
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.checkable = true;
    state.checked = Item()->isChecked();
    return state;
  }

  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
      QAccessible::Relation match) const override {
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> kept;
    for (const auto& relation : QAccessibleWidget::relations(match))
      if (!(relation.second == QAccessible::Label && relation.first->object() == Item()->parent()))
        kept.append(relation);
    return kept;
  }

  QStringList actionNames() const override {
    QStringList names;
    if (Item()->isEnabled()) names << toggleAction();
    return names + QAccessibleWidget::actionNames();
  }

  // The click comes from the event loop: a handler it raises may start a run that
  // goes on for long, and the reader's request must be answered first.
  void doAction(const QString& action) override {
    if (action == toggleAction() && Item()->isEnabled())
      Item()->animateClick();
    else
      QAccessibleWidget::doAction(action);
  }

 private:
  QRadioButton* Item() const { return static_cast<QRadioButton*>(widget()); }
};

// None of these widgets declares a class of its own to Qt, so Qt asks for them
// under the class of a plain widget or of its own buttons; the object itself
// tells which it is.
QAccessibleInterface* AccessibleWithRole(const QString&, QObject* object) {
  if (auto* image = dynamic_cast<Image*>(object)) return new AccessibleImage(image);
  if (auto* window = dynamic_cast<Window*>(object))
    return new QAccessibleWidget(window, QAccessible::Window);
  if (auto* button = dynamic_cast<Button*>(object)) return new AccessibleButton(button);
  if (auto* notice = dynamic_cast<SpokenNotice*>(object))
    return new QAccessibleWidget(notice, QAccessible::Notification);
  if (auto* item = qobject_cast<QRadioButton*>(object))
    if (dynamic_cast<RadioGroup*>(item->parent()) != nullptr) return new AccessibleRadioItem(item);
  return nullptr;
}

}  // namespace

void InstallAccessibleRoles() { QAccessible::installFactory(AccessibleWithRole); }

// Qt gives a widget the interface of its base class when a reader hears of it while
// it is still being made (a caption set in a base constructor tells of it), and
// keeps that one; the widget's own is made anew once it is whole.
void RenewAccessibleInterface(QObject* object) {
  QAccessibleInterface* known = QAccessible::queryAccessibleInterface(object);
  if (known == nullptr || dynamic_cast<AccessibleButton*>(known) != nullptr ||
      dynamic_cast<AccessibleImage*>(known) != nullptr)
    return;
  QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(known));
}

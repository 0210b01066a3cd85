#include "toolkit/accessible_roles.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QString>
#include <string>

#include "toolkit/form.h"
#include "toolkit/image.h"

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

// Neither widget declares a class of its own to Qt, so Qt asks for them under the
// class of a plain widget; the object itself tells which it is.
QAccessibleInterface* AccessibleWithRole(const QString&, QObject* object) {
  if (auto* image = dynamic_cast<Image*>(object)) return new AccessibleImage(image);
  if (auto* form = dynamic_cast<Form*>(object))
    return new QAccessibleWidget(form, QAccessible::Window);
  return nullptr;
}

}  // namespace

void InstallAccessibleRoles() { QAccessible::installFactory(AccessibleWithRole); }

#include "toolkit/accessible_roles.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QString>

#include "toolkit/form.h"
#include "toolkit/image.h"

namespace {

// Neither widget declares a class of its own to Qt, so Qt asks for them under the
// class of a plain widget; the object itself tells which it is.
QAccessibleInterface* AccessibleWithRole(const QString&, QObject* object) {
  if (auto* image = dynamic_cast<Image*>(object))
    return new QAccessibleWidget(image, QAccessible::Graphic);
  if (auto* form = dynamic_cast<Form*>(object))
    return new QAccessibleWidget(form, QAccessible::Window);
  return nullptr;
}

}  // namespace

void InstallAccessibleRoles() { QAccessible::installFactory(AccessibleWithRole); }

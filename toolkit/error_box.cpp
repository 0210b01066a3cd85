#include "toolkit/error_box.h"

#include <QLabel>
#include <QString>

ErrorBox::ErrorBox(QWidget* parent, const std::string& title, const std::string& message,
                   const std::string& explanation)
    : QMessageBox(QMessageBox::Critical, QString::fromStdString(title),
                  QString::fromStdString(message), QMessageBox::Ok, parent,
                  Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                      Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  if (!explanation.empty()) setInformativeText(QString::fromStdString(explanation));
  // The icon is the one picture among the box's labels.
  for (QLabel* label : findChildren<QLabel*>())
    if (!label->pixmap().isNull()) label->setAccessibleName(QStringLiteral("Error"));
}

// The box works out its size as it is shown; fixing that size before the window
// is mapped gives it equal least and largest sizes, which is what tells a window
// manager that it cannot be resized or maximised.
void ErrorBox::showEvent(QShowEvent* event) {
  QMessageBox::showEvent(event);
  setFixedSize(size());
}

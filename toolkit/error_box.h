#pragma once
// The standard error report: a message box titled with the application title,
// with the failure's own message, beneath it a line in plain words of what
// happened and what to do (when there is one), and one button that closes it.
// It keeps the size it opens with, so the window system offers neither resizing
// nor maximising, and a screen reader hears its icon named.

#include <QMessageBox>
#include <string>

class ErrorBox : public QMessageBox {
 public:
  ErrorBox(QWidget* parent, const std::string& title, const std::string& message,
           const std::string& explanation);

 protected:
  void showEvent(QShowEvent* event) override;
};

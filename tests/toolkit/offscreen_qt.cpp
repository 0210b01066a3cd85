#include "offscreen_qt.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QtGlobal>

namespace {

int qtArgc = 1;
char qtProgramName[] = "orvane_toolkit_test";
char* qtArgv[] = {qtProgramName, nullptr};

}  // namespace

// Kept to the end of the process: destroyed among the static destructors, the
// QApplication would run after parts of Qt that it still needs.
void StartOffscreenQt() {
  static QApplication* qt = nullptr;
  if (qt != nullptr) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qt = new QApplication(qtArgc, qtArgv);
}

bool PumpUntil(const std::function<bool()>& condition) {
  QDeadlineTimer deadline(10000);
  while (!condition()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  return true;
}

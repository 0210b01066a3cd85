#include "toolkit/application.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QGuiApplication>
#include <QIcon>
#include <QString>
#include <QTimer>
#include <stdexcept>

#include "toolkit/error_box.h"
#include "toolkit/qt_start.h"
#include "toolkit/window.h"

namespace {

Application* currentApplication = nullptr;

}  // namespace

Application::Application(int& argc, char** argv) {
  if (currentApplication != nullptr) throw std::logic_error("only one Application may exist");
  if (QCoreApplication::instance() == nullptr) ownQt_ = StartQtApplication(argc, argv);
  // One style on every desktop, so that every caption is measured as it is drawn.
  QApplication::setStyle(QStringLiteral("Fusion"));
  currentApplication = this;
}

Application::~Application() {
  windows_.clear();
  currentApplication = nullptr;
}

Application& Application::Instance() {
  if (currentApplication == nullptr) throw std::logic_error("no Application exists");
  return *currentApplication;
}

// The application name, not the display name: Qt would append a display name to
// every window caption on X11, while the name alone becomes the window class.
void Application::SetTitle(const std::string& title) {
  QCoreApplication::setApplicationName(QString::fromStdString(title));
}

std::string Application::Title() const { return QCoreApplication::applicationName().toStdString(); }

// The icon is built in rather than looked up in the installed theme, so that a
// program run from its build folder shows it too; each size is drawn for its own
// pixel grid, and the window system picks the one it needs.
void Application::SetDesktopEntry(const std::string& name) {
  const QString entry = QString::fromStdString(name);
  QGuiApplication::setDesktopFileName(entry);
  QIcon icon;
  QDirIterator sizes(QStringLiteral(":/icons/") + entry, {QStringLiteral("*.png")}, QDir::Files);
  while (sizes.hasNext()) icon.addFile(sizes.next());
  QApplication::setWindowIcon(icon);
}

void Application::AdoptWindow(std::unique_ptr<Window> window) {
  windows_.push_back(std::move(window));
}

Window* Application::ProgramWindow() const {
  return windows_.empty() ? nullptr : windows_.front().get();
}

int Application::Run() {
  Window* programWindow = ProgramWindow();
  if (programWindow == nullptr) throw std::logic_error("Run needs a window to show");
  programWindow->show();
  // A desktop activates a newly shown window; without a window manager nothing
  // would, so the program asks for it itself.
  programWindow->activateWindow();
  // Qt forgets a request to end made before its loop runs; keep it here instead.
  if (terminated_) return 0;
  return QApplication::exec();
}

void Application::ProcessMessages() { QCoreApplication::processEvents(); }

// A timer wakes the wait at the due time, rounded up to the timer's milliseconds:
// a wait that ends early would only wait again.
void Application::ProcessMessagesUntil(std::chrono::steady_clock::time_point due) {
  QCoreApplication::processEvents();
  for (auto left = due - std::chrono::steady_clock::now(); left > left.zero();
       left = due - std::chrono::steady_clock::now()) {
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    wake.start(std::chrono::ceil<std::chrono::milliseconds>(left));
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  QCoreApplication::processEvents();
}

// exit() rather than quit(): quit() offers every window a close first, and the
// program's window refuses to close.
void Application::Terminate() {
  terminated_ = true;
  QCoreApplication::exit(0);
}

void Application::ShowException(const std::string& message) {
  if (errorReport_) {
    errorReport_(message);
    return;
  }
  ShowMessageBox(message);
}

void Application::ShowMessageBox(const std::string& message) {
  ErrorBox report(ProgramWindow(), Title(), message, explain_ ? explain_(message) : std::string());
  report.exec();
}

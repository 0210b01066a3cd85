#include "toolkit/qt_start.h"

#include <QApplication>
#include <QByteArray>
#include <QMessageLogContext>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// What Qt reported while starting, kept until it is known whether the start worked.
struct StartMessage {
  QtMsgType type;
  QByteArray category;
  QString text;
};

std::vector<StartMessage> startMessages;
std::string programName = "program";
QtMessageHandler handlerBeforeStart = nullptr;

std::string Setting(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// What the program was told to show its window on.
std::string DisplayDescription() {
  const std::string platform = Setting("QT_QPA_PLATFORM");
  if (!platform.empty()) return "QT_QPA_PLATFORM is \"" + platform + "\"";
  const std::string display = Setting("DISPLAY");
  if (display.empty()) return "DISPLAY is not set";
  return "DISPLAY is \"" + display + "\"";
}

// A fatal message while starting means the platform could not be initialised,
// and Qt aborts once the handler returns; so the one line is written here and the
// program ends before that.
void CollectStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    std::fprintf(stderr, "%s: cannot open a window: no display could be reached (%s)\n",
                 programName.c_str(), DisplayDescription().c_str());
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
  }
  startMessages.push_back({type, QByteArray(context.category), text});
}

void PassOnStartMessages() {
  qInstallMessageHandler(handlerBeforeStart);
  for (const StartMessage& message : startMessages) {
    const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
    qt_message_output(message.type, context, message.text);
  }
  startMessages.clear();
}

std::string BaseName(const char* path) {
  const std::string whole = path != nullptr ? path : "";
  const auto slash = whole.find_last_of('/');
  return slash == std::string::npos ? whole : whole.substr(slash + 1);
}

}  // namespace

std::unique_ptr<QApplication> StartQtApplication(int& argc, char** argv) {
  if (argc > 0) programName = BaseName(argv[0]);
  handlerBeforeStart = qInstallMessageHandler(CollectStartMessage);
  auto application = std::make_unique<QApplication>(argc, argv);
  PassOnStartMessages();
  return application;
}

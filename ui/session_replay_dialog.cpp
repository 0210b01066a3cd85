/*
 * Reads a session from disk and replays it in steps while a progress dialog runs. ReadSessionFile
 * yields either a parsed session or a message. ReplaySessionOver moves that session into a
 * SessionReplay, advances it until it finishes or Cancel is pressed, then passes its state to the
 * window's logic.
 */
#include "ui/session_replay_dialog.h"

#include <QApplication>
#include <QFile>
#include <QProgressDialog>
#include <memory>

#include "window/notices.h"
#include "window/session_replay.h"

namespace {

// Passes between two looks at the window's events: a few milliseconds of work.
constexpr std::int64_t PassesPerStep = 256;
// The progress bar counts in thousandths of the session's passes.
constexpr int ProgressSteps = 1000;

int Progress(const SessionReplay& replay) {
  // An empty session counts as complete, which also avoids dividing by zero. Otherwise 512 of 2048
  // passes gives 250.
  if (replay.SessionPasses() == 0) return ProgressSteps;
  return int(replay.PassesMade() * ProgressSteps / replay.SessionPasses());
}

}  // namespace

std::variant<Session, std::string> ReadSessionFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return "cannot read " + path.toStdString() + ": " + file.errorString().toStdString();
  if (const auto fault = SessionSizeFault(std::uint64_t(file.size()))) return fault->Message();
  // One byte past the limit keeps a file that grew after the size check bounded, yet still
  // recognisably too long.
  const QByteArray bytes = file.read(qint64(MostSessionBytes) + 1);
  auto read = ReadSession(std::string_view(bytes.constData(), std::size_t(bytes.size())));
  if (const auto* fault = std::get_if<SessionFault>(&read)) return fault->Message();
  return std::get<Session>(std::move(read));
}

std::string ReplaySessionOver(QWidget* window, MainWindowLogic& logic, Session session) {
  auto replay = std::make_unique<SessionReplay>(std::move(session));
  auto* dialog = new QProgressDialog(QStringLiteral("Replaying the session…"),
                                     QStringLiteral("Cancel"), 0, ProgressSteps, window);
  dialog->setWindowTitle(QStringLiteral("Open session"));
  dialog->setWindowModality(Qt::WindowModal);
  // With auto close or reset on, reaching the maximum would hide the dialog before the verdict is
  // read.
  dialog->setAutoClose(false);
  dialog->setAutoReset(false);
  dialog->setMinimumDuration(0);
  dialog->setValue(0);

  bool done = false;
  // Advance runs before the cancel test, so a replay that finishes in this step counts as done.
  while (!(done = replay->Advance(PassesPerStep)) && !dialog->wasCanceled()) {
    dialog->setValue(Progress(*replay));
    QApplication::processEvents();
  }
  logic.TakeOver(replay->Logic(), replay->CurrentPicture());

  if (!done) {
    dialog->deleteLater();
    return ReplayCancelledNotice(replay->PassesMade()).sentence;
  }
  const std::string verdict = ReplayedNotice(*replay).sentence;
  dialog->setValue(ProgressSteps);
  dialog->setLabelText(QString::fromStdString(verdict));
  dialog->setCancelButtonText(QStringLiteral("Close"));
  // Connected only after the loop, which still reads the dialog once Cancel is pressed.
  QObject::connect(dialog, &QProgressDialog::canceled, dialog, &QObject::deleteLater);
  return verdict;
}

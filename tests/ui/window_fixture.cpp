/*
 * Runs the program's window offscreen under a test script and holds the steps and checks that the
 * window tests share. The WindowTest constructor sets up the application and collects its error
 * reports, and CreateWindow must then set form before any step uses it. The Then methods only
 * queue steps; they are played once RunProgram starts the script and the application. The Qt
 * arguments, the single QApplication and the delivery depth are shared by the whole process.
 */
#include "window_fixture.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

#include "window/window_description.h"

namespace {

// QApplication keeps references to the argument count and array, so they have to live as long as
// it does.
int qtArgc = 1;
char qtProgramName[] = "orvane_window_test";
char* qtArgv[] = {qtProgramName, nullptr};

constexpr int DeadlineMilliseconds = 60000;

int dispatchDepth = 0;

// Counts the deliveries in progress: every event, posted or sent, passes through
// notify, and a delivery that pumps inside itself is still on the stack while the
// events of that pump are delivered.
class DispatchCountingApplication final : public QApplication {
 public:
  using QApplication::QApplication;

  bool notify(QObject* receiver, QEvent* event) override {
    const DepthGuard guard;
    return QApplication::notify(receiver, event);
  }

 private:
  struct DepthGuard {
    DepthGuard() { ++dispatchDepth; }
    ~DepthGuard() { --dispatchDepth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
  };
};

}  // namespace

// The QApplication is kept to the end of the process on purpose: destroyed among
// the static destructors, it would run after parts of Qt that it still needs.
void StartOffscreenQt() {
  static QApplication* qt = nullptr;
  if (qt != nullptr) return;
  // Qt picks its platform while the QApplication is constructed, so this has to come first.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qt = new DispatchCountingApplication(qtArgc, qtArgv);
}

int DispatchDepth() { return dispatchDepth; }

bool PumpUntil(const std::function<bool()>& condition) {
  QDeadlineTimer deadline(10000);
  while (!condition()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  return true;
}

WindowTest::WindowTest() : application(qtArgc, qtArgv) {
  application.SetTitle(std::string(ApplicationTitle));
  application.SetErrorReport([this](const std::string& message) { reports.push_back(message); });
}

MainWindow& WindowTest::CreateWindow(GridAllocator allocate) {
  form = &application.CreateWindow<MainWindow>(application, std::move(allocate));
  return *form;
}

int RunScriptedProgram(Application& application, PumpScript& script) {
  QTimer deadline;
  deadline.setSingleShot(true);
  QObject::connect(&deadline, &QTimer::timeout, [&script] {
    std::fprintf(stderr, "deadline passed while the script waited for: %s\n",
                 script.Waiting().c_str());
    std::fflush(stderr);
    // Ends the process without running destructors, with the run loop still on the stack; stdio
    // isn't flushed by it, hence the fflush before.
    std::_Exit(EXIT_FAILURE);
  });
  deadline.start(DeadlineMilliseconds);
  script.Start();
  return application.Run();
}

int WindowTest::RunProgram() {
  const int exitCode = RunScriptedProgram(application, script);
  EXPECT_TRUE(script.Finished()) << "the program ended while the script waited for: "
                                 << script.Waiting();
  return exitCode;
}

void WindowTest::ThenRunSomePassesAndHold() {
  script.When(
      "a few passes", [this] { return State().StepCount >= 5; },
      [this] { Click(form->runButton); });
  // The empty action only keeps the steps after it waiting until the loop has returned.
  script.When(
      "the loop to return", [this] { return !LoopActive(); }, [] {});
}

void WindowTest::ThenHoldAndClose() {
  script.Then("hold the run if it is in progress", [this] {
    // Checked when the step is played, not when it is queued, since a click on a held run would
    // start it.
    if (!State().Holding) Click(form->runButton);
  });
  script.When(
      "the run loop to return", [this] { return !LoopActive(); }, [this] { form->close(); });
}

void WindowTest::ThenTheNewRunShowsTheClearedFieldAndClose(std::size_t reportsSoFar) {
  script.Then("the first pump of the new run", [this, reportsSoFar] {
    EXPECT_TRUE(LoopActive());
    EXPECT_EQ(form->runButton->Caption(), "Hold");
    EXPECT_EQ(reports.size(), reportsSoFar);
    ExpectClearedFieldShown();
  });
  ThenHoldAndClose();
}

Colour WindowTest::CellColour(int i, int j) const {
  // Cells are 8 pixels square, so cell (2, 3) is sampled at pixel (20, 28).
  return form->picture->ShownPicture().Pixel(8 * i + 4, 8 * j + 4);
}

void WindowTest::ExpectClearedFieldShown() const {
  constexpr Colour ZeroPressure = 0x500050;
  int wrongCells = 0;
  for (int i = 0; i < GridColumns - 1; ++i) {
    for (int j = 0; j < GridRows - 1; ++j) {
      // These are the wall rows of tube width 3 alone; at another width a properly cleared field
      // would be counted as wrong.
      const bool wall = (j == 10 || j == 14) && i >= 15 && i <= 45;
      const bool source = j == 12 && (i == 13 || i == 14);
      if (CellColour(i, j) != (wall || source ? ColourBlack : ZeroPressure)) ++wrongCells;
    }
  }
  EXPECT_EQ(wrongCells, 0) << "cells not drawn as a cleared field";
}

void WindowTest::Click(QWidget* control) { QTest::mouseClick(control, Qt::LeftButton); }

void WindowTest::Key(int key) {
  QWidget* focus = QApplication::focusWidget();
  // A failed assertion returns from Key alone, and the calling step goes on.
  ASSERT_NE(focus, nullptr) << "no widget has the focus";
  QTest::keyClick(focus, static_cast<Qt::Key>(key));
}

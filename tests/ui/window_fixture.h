#pragma once
// The window tests: one offscreen QApplication for the whole test binary, and for
// every test a fresh application object and main window, run as the program runs
// them, with a PumpScript playing the test's steps inside the program's pumps.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "canvas/picture.h"
#include "core/grids.h"
#include "core/run_state.h"
#include "pump_script.h"
#include "toolkit/application.h"
#include "ui/main_window.h"

class QWidget;

// Creates the QApplication on the offscreen platform, once per process. Settings
// that Qt reads at its start (such as a scale factor) must be made before.
void StartOffscreenQt();

// Dispatches events until the condition holds; false if it still does not after a
// generous deadline.
bool PumpUntil(const std::function<bool()>& condition);

// How many event deliveries are under way on the stack at this moment, the one being
// handled included. The pumps of one run loop all deliver at one depth; a second
// loop entered inside a pump would deliver deeper.
int DispatchDepth();

// Runs the application as the program's start-up does, with the script playing in
// its pumps, and returns its exit code. A script that is still waiting after a
// generous deadline ends the test binary with a message naming the step, so a fault
// shows as a failure, not a hang.
int RunScriptedProgram(Application& application, PumpScript& script);

class WindowTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { StartOffscreenQt(); }
  WindowTest();

  MainWindow& CreateWindow(GridAllocator allocate = AllocateFieldGrid);
  // RunScriptedProgram with this test's script; the script must have finished.
  int RunProgram();

  // Steps that let the first run make a few passes, hold it, and wait until its
  // loop has returned.
  void ThenRunSomePassesAndHold();
  // Steps that end a test: hold the run if it is in progress, wait until its loop
  // has returned, then close the window, which ends the program.
  void ThenHoldAndClose();
  // Steps that end a test once a run has been started again: its first pump shows
  // "Hold", no report beyond the ones made so far, and the cleared field; then as
  // ThenHoldAndClose.
  void ThenTheNewRunShowsTheClearedFieldAndClose(std::size_t reportsSoFar);

  RunState& State() { return form->Logic().CurrentSimulation().state; }
  bool LoopActive() const { return form->Logic().LoopActive(); }
  // Colour of cell (i, j) in the picture, taken at the centre of its square.
  Colour CellColour(int i, int j) const;
  // Every drawn cell of the picture shows zero pressure, the walls of the widest
  // tube and the two source cells black.
  void ExpectClearedFieldShown() const;

  // A left click on the middle of a control, handled at once.
  static void Click(QWidget* control);
  // A key pressed and released on the widget that has the focus, handled at once.
  static void Key(int key);

  Application application;
  MainWindow* form = nullptr;
  PumpScript script;
  std::vector<std::string> reports;
};

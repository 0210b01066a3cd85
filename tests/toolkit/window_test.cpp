// The form and the application object on the offscreen platform: activation and
// deactivation, closing, the request to end, the client area.

#include "toolkit/window.h"

#include <gtest/gtest.h>

#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>
#include <functional>

#include "offscreen_qt.h"
#include "toolkit/application.h"

namespace {

// Static storage, because Qt refers to the count and the array throughout the life of the
// application object, and each test here builds a new one.
int qtArgc = 1;
char qtProgramName[] = "orvane_form_test";
char* qtArgv[] = {qtProgramName, nullptr};

// A form with its two events counted.
struct CountedWindow {
  // The handlers capture the address of this object, so it must stay where it was built: a copy
  // would leave them counting in the original.
  explicit CountedWindow(Application& application) : form(application.CreateWindow<Window>()) {
    form.OnActivate = [this](QObject*) { ++activations; };
    form.OnDeactivate = [this](QObject*) { ++deactivations; };
  }
  void Activate() {
    form.show();
    form.activateWindow();
    // A failed ASSERT leaves only this method, not the test that called it; the counts checked
    // afterwards then show the failure too.
    ASSERT_TRUE(PumpUntil([this] { return form.isActiveWindow(); }));
  }

  Window& form;
  int activations = 0;
  int deactivations = 0;
};

class WindowTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { StartOffscreenQt(); }
  Application application{qtArgc, qtArgv};
};

TEST_F(WindowTest, RaisesActivateForTheFirstActivationOnlyWhenNoOtherWindowTakesTheFocus) {
  CountedWindow main(application);
  main.Activate();
  EXPECT_EQ(main.activations, 1);

  // A bare QWidget, not made by the application object. Losing the focus to it and getting it back
  // must count as neither event, so the counts stay at 1 and 0.
  QWidget otherWindow;  // as a message box or another program would take the focus
  otherWindow.show();
  otherWindow.activateWindow();
  ASSERT_TRUE(PumpUntil([&] { return otherWindow.isActiveWindow(); }));
  main.Activate();
  EXPECT_EQ(main.activations, 1);
  EXPECT_EQ(main.deactivations, 0);
}

// Both forms come from the application, so here each change of focus does count: the first form
// goes to 1 activation, 1 deactivation and then 2 activations.
TEST_F(WindowTest, FocusPassingToAnotherWindowDeactivatesTheOneAndActivatesTheOther) {
  CountedWindow first(application);
  CountedWindow second(application);
  first.Activate();
  second.Activate();
  EXPECT_EQ(first.deactivations, 1);
  EXPECT_EQ(second.activations, 1);
  first.Activate();
  EXPECT_EQ(first.activations, 2);
  EXPECT_EQ(second.deactivations, 1);
}

TEST_F(WindowTest, ClosingTheProgramsWindowAsksTheProgramToEndAndLeavesItOpen) {
  CountedWindow main(application);
  main.Activate();
  // close returns false when the window refuses its close event. The refusal keeps the form
  // visible, and the request is recorded in Terminated.
  EXPECT_FALSE(main.form.close());
  EXPECT_TRUE(main.form.isVisible());
  EXPECT_TRUE(application.Terminated());
}

TEST_F(WindowTest, RunAfterARequestToEndReturnsAtOnceWithExitCodeZero) {
  application.CreateWindow<Window>();
  // The request comes before the loop starts and must be remembered: if Run forgot it, the test
  // would hang.
  application.Terminate();
  EXPECT_EQ(application.Run(), 0);
}

TEST_F(WindowTest, ClientKeepsItsSizeAndScrollsWhenTheWindowIsSmaller) {
  Window& form = application.CreateWindow<Window>();
  form.SetClientSize(817, 465);
  EXPECT_EQ(form.Client()->size(), QSize(817, 465));
  EXPECT_EQ(form.size(), QSize(817, 465));

  form.show();
  form.resize(400, 300);
  auto* scroller = form.findChild<QScrollArea*>();
  ASSERT_NE(scroller, nullptr);
  // The scroll bars appear as the new layout is worked out in the event loop, so they are awaited.
  // At 400 by 300 the client overflows in both directions and needs both.
  EXPECT_TRUE(PumpUntil([&] {
    return scroller->horizontalScrollBar()->isVisible() &&
           scroller->verticalScrollBar()->isVisible();
  }));
  EXPECT_EQ(form.Client()->size(), QSize(817, 465));
}

}  // namespace

// The picture's menu and its keys in the real window: a single step that matches
// the headless runner to the bit, the speeds, saving and copying the picture's
// own pixels, About, and the keys that work wherever the focus is.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <sstream>
#include <string>

#include "run/pass_pacer.h"
#include "tools/scenario_reader.h"
#include "tools/scenario_runner.h"
#include "window/program_facts.h"
#include "window_fixture.h"

namespace {

// Pixels that differ between the picture and an image of it, or -1 when the sizes
// differ.
int DifferentPixels(const Picture& picture, const QImage& image) {
  if (image.width() != picture.Width() || image.height() != picture.Height()) return -1;
  int different = 0;
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      const Colour colour = picture.Pixel(x, y);
      const QRgb pixel = image.pixel(x, y);
      const bool same = qRed(pixel) == int(colour & 0xFF) &&
                        qGreen(pixel) == int((colour >> 8) & 0xFF) &&
                        qBlue(pixel) == int((colour >> 16) & 0xFF);
      if (!same) ++different;
    }
  }
  return different;
}

// The picture of the headless runner after a run of that many passes from the
// start, at the window's start values.
Picture RunnerPictureAfter(int passes) {
  std::ostringstream output;
  ScenarioRunner runner(output);
  const ScenarioLine line = ReadScenarioLine("run " + std::to_string(passes));
  EXPECT_FALSE(runner.Execute(std::get<ScenarioCommand>(line)).has_value());
  return runner.CurrentPicture();
}

// The key goes to the window as the window system delivers it, in a later pump,
// so the window's shortcuts see it before the control with the focus.
void PressWithFocusOn(QWidget* control, int key, Qt::KeyboardModifiers modifiers) {
  control->setFocus(Qt::TabFocusReason);
  QTest::keyClick(control->window()->windowHandle(), static_cast<Qt::Key>(key), modifiers);
}

class WindowMenu : public WindowTest {
 protected:
  WindowMenu() { CreateWindow(); }

  QAction* Item(const char* name) const { return form->ImageMenu().Item(name); }
  QMenu* Menu() const { return form->ImageMenu().Menu(); }

  // Whether the window is active, for the keys to reach it. The offscreen platform
  // gives the activation back to no window when a menu closes, where a desktop
  // gives it back to the window: the test asks for it.
  bool WindowActive() const {
    if (!form->isActiveWindow()) form->activateWindow();
    return form->isActiveWindow();
  }
};

// A step runs one pass of the run loop, whose pump plays the script too, and a
// key reaches the window in a later pump: each check waits until the step it
// follows has been made and its loop has returned.
TEST_F(WindowMenu, StepOnePassWhileHeldMovesTheCountByOneAndShowsTheRunnersPicture) {
  ThenRunSomePassesAndHold();
  int held = 0;
  script.Then("step from the menu", [&] {
    held = State().StepCount;
    Item("StepOnePass")->trigger();
  });
  const auto stepped = [&](int steps) {
    return [&, steps] { return State().StepCount == held + steps && !LoopActive(); };
  };
  script.When("the step to end", stepped(1),
              [&] { PressWithFocusOn(form->clearButton, Qt::Key_Right, Qt::ControlModifier); });
  script.When("the step by its key to end", stepped(2),
              [&] { PressWithFocusOn(form->frequencySlider, Qt::Key_Right, Qt::ControlModifier); });
  script.When("the step with the focus on the slider to end", stepped(3), [&] {
    EXPECT_EQ(form->frequencySlider->Position(), 50) << "the key went to the slider";
    EXPECT_TRUE(State().Holding);
    EXPECT_EQ(form->runButton->Caption(), "Run");
    const Picture expected = RunnerPictureAfter(State().StepCount);
    const QImage image(reinterpret_cast<const uchar*>(expected.Data()), expected.Width(),
                       expected.Height(), expected.Width() * 4, QImage::Format_RGB32);
    EXPECT_EQ(DifferentPixels(form->picture->ShownPicture(), image), 0);
    EXPECT_EQ(reports.size(), 0u);
  });
  script.Then("run", [this] { Click(form->runButton); });
  script.When(
      "the menu while the run goes on", [this] { return LoopActive(); },
      [this] {
        form->picture->ShowContextMenu();
        EXPECT_FALSE(Item("StepOnePass")->isEnabled());
        Menu()->hide();
        EXPECT_TRUE(Item("StepOnePass")->isEnabled()) << "the key stays live for a later hold";
      });
  ThenHoldAndClose();
  EXPECT_EQ(RunProgram(), 0);
}

TEST_F(WindowMenu, OpensFromTheRightButtonOnThePictureAndFromTheMenuKeysAnywhere) {
  ThenRunSomePassesAndHold();
  script.Then("the right button", [this] {
    QContextMenuEvent press(QContextMenuEvent::Mouse, QPoint(100, 100),
                            form->picture->mapToGlobal(QPoint(100, 100)));
    QApplication::sendEvent(form->picture, &press);
    EXPECT_TRUE(Menu()->isVisible());
    Menu()->hide();
  });
  const auto menuShown = [this] { return Menu()->isVisible(); };
  const auto hideMenu = [this] { Menu()->hide(); };
  const auto windowActive = [this] { return WindowActive(); };
  for (QWidget* focus :
       std::initializer_list<QWidget*>{form->frequencySlider, form->profileCheckBox}) {
    script.When("the window active for Shift+F10", windowActive,
                [focus] { PressWithFocusOn(focus, Qt::Key_F10, Qt::ShiftModifier); });
    script.When("the menu opened by Shift+F10", menuShown, hideMenu);
    script.When("the window active for the Menu key", windowActive,
                [focus] { PressWithFocusOn(focus, Qt::Key_Menu, Qt::NoModifier); });
    script.When("the menu opened by the Menu key", menuShown, hideMenu);
  }
  ThenHoldAndClose();
  EXPECT_EQ(RunProgram(), 0);
}

TEST_F(WindowMenu, SavesAndCopiesThePicturesOwnPixels) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.filePath("field.png");
  ThenRunSomePassesAndHold();
  script.Then("save, copy, and a save that cannot be made", [&] {
    EXPECT_EQ(form->SavePicture(path.toStdString()), std::nullopt);
    QImage saved(path);
    EXPECT_EQ(saved.size(), QSize(801, 401));
    EXPECT_EQ(DifferentPixels(form->picture->ShownPicture(), saved), 0);

    const QString unwritable = folder.filePath("no such folder/field.png");
    EXPECT_NE(form->SavePicture(unwritable.toStdString()), std::nullopt);
    EXPECT_FALSE(QFile::exists(unwritable));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"field.png"})
        << "nothing but the saved picture is left";

    QGuiApplication::clipboard()->clear();
    PressWithFocusOn(form->profileCheckBox, Qt::Key_C, Qt::ControlModifier);
  });
  script.When(
      "the copy by its key", [] { return !QGuiApplication::clipboard()->image().isNull(); },
      [this] {
        EXPECT_EQ(
            DifferentPixels(form->picture->ShownPicture(), QGuiApplication::clipboard()->image()),
            0);
      });
  ThenHoldAndClose();
  EXPECT_EQ(RunProgram(), 0);
}

TEST_F(WindowMenu, OffersTheSpeedsFullSpeedFirstAndChecked) {
  script.Then("choose each speed while running", [this] {
    EXPECT_TRUE(form->ImageMenu().SpeedItem(FullSpeed)->isChecked());
    EXPECT_EQ(form->ImageMenu().SpeedItem(1000)->text(), "1,000 passes per second");
    for (const int rate : {60, 300, 1000, FullSpeed}) {
      form->ImageMenu().SpeedItem(rate)->trigger();
      EXPECT_EQ(form->Logic().Speed(), rate);
      EXPECT_TRUE(form->ImageMenu().SpeedItem(rate)->isChecked());
    }
  });
  ThenHoldAndClose();
  EXPECT_EQ(RunProgram(), 0);
}

TEST_F(WindowMenu, AboutTellsTheVersionAndTheLicence) {
  ThenRunSomePassesAndHold();
  script.Then("About", [this] { Item("About")->trigger(); });
  script.When(
      "the About box", [] { return QApplication::activeModalWidget() != nullptr; },
      [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), "About Orvane");
        // Plain text in the box's two labels, as the error report has, which a
        // screen reader reads as the box opens.
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        EXPECT_EQ(box->text(), "Orvane " + QString::fromStdString(ProgramVersion()));
        EXPECT_TRUE(box->informativeText().contains("Licence: MIT"));
        EXPECT_TRUE(box->informativeText().contains("wave field"));
        box->accept();
      });
  ThenHoldAndClose();
  EXPECT_EQ(RunProgram(), 0);
}

TEST_F(WindowMenu, CtrlQEndsTheProgramOnceTheRunIsHeldAsClosingDoes) {
  script.When(
      "the window active, for Ctrl+Q while running", [this] { return WindowActive(); },
      [this] { PressWithFocusOn(form->tubeWidthGroup->Item(3), Qt::Key_Q, Qt::ControlModifier); });
  script.When(
      "the request to end", [this] { return application.Terminated(); },
      [this] { EXPECT_TRUE(LoopActive()) << "the run goes on until it is held"; });
  script.Then("hold", [this] { Click(form->runButton); });
  EXPECT_EQ(RunProgram(), 0);
}

}  // namespace

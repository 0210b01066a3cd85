// The main window as a screen reader finds it through Qt's accessibility
// interfaces: the role, name, description and value of every control, what is
// said at each stop of the tab order, and how that follows the run and the keys.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QRadioButton>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <optional>
#include <string>
#include <vector>

#include "tab_walk.h"
#include "toolkit/spoken_notice.h"
#include "window_fixture.h"

namespace {

QAccessibleInterface* AccessOf(QObject* object) {
  QAccessibleInterface* access = QAccessible::queryAccessibleInterface(object);
  EXPECT_NE(access, nullptr);
  return access;
}

// What a screen reader says when a control takes the focus from outside its group:
// the name of the group it enters, the names of what labels it, its own name and
// its value, if any.
std::string Spoken(QAccessibleInterface* access) {
  QStringList parts;
  if (QAccessibleInterface* group = access->parent(); group->role() == QAccessible::Grouping)
    parts << group->text(QAccessible::Name);
  for (const auto& label : access->relations(QAccessible::Label))
    parts << label.first->text(QAccessible::Name);
  parts << access->text(QAccessible::Name);
  if (!access->text(QAccessible::Value).isEmpty()) parts << access->text(QAccessible::Value);
  return parts.join(", ").toStdString();
}

std::string SpokenAtFocus() {
  QWidget* focus = QApplication::focusWidget();
  if (focus == nullptr) return "(no focus)";
  return Spoken(AccessOf(focus));
}

class WindowAccessibility : public WindowTest {
 protected:
  WindowAccessibility() { CreateWindow(); }
};

TEST_F(WindowAccessibility, EveryControlHasItsRoleNameValueAndADescriptionOfItsOwn) {
  struct Expected {
    QWidget* control;
    QAccessible::Role role;
    const char* name;
    const char* value;
    // A word that only the right control's description would contain.
    const char* describedBy;
  };
  const std::vector<Expected> controls = {
      {form->picture, QAccessible::Graphic, "Pressure field", "", "pressure is positive"},
      {form->frequencyLabel, QAccessible::StaticText, "F", "", "Frequency"},
      {form->profileLabel, QAccessible::StaticText, "Ax P", "", "Axis profile"},
      {form->frequencySlider, QAccessible::ScrollBar, "Frequency", "50", "Page Up"},
      {form->profileCheckBox, QAccessible::CheckBox, "Axis profile", "", "white line"},
      {form->tubeWidthGroup, QAccessible::Grouping, "Tube width", "", "walls"},
      {form->sourceGroup, QAccessible::Grouping, "Source", "", "opposite phase"},
      // A push button named by what its next press does; its description tells
      // the run's state.
      {form->runButton, QAccessible::Button, "Run", "", "holds"},
      {form->clearButton, QAccessible::PushButton, "Clear", "", "Clears the field"},
      {form->multiplierGroup, QAccessible::Grouping, "F multiplier", "", "Multiplies"},
  };
  for (const Expected& expected : controls) {
    QAccessibleInterface* access = AccessOf(expected.control);
    ASSERT_NE(access, nullptr) << expected.name;
    EXPECT_EQ(access->role(), expected.role) << expected.name;
    EXPECT_EQ(access->text(QAccessible::Name).toStdString(), expected.name);
    EXPECT_EQ(access->text(QAccessible::Value).toStdString(), expected.value) << expected.name;
    EXPECT_TRUE(access->text(QAccessible::Description).contains(expected.describedBy))
        << expected.name << ": " << access->text(QAccessible::Description).toStdString();
  }
  EXPECT_EQ(AccessOf(form)->role(), QAccessible::Window);
  EXPECT_EQ(AccessOf(form)->text(QAccessible::Name).toStdString(), form->Caption());

  // The items of a group are named by their captions, or where a caption reads
  // as a symbol by the words it stands for, and described as the group is.
  struct Group {
    RadioGroup* group;
    QStringList itemNames;
  };
  const std::vector<Group> groups = {
      {form->tubeWidthGroup, {"0", "1", "2", "3"}},
      {form->sourceGroup, {"Monop", "Dip"}},
      {form->multiplierGroup, {"times 1", "times 2", "times 3"}},
  };
  for (const Group& expected : groups) {
    RadioGroup* group = expected.group;
    const QString description = AccessOf(group)->text(QAccessible::Description);
    ASSERT_EQ(group->ItemCount(), expected.itemNames.size());
    for (int item = 0; item < group->ItemCount(); ++item) {
      QAccessibleInterface* access = AccessOf(group->Item(item));
      EXPECT_EQ(access->role(), QAccessible::RadioButton);
      EXPECT_EQ(access->text(QAccessible::Name), expected.itemNames[item]);
      EXPECT_EQ(access->text(QAccessible::Description), description);
      EXPECT_EQ(QString::fromStdString(Spoken(access)).count(group->title()), 1)
          << "the group's name, once: " << Spoken(access);
    }
  }
}

// Whatever the window holds, a screen reader reaching it finds a name and a
// description: a control added without them shows here.
TEST_F(WindowAccessibility, NothingInTheWindowIsLeftWithoutANameOrADescription) {
  std::vector<QAccessibleInterface*> pending = {AccessOf(form->Client())};
  int described = 0;
  while (!pending.empty()) {
    QAccessibleInterface* access = pending.back();
    pending.pop_back();
    for (int child = 0; child < access->childCount(); ++child) {
      QAccessibleInterface* inside = access->child(child);
      const std::string name = inside->text(QAccessible::Name).toStdString();
      EXPECT_FALSE(name.empty()) << "a control of role " << inside->role() << " has no name";
      EXPECT_FALSE(inside->text(QAccessible::Description).isEmpty()) << name;
      ++described;
      pending.push_back(inside);
    }
  }
  EXPECT_EQ(described, 10 + 4 + 2 + 3) << "the ten controls and the nine radio items";
}

TEST_F(WindowAccessibility, EachTabStopSaysItsNameWithItsGroupOrValue) {
  // checked: whether the stop reads as checked at the start; the run/hold button
  // has no checked state, which a reader would speak against its caption.
  struct Stop {
    const char* spoken;
    bool checked;
  };
  const std::vector<Stop> stops = {
      {"Ax P, Axis profile", true},
      {"Tube width, 3", true},
      {"Source, Dip", true},
      {"Hold", false},
      {"Clear", false},
      {"F multiplier, times 1", true},
      {"F, Frequency, 50", false},
  };
  script.When(
      "the run to start", [this] { return LoopActive(); },
      [&] {
        for (const Stop& stop : stops) {
          Key(Qt::Key_Tab);
          EXPECT_EQ(SpokenAtFocus(), stop.spoken);
          const QAccessible::State state = AccessOf(QApplication::focusWidget())->state();
          EXPECT_TRUE(state.focused) << stop.spoken;
          EXPECT_EQ(state.checked, stop.checked) << stop.spoken << ": checked at the start";
        }
      });
  ThenHoldAndClose();
  EXPECT_EQ(RunProgram(), 0);
}

TEST_F(WindowAccessibility, WhatIsSaidFollowsTheRunTheSliderAndTheSelection) {
  script.When(
      "the run to start", [this] { return LoopActive(); },
      [this] {
        EXPECT_EQ(SpokenAtFocus(), "F, Frequency, 50");
        Key(Qt::Key_PageDown);
        EXPECT_EQ(SpokenAtFocus(), "F, Frequency, 60");
        QAccessibleValueInterface* value = AccessOf(form->frequencySlider)->valueInterface();
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->currentValue().toInt(), 60);
        EXPECT_EQ(value->minimumValue().toInt(), 0);
        EXPECT_EQ(value->maximumValue().toInt(), 100);
        EXPECT_EQ(value->minimumStepSize().toInt(), 1);
        // A screen reader may set the value itself; the source reads it as a key's.
        value->setCurrentValue(70);
        EXPECT_EQ(form->frequencySlider->Position(), 70);

        ASSERT_TRUE(TabTo(form->sourceGroup->Item(1)));
        Key(Qt::Key_Left);
        EXPECT_EQ(SpokenAtFocus(), "Source, Monop");
        // The button's name is what its next press does, and its description says
        // what the run does; it has no checked state to say otherwise.
        ASSERT_TRUE(TabTo(form->runButton));
        EXPECT_EQ(SpokenAtFocus(), "Hold");
        EXPECT_FALSE(AccessOf(form->runButton)->state().checkable);
        EXPECT_TRUE(
            AccessOf(form->runButton)->text(QAccessible::Description).contains("runs, at pass"));
        Key(Qt::Key_Space);
        EXPECT_EQ(SpokenAtFocus(), "Run");
        EXPECT_FALSE(AccessOf(form->runButton)->state().checked);
      });
  script.When(
      "the loop to return", [this] { return !LoopActive(); },
      [this] {
        EXPECT_EQ(form->Logic().CurrentSimulation().controls.SliderPosition(), 70);
        EXPECT_EQ(form->Logic().CurrentSimulation().controls.SourceKind(), 0);
        Key(Qt::Key_Return);  // presses the focused button, as Space does
      });
  script.When(
      "the run started by Return", [this] { return LoopActive(); },
      [] {
        EXPECT_EQ(SpokenAtFocus(), "Hold");
        Key(Qt::Key_Enter);
      });
  script.When(
      "the run held by Enter", [this] { return !LoopActive(); },
      [this] {
        EXPECT_EQ(SpokenAtFocus(), "Run");
        EXPECT_TRUE(
            AccessOf(form->runButton)->text(QAccessible::Description).contains("held at pass"));
        form->close();
      });
  EXPECT_EQ(RunProgram(), 0);
}

// "Clr" changes nothing a reader would hear on its own; its description tells
// what the press did while the button keeps the focus.
TEST_F(WindowAccessibility, ClearSaysThatItClearedTheFieldUntilTheFocusMovesOn) {
  script.When(
      "the run to start", [this] { return LoopActive(); },
      [this] {
        const QString plain = AccessOf(form->clearButton)->text(QAccessible::Description);
        ASSERT_TRUE(TabTo(form->clearButton));
        Key(Qt::Key_Space);
        const QString told = AccessOf(form->clearButton)->text(QAccessible::Description);
        EXPECT_EQ(told, "The field is cleared. " + plain);
        Key(Qt::Key_Space);
        EXPECT_EQ(AccessOf(form->clearButton)->text(QAccessible::Description), told)
            << "said once, however often pressed";
        Key(Qt::Key_Tab);
        EXPECT_EQ(AccessOf(form->clearButton)->text(QAccessible::Description), plain);
      });
  ThenHoldAndClose();
  EXPECT_EQ(RunProgram(), 0);
}

// What changes no control in focus is told as a notice that a reader speaks
// wherever the focus is: the run held or started from the picture or from a
// multiplier, a single pass, a clear. Each sentence shows the notice anew.
class Notices : public WindowAccessibility {
 protected:
  // Each time the notice is shown, Qt tells a reader that a notification appeared.
  class ShowSpy : public QObject {
   public:
    explicit ShowSpy(std::vector<std::string>& told) : told_(told) {}

   protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::Show)
        told_.push_back(static_cast<QWidget*>(watched)->accessibleName().toStdString());
      return false;
    }

   private:
    std::vector<std::string>& told_;
  };

  Notices() : notice(form->Notice()) { notice->installEventFilter(&spy); }

  std::string LastTold() const { return toldSoFar.empty() ? "(nothing)" : toldSoFar.back(); }

  std::vector<std::string> toldSoFar;
  ShowSpy spy{toldSoFar};
  QWidget* notice;
};

TEST_F(Notices, TheRunStateAStepAndAClearAreToldWhereverTheFocusIs) {
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(AccessOf(notice)->role(), QAccessible::Notification);
  EXPECT_EQ(notice->focusPolicy(), Qt::NoFocus);
  script.When(
      "the run to start", [this] { return LoopActive(); },
      [this] {
        EXPECT_EQ(toldSoFar, std::vector<std::string>{"The simulation runs."});
        EXPECT_EQ(QApplication::focusWidget(), form->frequencySlider);
        Click(form->picture);
      });
  script.When(
      "the hold from the picture", [this] { return !LoopActive(); },
      [this] {
        EXPECT_EQ(LastTold(), "The simulation is held.");
        const int held = State().StepCount;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right, Qt::ControlModifier);
        ASSERT_EQ(State().StepCount, held + 1);
        EXPECT_EQ(LastTold(), "One pass made, now at pass " + std::to_string(held + 1) + ".");
        EXPECT_EQ(AccessOf(notice)->text(QAccessible::Name).toStdString(), LastTold())
            << "kept for a reader that asks later";
        ASSERT_TRUE(TabTo(form->clearButton));
        Key(Qt::Key_Space);
        EXPECT_EQ(LastTold(), "The field is cleared.");
        ASSERT_TRUE(TabTo(form->multiplierGroup->Item(0)));
        Key(Qt::Key_Right);
      });
  script.When(
      // The single pass pumps too, and its loop is active meanwhile.
      "the run the multiplier started",
      [this] { return LoopActive() && State().FreqMultiplier == 2; },
      [this] {
        EXPECT_EQ(LastTold(), "The simulation runs.");
        // Refused while the run goes on, and told so.
        const std::int16_t passes = State().StepCount;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right, Qt::ControlModifier);
        EXPECT_EQ(State().StepCount, passes);
        EXPECT_EQ(LastTold(), "No single pass while the simulation runs: hold it first.");
      });
  ThenHoldAndClose();
  EXPECT_EQ(RunProgram(), 0);
}

// A click in the single pass's own pump runs the simulation on; that run tells of
// itself, and no single pass is told.
TEST_F(Notices, ASinglePassThatARunCarriesOnIsNotToldAsOnePass) {
  script.When(
      "the run to start", [this] { return LoopActive(); }, [this] { Click(form->picture); });
  script.When(
      "the hold", [this] { return !LoopActive(); },
      [this] {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right, Qt::ControlModifier);
        for (const std::string& told : toldSoFar)
          EXPECT_EQ(told.find("One pass"), std::string::npos) << told;
        EXPECT_EQ(LastTold(), "The simulation is held.");
      });
  script.When(
      "the single pass's pump", [this] { return LoopActive() && State().Holding; },
      [this] { Click(form->picture); });
  script.When(
      "the run carried on", [this] { return LoopActive() && !State().Holding; },
      [this] {
        EXPECT_EQ(LastTold(), "The simulation runs.");
        Click(form->picture);
      });
  ThenHoldAndClose();
  EXPECT_EQ(RunProgram(), 0);
}

// What a reader cannot see is told: the field's state on its key, a copy, a save
// and the menu that its keys open, which opens with its first item chosen.
TEST_F(Notices, CopySaveTheFieldsStateAndTheMenuAreTold) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  ThenRunSomePassesAndHold();
  script.Then("the field's state, a copy and the menu by their keys", [&] {
    form->setFocus();
    form->frequencySlider->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form->windowHandle(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(LastTold().rfind("Held at pass " + std::to_string(form->Logic().PassesSinceClear()) +
                                   ". The largest pressure is ",
                               0),
              0u)
        << LastTold();
    QTest::keyClick(form->windowHandle(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(LastTold(), "The picture is copied to the clipboard.");
    form->ImageMenu().Item("SavePicture")->trigger();
  });
  // The dialog opens in the pictures folder, and next time in the one last used.
  for (const bool first : {true, false}) {
    script.When(
        "the save dialog", [] { return QApplication::activeModalWidget() != nullptr; },
        [&, first] {
          auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
          ASSERT_NE(dialog, nullptr);
          const QString pictures =
              QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
          const QString expected = first ? pictures : folder.path();
          if (QDir(expected).exists()) {
            EXPECT_EQ(dialog->directory().absolutePath(), QDir(expected).absolutePath());
          }
          dialog->selectFile(folder.filePath(first ? "field" : "again.png"));
          QMetaObject::invokeMethod(dialog, "accept");
        });
    script.Then("told of the save", [&, first] {
      const QString path = folder.filePath(first ? "field.png" : "again.png");
      EXPECT_TRUE(QFile::exists(path));
      EXPECT_EQ(LastTold(), "The picture is saved as " + path.toStdString() + ".");
      if (first) form->ImageMenu().Item("SavePicture")->trigger();
    });
  }
  // The offscreen platform gives the activation back to no window when a dialog
  // closes, where a desktop gives it back to the window.
  script.When(
      "the window active again",
      [this] {
        if (!form->isActiveWindow()) form->activateWindow();
        return form->isActiveWindow();
      },
      [this] {
        form->frequencySlider->setFocus(Qt::TabFocusReason);
        QTest::keyClick(form->windowHandle(), Qt::Key_F10, Qt::ShiftModifier);
      });
  script.When(
      "the menu", [this] { return form->ImageMenu().Menu()->isVisible(); },
      [this] {
        EXPECT_EQ(form->ImageMenu().Menu()->activeAction(), form->ImageMenu().Item("StepOnePass"))
            << "opened from the keyboard with its first item chosen";
        form->ImageMenu().Menu()->hide();
      });
  ThenHoldAndClose();
  EXPECT_EQ(RunProgram(), 0);
}

}  // namespace

// The tooltips of the real window as a user calls them up, and the picture's
// description as a screen reader asks for it: worded with the values as they are.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QRadioButton>
#include <QToolTip>
#include <algorithm>
#include <string>
#include <vector>

#include "core/real6.h"
#include "window_fixture.h"

namespace {

// The tip the widget shows for the pointer at that place in it.
std::string TipAt(QWidget* widget, QPoint place) {
  QToolTip::hideText();
  // sendEvent delivers before it returns and does not take ownership, so the event can live on the
  // stack and the text can be read on the next line.
  QHelpEvent ask(QEvent::ToolTip, place, widget->mapToGlobal(place));
  QApplication::sendEvent(widget, &ask);
  return QToolTip::text().toStdString();
}

std::string TipOf(QWidget* widget) { return TipAt(widget, widget->rect().center()); }

// Looks for a part only, so a tip may say more around the expected words.
bool Says(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class WindowTips : public WindowTest {
 protected:
  WindowTips() { CreateWindow(); }
};

TEST_F(WindowTips, EveryControlAndThePictureTellWhatTheyHoldWhenAsked) {
  ThenRunSomePassesAndHold();
  script.Then("ask each tip", [this] {
    // The run is held, so one count serves all the rows below.
    const std::string pass = "pass " + std::to_string(form->Logic().PassesSinceClear());
    struct Row {
      QWidget* control;
      std::string says;
    };
    // The expected words rest on the window's starting values. A radio button's tip tells the
    // choice of its whole group and not its own: the button at item 2 of the multipliers still
    // says "times 1".
    const std::vector<Row> rows = {
        {form->frequencySlider, "Now at 50 of 0 to 100: 160.0 passes per source cycle."},
        {form->frequencyLabel, "160.0 passes per source cycle"},
        {form->profileCheckBox, "Now shown."},
        {form->profileLabel, "Now shown."},
        {form->tubeWidthGroup, "Now 3 open rows"},
        {form->tubeWidthGroup->Item(0), "Now 3 open rows"},
        {form->sourceGroup->Item(1), "Now Dip"},
        {form->multiplierGroup->Item(2), "Now times 1."},
        {form->runButton, "held at " + pass},
        {form->clearButton, "at " + pass},
    };
    for (const Row& row : rows)
      EXPECT_TRUE(Says(TipOf(row.control), row.says)) << row.says << " in: " << TipOf(row.control);

    // Written straight into the grid with no pass made, so the tip has to read the field as it is
    // now. 0.125 is a power of two and survives the conversion exactly. Cells are 8 pixels wide
    // and high: the point (459, 167) divides down to cell (57, 20), and the 7 added to the row is
    // the last pixel still inside it.
    form->Logic().CurrentSimulation().grids[PressureGrid][57][20] = StoreReal6(0.125);
    EXPECT_TRUE(Says(TipAt(form->picture, QPoint(57 * 8 + 3, 20 * 8 + 7)),
                     "Cell (57, 20): pressure 0.125, at " + pass))
        << TipAt(form->picture, QPoint(57 * 8 + 3, 20 * 8 + 7));

    // Set through the widget itself, so the new position has to reach the tip by the slider's own
    // way; the cycle goes from 160.0 passes at 50 to 140.0 at 100.
    form->frequencySlider->setValue(100);
    EXPECT_TRUE(Says(TipOf(form->frequencySlider), "Now at 100 of 0 to 100: 140.0 passes"));
  });
  script.Then("the picture's description follows the field", [this] {
    const QString described =
        QAccessible::queryAccessibleInterface(form->picture)->text(QAccessible::Description);
    EXPECT_TRUE(described.contains("Held at pass")) << described.toStdString();
    EXPECT_TRUE(described.contains("The largest pressure is")) << described.toStdString();
    // Meant to outdo every other pressure in the field, so both the value and its cell are known.
    // The description is queried anew because the earlier string would not follow the change.
    form->Logic().CurrentSimulation().grids[PressureGrid][3][4] = StoreReal6(1000.0);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(form->picture)
                    ->text(QAccessible::Description)
                    .contains("The largest pressure is 1000, at cell (3, 4)."));
  });
  ThenHoldAndClose();
  EXPECT_EQ(RunProgram(), 0);
}

// StepCount wraps to negative numbers within seconds at full speed; the window
// shows and speaks the passes since the clear, counted on.
TEST_F(WindowTips, TheCountOfPassesGoesOnWhereStepCountWraps) {
  // Sets the counter one short of 32767, the largest signed 16-bit value, so the wrap comes within
  // a few passes instead of after a long run.
  script.When(
      "a few passes", [this] { return State().StepCount >= 3; },
      [this] { State().StepCount = 32766; });
  script.When(
      "the wrap of StepCount", [this] { return State().StepCount < 0; },
      [this] {
        const std::string pass = "pass " + std::to_string(form->Logic().PassesSinceClear());
        // Moving StepCount must not move the count since the clear. Were the two still together,
        // the texts below could not show which of them they use.
        ASSERT_LT(form->Logic().PassesSinceClear(), 32766) << "the counts are apart";
        EXPECT_TRUE(Says(TipOf(form->runButton), "The simulation runs, at " + pass + "."))
            << TipOf(form->runButton);
        EXPECT_TRUE(Says(TipOf(form->picture), "at " + pass + ".")) << TipOf(form->picture);
        const std::string described = QAccessible::queryAccessibleInterface(form->picture)
                                          ->text(QAccessible::Description)
                                          .toStdString();
        EXPECT_TRUE(Says(described, "Running at " + pass + ".")) << described;
        // A negative count would read "pass -" and then digits, so this catches StepCount in any
        // of the three texts.
        for (const std::string& text : {TipOf(form->runButton), TipOf(form->picture), described})
          EXPECT_FALSE(Says(text, "pass -")) << text;
      });
  ThenHoldAndClose();
  EXPECT_EQ(RunProgram(), 0);
}

// Clr while held leaves the last frame on the screen until the next run; the
// tips say that the field is cleared all the same, and shows so then.
TEST_F(WindowTips, AfterClrWhileHeldTheTipsSayTheFieldIsClearedAndShowsSoAtTheNextRun) {
  ThenRunSomePassesAndHold();
  script.Then("Clr while held", [this] {
    // A copy of the 801 by 401 pixels, because comparing the shown picture with itself would pass
    // whatever the click did.
    const std::vector<Colour> before(form->picture->ShownPicture().Data(),
                                     form->picture->ShownPicture().Data() + 801 * 401);
    Click(form->clearButton);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), form->picture->ShownPicture().Data()))
        << "the picture keeps the last frame";
    const std::string tip = TipAt(form->picture, QPoint(57 * 8 + 3, 20 * 8 + 7));
    EXPECT_TRUE(Says(tip,
                     "The field is cleared, at pass 0; the picture shows it so when the "
                     "run next starts."))
        << tip;
    // With the old frame still on the screen, the tip must not give the cleared pressure for a
    // cell that is drawn otherwise. The comma matches the wording of a cell's tip, as in "pressure
    // 0, at pass 0."
    EXPECT_FALSE(Says(tip, "pressure 0,")) << tip;
    EXPECT_TRUE(Says(TipOf(form->runButton), "The field is cleared")) << TipOf(form->runButton);
    EXPECT_TRUE(Says(TipOf(form->clearButton), "The field is cleared")) << TipOf(form->clearButton);
    // Starts the run again, so that the next step finds the window in its first pump.
    Click(form->runButton);
  });
  script.Then("the first pump of the new run", [this] {
    // By now the cleared field must be on the screen, and the tip goes back to naming the cell.
    // The count is still 0 because this pump comes before the first pass is counted.
    ExpectClearedFieldShown();
    const std::string tip = TipAt(form->picture, QPoint(57 * 8 + 3, 20 * 8 + 7));
    EXPECT_TRUE(Says(tip, "Cell (57, 20): pressure 0, at pass 0.")) << tip;
  });
  ThenHoldAndClose();
  EXPECT_EQ(RunProgram(), 0);
}

}  // namespace

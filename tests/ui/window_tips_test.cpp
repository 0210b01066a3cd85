// The tooltips of the real window as a user calls them up, and the picture's
// description as a screen reader asks for it: worded with the values as they are.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QRadioButton>
#include <QToolTip>
#include <string>
#include <vector>

#include "core/real6.h"
#include "window_fixture.h"

namespace {

// The tip the widget shows for the pointer at that place in it.
std::string TipAt(QWidget* widget, QPoint place) {
  QToolTip::hideText();
  QHelpEvent ask(QEvent::ToolTip, place, widget->mapToGlobal(place));
  QApplication::sendEvent(widget, &ask);
  return QToolTip::text().toStdString();
}

std::string TipOf(QWidget* widget) { return TipAt(widget, widget->rect().center()); }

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
    const std::string pass = "pass " + std::to_string(State().StepCount);
    struct Row {
      QWidget* control;
      std::string says;
    };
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

    form->Logic().CurrentSimulation().grids[PressureGrid][57][20] = StoreReal6(0.125);
    EXPECT_TRUE(Says(TipAt(form->picture, QPoint(57 * 8 + 3, 20 * 8 + 7)),
                     "Cell (57, 20): pressure 0.125, at " + pass))
        << TipAt(form->picture, QPoint(57 * 8 + 3, 20 * 8 + 7));

    form->frequencySlider->setValue(100);
    EXPECT_TRUE(Says(TipOf(form->frequencySlider), "Now at 100 of 0 to 100: 140.0 passes"));
  });
  script.Then("the picture's description follows the field", [this] {
    const QString described =
        QAccessible::queryAccessibleInterface(form->picture)->text(QAccessible::Description);
    EXPECT_TRUE(described.contains("Held at pass")) << described.toStdString();
    EXPECT_TRUE(described.contains("The largest pressure is")) << described.toStdString();
    form->Logic().CurrentSimulation().grids[PressureGrid][3][4] = StoreReal6(1000.0);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(form->picture)
                    ->text(QAccessible::Description)
                    .contains("The largest pressure is 1000, at cell (3, 4)."));
  });
  ThenHoldAndClose();
  EXPECT_EQ(RunProgram(), 0);
}

}  // namespace

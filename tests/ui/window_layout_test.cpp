// The main window as it is created: every control in its place with its caption,
// items and start value, the tab order, and every caption legible.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <string>
#include <vector>

#include "window_fixture.h"

namespace {

// Builds a new window for each test and reads it as creation left it: no test here sends input or
// runs the program's loop. Places, texts, start values and tab order are compared with tables
// written in the tests. Legibility is judged by asking the Qt style where it would draw a text and
// measuring the text against that rectangle with TextFits, so nothing has to be shown on a screen.
class WindowLayout : public WindowTest {
 protected:
  WindowLayout() { CreateWindow(); }

  // Whether the style draws the whole of a text in the given rectangle.
  static bool TextFits(const QWidget* widget, const QString& text, const QRect& area) {
    // Uses the widget's own font and measures the text as one line. A text exactly as wide or as
    // high as the area still fits.
    const QFontMetrics metrics(widget->font());
    return metrics.horizontalAdvance(text) <= area.width() && metrics.height() <= area.height();
  }
};

TEST_F(WindowLayout, WindowHasItsCaptionPlaceClientSizeAndFont) {
  EXPECT_EQ(form->Caption(), "Orvane    Kelo 2004-04-09");
  EXPECT_EQ(form->pos(), QPoint(131, 95));
  EXPECT_EQ(form->Client()->size(), QSize(817, 465));
  EXPECT_EQ(form->font().family().toStdString(), "System");
  EXPECT_EQ(form->font().pixelSize(), 13);
  EXPECT_EQ(form->picture->font(), form->font());
  EXPECT_FALSE(form->isVisible()) << "the window is created hidden";
}

TEST_F(WindowLayout, EveryControlStandsInItsPlaceWithItsSize) {
  struct Place {
    const char* name;
    const QWidget* control;
    QRect bounds;
  };
  // Each rectangle is x, y, width, height within the client area. ScrollBar1, at 24 and 233 wide,
  // covers x 24 to 256, which leaves 7 free pixels before RadioGroup3 at 264.
  const std::vector<Place> places = {
      {"Image1", form->picture, {8, 8, 801, 401}},
      {"Label1", form->frequencyLabel, {9, 432, 16, 16}},
      {"Label3", form->profileLabel, {776, 416, 29, 16}},
      {"ScrollBar1", form->frequencySlider, {24, 424, 233, 33}},
      {"CheckBox2", form->profileCheckBox, {784, 432, 17, 17}},
      {"RadioGroup1", form->tubeWidthGroup, {488, 416, 137, 41}},
      {"RadioGroup2", form->sourceGroup, {632, 416, 137, 41}},
      {"Button4", form->runButton, {392, 424, 33, 33}},
      {"Button5", form->clearButton, {440, 424, 33, 33}},
      {"RadioGroup3", form->multiplierGroup, {264, 416, 113, 41}},
  };
  for (const Place& place : places) {
    // pos() is relative to the parent, so the coordinates below mean what the table says only if
    // the parent is the client area.
    EXPECT_EQ(place.control->parentWidget(), form->Client()) << place.name;
    EXPECT_EQ(place.control->pos(), place.bounds.topLeft()) << place.name;
    EXPECT_EQ(place.control->size(), place.bounds.size()) << place.name;
  }
  EXPECT_EQ(form->picture->ShownPicture().Width(), 801);
  EXPECT_EQ(form->picture->ShownPicture().Height(), 401);
}

TEST_F(WindowLayout, ControlsShowTheirCaptionsItemsAndStartValues) {
  EXPECT_EQ(form->frequencyLabel->text(), "F");
  EXPECT_EQ(form->profileLabel->text(), "Ax P");
  EXPECT_EQ(form->runButton->Caption(), "Run");
  EXPECT_EQ(form->clearButton->Caption(), "Clr");
  EXPECT_EQ(form->profileCheckBox->text(), "CheckBox2");
  EXPECT_TRUE(form->profileCheckBox->Checked());
  EXPECT_EQ(form->frequencySlider->orientation(), Qt::Horizontal);
  EXPECT_EQ(form->frequencySlider->minimum(), 0);
  EXPECT_EQ(form->frequencySlider->maximum(), 100);
  EXPECT_EQ(form->frequencySlider->Position(), 50);
  EXPECT_EQ(form->frequencySlider->singleStep(), 1);
  EXPECT_EQ(form->frequencySlider->pageStep(), 10);

  // itemIndex counts from 0: index 1 in the Source group is "Dip", and index 0 in the multiplier
  // group is "*1".
  struct GroupCase {
    const RadioGroup* group;
    std::string caption;
    std::vector<std::string> items;
    int itemIndex;
  };
  const std::vector<GroupCase> groups = {
      {form->tubeWidthGroup, "Tube width", {"0", "1", "2", "3"}, 3},
      {form->sourceGroup, "Source", {"Monop", "Dip"}, 1},
      {form->multiplierGroup, "F multiplier", {"*1", "*2", "*3"}, 0},
  };
  for (const GroupCase& expected : groups) {
    const RadioGroup& group = *expected.group;
    EXPECT_EQ(group.title().toStdString(), expected.caption);
    // This has to stop the test: the loop below runs to the group's own item count, and a group
    // with more items than the table would read past the end of expected.items.
    ASSERT_EQ(group.ItemCount(), static_cast<int>(expected.items.size())) << expected.caption;
    for (int item = 0; item < group.ItemCount(); ++item) {
      EXPECT_EQ(group.Item(item)->text().toStdString(), expected.items[std::size_t(item)]);
      EXPECT_EQ(group.Item(item)->y(), group.Item(0)->y()) << expected.caption << " in one row";
    }
    EXPECT_EQ(group.ItemIndex(), expected.itemIndex) << expected.caption;
  }
}

// Setting the start items must not act as a user's choice. A multiplier selection that raised its
// handler would leave the simulation running, and Holding would be false. The wall rows 10 and 14
// and the multiplier 1 already agree with the selected items, tube width 3 and "*1".
TEST_F(WindowLayout, CreatingTheWindowRaisesNoHandler) {
  EXPECT_FALSE(form->Logic().GridsReady());
  EXPECT_TRUE(State().Holding);
  EXPECT_EQ(State().WallRowLow, 10);
  EXPECT_EQ(State().WallRowHigh, 14);
  EXPECT_EQ(State().FreqMultiplier, 1);
  EXPECT_TRUE(reports.empty());
}

TEST_F(WindowLayout, TabOrderRunsFromTheSliderToTheMultiplierAndSkipsImageAndLabels) {
  for (const QWidget* unfocusable :
       std::vector<const QWidget*>{form->picture, form->frequencyLabel, form->profileLabel}) {
    EXPECT_EQ(unfocusable->focusPolicy() & Qt::TabFocus, 0);
  }
  // A radio group is one stop, however many items it has.
  const auto stopOf = [](QWidget* widget) -> QWidget* {
    if (qobject_cast<QRadioButton*>(widget) != nullptr) return widget->parentWidget();
    return widget;
  };
  std::vector<QWidget*> stops;
  QWidget* widget = form->frequencySlider;
  // The focus chain is a ring through the window's widgets, including those that take no focus, so
  // the walk ends when it is back at the slider. Testing the condition last lets the slider itself
  // be counted first.
  do {
    // Only neighbouring repeats are merged. A group whose buttons were split by another stop would
    // be listed twice and fail the comparison.
    if ((widget->focusPolicy() & Qt::TabFocus) != 0 &&
        (stops.empty() || stops.back() != stopOf(widget))) {
      stops.push_back(stopOf(widget));
    }
    widget = widget->nextInFocusChain();
  } while (widget != form->frequencySlider);
  // The order is not left to right: the multiplier group stands next to the slider but comes last.
  const std::vector<QWidget*> expected = {
      form->frequencySlider, form->profileCheckBox, form->tubeWidthGroup, form->sourceGroup,
      form->runButton,       form->clearButton,     form->multiplierGroup};
  EXPECT_EQ(stops, expected);
}

TEST_F(WindowLayout, EveryCaptionIsDrawnWhole) {
  QStyle* style = QApplication::style();
  for (const Button* button : {form->runButton, form->clearButton}) {
    // The caption is passed to TextFits and not set in the option, so "Hold" can be measured
    // although the button reads "Run" at this point.
    for (const char* caption : {"Run", "Hold", "Clr"}) {
      QStyleOptionButton option;
      option.initFrom(button);
      option.rect = button->rect();
      const QRect area = style->subElementRect(QStyle::SE_PushButtonContents, &option, button);
      EXPECT_TRUE(TextFits(button, caption, area)) << caption;
    }
  }
  for (const RadioGroup* group : {form->tubeWidthGroup, form->sourceGroup, form->multiplierGroup}) {
    QStyleOptionGroupBox option;
    option.initFrom(group);
    // The style works out the label's rectangle from this text, so it must be set before
    // subControlRect is called.
    option.text = group->title();
    option.subControls = QStyle::SC_GroupBoxLabel;
    option.rect = group->rect();
    const QRect title =
        style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
    EXPECT_TRUE(TextFits(group, group->title(), title)) << group->title().toStdString();
    for (int item = 0; item < group->ItemCount(); ++item) {
      const QRadioButton* button = group->Item(item);
      QStyleOptionButton itemOption;
      itemOption.initFrom(button);
      itemOption.text = button->text();
      itemOption.rect = button->rect();
      // The contents rectangle leaves out the round indicator, so the caption is measured against
      // the room that is really left for it.
      const QRect text =
          button->style()->subElementRect(QStyle::SE_RadioButtonContents, &itemOption, button);
      EXPECT_TRUE(TextFits(button, button->text(), text)) << button->text().toStdString();
      // A caption can fit its button and still be cut off where the button sticks out of the
      // group. geometry() is in the parent's coordinates, which are those of the group's rect().
      EXPECT_TRUE(group->rect().contains(button->geometry())) << button->text().toStdString();
    }
  }
  // Labels are measured against their whole rectangle: "F" has 16 by 16 pixels and "Ax P" has 29
  // by 16.
  for (const Label* label : {form->frequencyLabel, form->profileLabel})
    EXPECT_TRUE(TextFits(label, label->text(), label->rect())) << label->text().toStdString();
}

}  // namespace

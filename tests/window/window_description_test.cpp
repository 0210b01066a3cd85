// The window's description read as a whole: what every edition builds from it
// must make sense before any widget is made.

#include "window/window_description.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

namespace {

// Walks the controls of MainWindowDescription and checks the rules that tie them together: unique
// names, tab stops without gaps, values within range and labels that lead to a control the focus
// can reach. DescribedControl looks a control up by name and throws on an unknown one, so a label
// with a wrong target fails its test as well.
TEST(WindowDescription, NamesEachControlOnceAndTheTabOrderRisesInTheOrderOfCreation) {
  std::set<std::string> names;
  int nextStop = 0;
  for (const ControlDescription& control : MainWindowDescription().controls) {
    EXPECT_TRUE(names.insert(control.name).second) << control.name << " is described twice";
    // A negative tab order marks a control that is no tab stop; with ten controls and seven stops,
    // three are such.
    if (control.tabOrder < 0) continue;
    // Demanding equality, not just a rise, also catches gaps and repeats: 0, 1, 3 fails at the
    // third stop.
    EXPECT_EQ(control.tabOrder, nextStop) << control.name;
    ++nextStop;
  }
  EXPECT_EQ(names.size(), 10u);
  EXPECT_EQ(nextStop, 7) << "seven stops: the slider, the check box, three groups, two buttons";
  EXPECT_EQ(DescribedControl("ScrollBar1").tabOrder, 0) << "the slider has the focus at the start";
}

TEST(WindowDescription, EveryValueFitsItsControlAndEveryLabelNamesAFocusableControl) {
  for (const ControlDescription& control : MainWindowDescription().controls) {
    EXPECT_FALSE(control.description.empty()) << control.name;
    switch (control.kind) {
      case ControlKind::RadioGroup:
        EXPECT_GE(control.startValue, 0) << control.name;
        // The start value is an index from 0, so with three items 2 is the last that fits.
        EXPECT_LT(control.startValue, static_cast<int>(control.items.size())) << control.name;
        EXPECT_GE(control.columns, 1) << control.name;
        // Names for the items may be left out altogether, but a partial list would leave some
        // items without one.
        EXPECT_TRUE(control.itemNames.empty() || control.itemNames.size() == control.items.size())
            << control.name;
        break;
      case ControlKind::ScrollBar:
        EXPECT_LE(control.lowest, control.startValue) << control.name;
        EXPECT_LE(control.startValue, control.highest) << control.name;
        break;
      case ControlKind::Label:
        EXPECT_GE(DescribedControl(control.labels).tabOrder, 0) << control.name;
        break;
      default: EXPECT_TRUE(control.items.empty()) << control.name;
    }
  }
}

TEST(WindowDescription, RefusesAnUnknownName) {
  EXPECT_THROW(DescribedControl("Button6"), std::out_of_range);
}

}  // namespace

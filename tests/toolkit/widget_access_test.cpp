// The controls of the widget layer as a keyboard and a screen reader reach them:
// where Tab enters a radio group, what the arrow keys select in it, and what the
// accessibility interfaces report for the group, the form and the image.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <string>
#include <vector>

#include "offscreen_qt.h"
#include "toolkit/application.h"
#include "toolkit/button.h"
#include "toolkit/image.h"
#include "toolkit/radio_group.h"
#include "toolkit/scroll_bar.h"
#include "toolkit/window.h"

namespace {

int qtArgc = 1;
char qtProgramName[] = "orvane_widget_access_test";
char* qtArgv[] = {qtProgramName, nullptr};

void KeyOnFocus(Qt::Key key) {
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr) << "no widget has the focus";
  QTest::keyClick(focus, key);
}

// A four-item group between two push buttons, in a window that has the focus,
// with the group's click events counted.
class GroupKeys : public testing::Test {
 protected:
  static void SetUpTestSuite() { StartOffscreenQt(); }
  GroupKeys() {
    before.setGeometry(0, 0, 40, 30);
    after.setGeometry(0, 90, 40, 30);
    group.OnClick = [this](QObject*) {
      ++clicks;
      focusAtClick = QApplication::focusWidget();
    };
    group.SetItemIndex(2);
    window.show();
    window.activateWindow();
    EXPECT_TRUE(PumpUntil([this] { return window.isActiveWindow(); }));
    before.setFocus();
  }

  Application application{qtArgc, qtArgv};
  QWidget window;
  QPushButton before{"before", &window};
  RadioGroup group{&window, {0, 40, 137, 41}, "Tube width", {"0", "1", "2", "3"}, 4};
  QPushButton after{"after", &window};
  int clicks = 0;
  // Where the focus was while the handler ran: a handler can run for long.
  const QWidget* focusAtClick = nullptr;
};

TEST_F(GroupKeys, TabEntersTheGroupAtItsSelectedItemFromEitherSide) {
  KeyOnFocus(Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), group.Item(2));
  KeyOnFocus(Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), &after) << "the group is one stop";
  KeyOnFocus(Qt::Key_Backtab);
  EXPECT_EQ(QApplication::focusWidget(), group.Item(2));

  group.SetItemIndex(0);
  before.setFocus();
  KeyOnFocus(Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), group.Item(0)) << "after the program set the selection";
  EXPECT_EQ(clicks, 0);
}

// The focus moves with the selection, and has moved already when the handler runs.
TEST_F(GroupKeys, ArrowsSelectTheNeighbourWithOneClickPerChangeAndNoneAtTheEnds) {
  struct KeyStep {
    Qt::Key key;
    int itemIndex;
    int clicks;
  };
  const std::vector<KeyStep> steps = {
      {Qt::Key_Right, 3, 1}, {Qt::Key_Right, 3, 1}, {Qt::Key_Down, 3, 1}, {Qt::Key_Up, 3, 1},
      {Qt::Key_Space, 3, 1}, {Qt::Key_Left, 2, 2},  {Qt::Key_Left, 1, 3}, {Qt::Key_Left, 0, 4},
      {Qt::Key_Left, 0, 4},  {Qt::Key_Right, 1, 5},
  };
  KeyOnFocus(Qt::Key_Tab);
  for (std::size_t step = 0; step < steps.size(); ++step) {
    KeyOnFocus(steps[step].key);
    EXPECT_EQ(group.ItemIndex(), steps[step].itemIndex) << "step " << step;
    EXPECT_EQ(clicks, steps[step].clicks) << "step " << step;
    EXPECT_EQ(QApplication::focusWidget(), group.Item(steps[step].itemIndex)) << "step " << step;
    if (steps[step].clicks > 0) {
      EXPECT_EQ(focusAtClick, group.Item(steps[step].itemIndex)) << "step " << step;
    }
  }
  KeyOnFocus(Qt::Key_Tab);
  KeyOnFocus(Qt::Key_Backtab);
  EXPECT_EQ(QApplication::focusWidget(), group.Item(1)) << "Tab comes back to the selection";
}

// A reader names the group as the focus enters it, from the group that holds the
// item; were the group the item's label as well, it would say the name twice.
TEST_F(GroupKeys, GroupAndItemsCarryTheDescriptionAndTheCaptionNamesTheItemsOnceAsTheirGroup) {
  group.SetDescription("Open rows between the walls.");
  QAccessibleInterface* groupAccess = QAccessible::queryAccessibleInterface(&group);
  ASSERT_NE(groupAccess, nullptr);
  EXPECT_EQ(groupAccess->role(), QAccessible::Grouping);
  EXPECT_EQ(groupAccess->text(QAccessible::Name), "Tube width");
  EXPECT_EQ(groupAccess->text(QAccessible::Description), "Open rows between the walls.");
  for (int item = 0; item < group.ItemCount(); ++item) {
    QAccessibleInterface* itemAccess = QAccessible::queryAccessibleInterface(group.Item(item));
    ASSERT_NE(itemAccess, nullptr);
    EXPECT_EQ(itemAccess->role(), QAccessible::RadioButton);
    EXPECT_EQ(itemAccess->text(QAccessible::Name), group.Item(item)->text());
    EXPECT_EQ(itemAccess->text(QAccessible::Description), "Open rows between the walls.");
    EXPECT_TRUE(itemAccess->state().checkable) << "item " << item;
    EXPECT_EQ(itemAccess->state().checked, item == 2) << "item " << item;
    ASSERT_NE(itemAccess->parent(), nullptr);
    EXPECT_EQ(itemAccess->parent()->object(), &group) << "item " << item;
    for (const auto& label : itemAccess->relations(QAccessible::Label))
      EXPECT_NE(label.first->object(), &group) << "item " << item << " is labelled by its group";
  }
  group.Item(1)->setAccessibleName("one open row");
  EXPECT_EQ(QAccessible::queryAccessibleInterface(group.Item(1))->text(QAccessible::Name),
            "one open row");
}

// A reader that chooses an item does what a click does, so the group's event is
// raised; the click comes from the event loop, after the reader has its answer.
TEST_F(GroupKeys, AReaderChoosingAnItemClicksItOnceAndChoosingTheSelectedOneChangesNothing) {
  QAccessibleActionInterface* chosen =
      QAccessible::queryAccessibleInterface(group.Item(0))->actionInterface();
  ASSERT_NE(chosen, nullptr);
  ASSERT_TRUE(chosen->actionNames().contains(QAccessibleActionInterface::toggleAction()));
  chosen->doAction(QAccessibleActionInterface::toggleAction());
  EXPECT_EQ(clicks, 0) << "not inside the reader's request";
  EXPECT_TRUE(PumpUntil([this] { return clicks == 1; }));
  EXPECT_EQ(group.ItemIndex(), 0);
  chosen->doAction(QAccessibleActionInterface::toggleAction());
  ASSERT_TRUE(group.Item(0)->isDown()) << "the click is under way";
  EXPECT_TRUE(PumpUntil([this] { return !group.Item(0)->isDown(); }));
  EXPECT_EQ(clicks, 1) << "choosing the selected item again raised the event";
  EXPECT_EQ(group.ItemIndex(), 0);
}

// The toolkit's own widgets, which Qt knows only as plain widgets, in a form.
class InAForm : public testing::Test {
 protected:
  static void SetUpTestSuite() { StartOffscreenQt(); }

  Application application{qtArgc, qtArgv};
  Window& form = application.CreateWindow<Window>();
  Image image{form.Client(), {8, 8, 801, 401}};
};

TEST_F(InAForm, FormIsAWindowNamedByItsCaption) {
  form.SetCaption("Orvane");
  QAccessibleInterface* access = QAccessible::queryAccessibleInterface(&form);
  ASSERT_NE(access, nullptr);
  EXPECT_EQ(access->role(), QAccessible::Window);
  EXPECT_EQ(access->text(QAccessible::Name), "Orvane");
}

TEST_F(InAForm, ImageIsAPictureWithTheNameAndDescriptionGivenAndTakesNoFocus) {
  image.setAccessibleName("Pressure field");
  image.setAccessibleDescription("Red positive, green negative.");
  QAccessibleInterface* access = QAccessible::queryAccessibleInterface(&image);
  ASSERT_NE(access, nullptr);
  EXPECT_EQ(access->role(), QAccessible::Graphic);
  EXPECT_EQ(access->text(QAccessible::Name), "Pressure field");
  EXPECT_EQ(access->text(QAccessible::Description), "Red positive, green negative.");
  EXPECT_FALSE(access->state().focusable);
  EXPECT_EQ(image.focusPolicy(), Qt::NoFocus);
}

// A window made smaller than its controls scrolls; a key that changes nothing in
// a group must not scroll it either.
TEST_F(InAForm, ArrowAtTheEndOfAGroupLeavesASmallWindowWhereItIs) {
  form.SetClientSize(817, 465);
  RadioGroup group(form.Client(), {488, 416, 137, 41}, "Tube width", {"0", "1", "2", "3"}, 4);
  group.SetItemIndex(3);
  form.show();
  form.resize(400, 300);
  form.activateWindow();
  ASSERT_TRUE(PumpUntil([this] { return form.isActiveWindow(); }));
  group.Item(3)->setFocus();
  auto* scroller = form.findChild<QScrollArea*>();
  ASSERT_NE(scroller, nullptr);
  scroller->ensureWidgetVisible(group.Item(3));
  ASSERT_GT(scroller->verticalScrollBar()->value(), 0);
  const QPoint shown(scroller->horizontalScrollBar()->value(),
                     scroller->verticalScrollBar()->value());
  for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Right}) {
    KeyOnFocus(key);
    EXPECT_EQ(
        QPoint(scroller->horizontalScrollBar()->value(), scroller->verticalScrollBar()->value()),
        shown)
        << "key " << key;
    EXPECT_EQ(group.ItemIndex(), 3);
  }
}

// A push button that names what its next press does, with no checked state a
// reader could take for the opposite; its description follows the program.
TEST_F(InAForm, ButtonIsAPushButtonNamedByItsCaptionWithALiveDescription) {
  Button button(form.Client(), {392, 424, 33, 33}, "Hold");
  std::string state = "The simulation runs.";
  button.SetLiveDescription([&] { return state; });
  QAccessibleInterface* access = QAccessible::queryAccessibleInterface(&button);
  ASSERT_NE(access, nullptr);
  EXPECT_EQ(access->role(), QAccessible::Button);
  EXPECT_EQ(access->text(QAccessible::Name), "Hold");
  EXPECT_FALSE(access->state().checkable);
  EXPECT_FALSE(access->state().checked);
  EXPECT_EQ(access->text(QAccessible::Description), "The simulation runs.");
  state = "The run stopped.";
  button.SetCaption("Run");
  EXPECT_EQ(access->text(QAccessible::Name), "Run");
  EXPECT_EQ(access->text(QAccessible::Description), "The run stopped.");
  button.TellDone("Done.");
  EXPECT_EQ(access->text(QAccessible::Description), "Done. The run stopped.");
  ASSERT_NE(access->actionInterface(), nullptr);
  EXPECT_TRUE(
      access->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
}

// A screen reader that listens while the button is made hears of its caption from
// Qt's own constructor, before the button is whole; it still gets the button's own
// interface.
TEST_F(InAForm, AButtonMadeWhileAReaderListensHasItsOwnDescription) {
  const bool wasActive = QAccessible::isActive();
  QAccessible::setActive(true);
  Button button(form.Client(), {392, 424, 33, 33}, "Hold");
  button.SetLiveDescription([] { return std::string("The simulation runs."); });
  QAccessibleInterface* access = QAccessible::queryAccessibleInterface(&button);
  ASSERT_NE(access, nullptr);
  EXPECT_EQ(access->text(QAccessible::Description), "The simulation runs.");
  QAccessible::setActive(wasActive);
}

// The menu keys open the window's menu wherever the focus is; Qt's own menu of
// scrolling places would open over it on the slider.
TEST_F(InAForm, TheSliderOpensNoMenuOfItsOwn) {
  ScrollBar bar(form.Client(), {24, 424, 233, 33}, {0, 100, 1, 10}, 50);
  form.show();
  bar.setFocus();
  QContextMenuEvent fromKey(QContextMenuEvent::Keyboard, bar.rect().center(),
                            bar.mapToGlobal(bar.rect().center()));
  QApplication::sendEvent(&bar, &fromKey);
  EXPECT_FALSE(fromKey.isAccepted()) << "the event goes on to the window";
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// The status line stays beneath the controls, in a window grown to show it.
TEST_F(InAForm, TheStatusLineShowsBeneathTheControlsUntilTakenAway) {
  form.SetClientSize(300, 200);
  form.show();
  ASSERT_TRUE(PumpUntil([this] { return form.isVisible(); }));
  const int height = form.height();
  form.ShowStatusLine("Orvane closes when the run is next held.");
  ASSERT_TRUE(form.StatusLine()->isVisible());
  EXPECT_EQ(form.StatusLine()->text(), "Orvane closes when the run is next held.");
  EXPECT_EQ(form.height(), height + form.StatusLine()->sizeHint().height());
  EXPECT_GE(form.StatusLine()->geometry().top(), form.Client()->height());
  form.ShowStatusLine("");
  EXPECT_FALSE(form.StatusLine()->isVisible());
}

// The place given is kept where the window fits; otherwise the window moves onto
// the screen's available area, and shrinks to it where it is larger. The frame
// counts, as the offscreen platform draws one.
TEST_F(InAForm, IsShownWithinTheScreensAvailableArea) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  form.show();
  const QSize framing = form.frameGeometry().size() - form.size();
  struct Case {
    QPoint place;
    QSize client;
    QRect expected;
  };
  const std::vector<Case> cases = {
      {{131, 95}, {200, 100}, {131, 95, 200 + framing.width(), 100 + framing.height()}},
      {{area.right() - 50, area.bottom() - 20},
       {200, 100},
       {area.right() + 1 - 200 - framing.width(), area.bottom() + 1 - 100 - framing.height(),
        200 + framing.width(), 100 + framing.height()}},
      {{131, 95}, area.size() + QSize(300, 200), area},
  };
  for (const Case& shown : cases) {
    Window& placed = application.CreateWindow<Window>();
    placed.SetClientSize(shown.client.width(), shown.client.height());
    placed.SetPlace(shown.place.x(), shown.place.y());
    placed.show();
    EXPECT_EQ(placed.frameGeometry(), shown.expected)
        << "placed at " << shown.place.x() << ", " << shown.place.y();
    EXPECT_EQ(placed.Client()->size(), shown.client) << "the controls keep their places";
    placed.hide();
  }
}

}  // namespace

// The controls of the widget layer, each on its own on the offscreen platform.

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QMessageBox>
#include <QRadioButton>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "offscreen_qt.h"
#include "toolkit/application.h"
#include "toolkit/button.h"
#include "toolkit/check_box.h"
#include "toolkit/event.h"
#include "toolkit/image.h"
#include "toolkit/label.h"
#include "toolkit/radio_group.h"
#include "toolkit/scroll_bar.h"
#include "toolkit/window.h"

namespace {

// Qt keeps a reference to the argument count and uses the argument array for as long as its
// application object lives, so these have static storage and outlast the Application of each test.
// The array ends in a null pointer as main's does, and the count leaves that entry out.
int qtArgc = 1;
char qtProgramName[] = "orvane_widgets_test";
char* qtArgv[] = {qtProgramName, nullptr};

// Controls take input only in a window that is shown; keys go to the focus, which
// only the active window has.
void ShowActive(QWidget& window) {
  // Showing and activating only ask the platform for the change. The active state arrives through
  // the event loop, so the events are pumped until it is there; input sent sooner could find no
  // control with the focus.
  window.show();
  window.activateWindow();
  EXPECT_TRUE(PumpUntil([&] { return window.isActiveWindow(); }));
}

// Gives each test an Application of its own with a known title, and collects error reports in a
// list instead of showing them. The base part is built before the members of a derived fixture and
// destroyed after them, which the widgets there rely on: Qt allows no QWidget without an
// application object.
class Widgets : public testing::Test {
 protected:
  // Runs once, before the first fixture is built and so before any Application exists.
  static void SetUpTestSuite() { StartOffscreenQt(); }
  Widgets() {
    application.SetTitle("Orvw");
    application.SetErrorReport([this](const std::string& message) { reports.push_back(message); });
  }

  Application application{qtArgc, qtArgv};
  std::vector<std::string> reports;
};

// The radio group under test in a plain window, with its click events counted.
class RadioGroupTest : public Widgets {
 protected:
  // The counter is attached before the first selection is set. Were SetItemIndex to raise a click,
  // the tests would start with clicks at 1 and their counts would fail.
  RadioGroupTest() {
    group.OnClick = [this](QObject*) { ++clicks; };
    group.SetItemIndex(3);
    ShowActive(window);
  }

  QWidget window;
  // Declared after the window because it takes the window as its parent. Members die in reverse
  // order, so the group leaves its parent before the window goes, and the window does not delete
  // it a second time.
  RadioGroup group{&window, {0, 0, 137, 41}, "Tube width", {"0", "1", "2", "3"}, 4};
  int clicks = 0;
};

TEST_F(RadioGroupTest, SettingTheSelectionRaisesNoClick) {
  group.SetItemIndex(1);
  EXPECT_EQ(group.ItemIndex(), 1);
  EXPECT_EQ(clicks, 0);
}

// The fixture starts on item 3, so the first click is a real change, from 3 to 0, and the count
// goes to 1. The second click finds item 0 already selected, and both the index and the count
// stay.
TEST_F(RadioGroupTest, SelectingAnotherItemRaisesOneClickAndReselectingItRaisesNone) {
  QTest::mouseClick(group.Item(0), Qt::LeftButton);
  EXPECT_EQ(group.ItemIndex(), 0);
  EXPECT_EQ(clicks, 1);
  QTest::mouseClick(group.Item(0), Qt::LeftButton);
  EXPECT_EQ(group.ItemIndex(), 0);
  EXPECT_EQ(clicks, 1);
}

TEST_F(RadioGroupTest, SelectingWithTheArrowKeysRaisesTheClick) {
  group.Item(3)->setFocus();
  QTest::keyClick(group.Item(3), Qt::Key_Left);
  EXPECT_EQ(group.ItemIndex(), 2);
  EXPECT_EQ(clicks, 1);
}

TEST_F(RadioGroupTest, RefusesAnIndexOutsideItsItemsAndKeepsTheSelection) {
  // Four items make 0 to 3 the valid indexes, so 4 and -1 are the nearest refused values on either
  // side. The check at the end shows that neither attempt altered the selection before throwing.
  EXPECT_THROW(group.SetItemIndex(4), std::out_of_range);
  EXPECT_THROW(group.SetItemIndex(-1), std::out_of_range);
  EXPECT_EQ(group.ItemIndex(), 3);
}

// Each item as wide as its circle and caption, the row spread over the frame, so
// that a caption stands clear of the next item's circle.
TEST_F(RadioGroupTest, SpreadsItsItemsOverTheFrameWithRoomBetweenThem) {
  // A second group with other captions and a narrower frame, placed at y 50 to clear the first,
  // which ends at 41. The window is already visible by now, and Qt leaves a child added to a
  // visible window hidden until it is shown itself.
  RadioGroup multiplier{&window, {0, 50, 113, 41}, "F multiplier", {"*1", "*2", "*3"}, 3};
  multiplier.show();
  for (RadioGroup* laid : {&group, &multiplier}) {
    const QRect inside = laid->rect();
    for (int item = 0; item < laid->ItemCount(); ++item) {
      QRadioButton* button = laid->Item(item);
      EXPECT_TRUE(inside.contains(button->geometry()))
          << laid->title().toStdString() << " item " << item;
      // The first item has no neighbour to its left to be measured against.
      if (item == 0) continue;
      const QRadioButton* before = laid->Item(item - 1);
      // The end of the caption is worked out from the style's measures and the font, since the
      // button's own rectangle may reach past its text. With a left edge of 10, a circle of 13, a
      // spacing of 5 and a caption of 8, it ends at 36, and the next item must start at 42 or
      // later.
      const int captionEnd = before->geometry().left() +
                             before->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) +
                             before->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing) +
                             before->fontMetrics().horizontalAdvance(before->text());
      EXPECT_GE(button->geometry().left() - captionEnd, 6)
          << laid->title().toStdString() << ": item " << item << " against the caption before";
      EXPECT_EQ(button->geometry().top(), before->geometry().top());
    }
  }
}

// The handler of a selection may go on for long, and the user may move the focus
// meanwhile: it stays where the user put it.
TEST_F(RadioGroupTest, AnArrowKeyLeavesTheFocusWhereTheHandlerLeftIt) {
  QWidget elsewhere(&window);
  elsewhere.setFocusPolicy(Qt::StrongFocus);
  elsewhere.show();
  // Replaces the fixture's handler, so it has to count the click itself. On entry the focus must
  // already be on item 2; the handler then moves it away. If the group set the focus after the
  // handler instead of before it, the last check would find item 2 again.
  group.OnClick = [&](QObject*) {
    ++clicks;
    EXPECT_EQ(QApplication::focusWidget(), group.Item(2)) << "the focus moves with the selection";
    elsewhere.setFocus(Qt::TabFocusReason);
  };
  group.Item(3)->setFocus();
  QTest::keyClick(group.Item(3), Qt::Key_Left);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(group.ItemIndex(), 2);
  EXPECT_EQ(QApplication::focusWidget(), &elsewhere);
}

TEST_F(RadioGroupTest, ArrowKeysStayWithinTheGroupAndStopAtItsEdges) {
  // Item 3 is the last, so Right must not wrap round to item 0, and Up and Down must not act as
  // Left or Right. The focus is checked after every key, which also shows that item 3 is still the
  // right receiver for the next one.
  group.Item(3)->setFocus();
  for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Up, Qt::Key_Down}) {
    QTest::keyClick(group.Item(3), key);
    EXPECT_EQ(QApplication::focusWidget(), group.Item(3)) << "key " << key;
    EXPECT_EQ(group.ItemIndex(), 3);
  }
  EXPECT_EQ(clicks, 0);
}

// The arrow keys act within a group or on a slider; on a button or a check box
// they move nothing, where Qt would move the focus to the next control.
TEST_F(Widgets, ArrowKeysOnAButtonOrACheckBoxLeaveTheFocusWhereItIs) {
  QWidget window;
  Button button(&window, {0, 0, 33, 33}, "Hold");
  CheckBox box(&window, {40, 0, 17, 17}, "CheckBox2", true);
  RadioGroup group(&window, {60, 0, 137, 41}, "Tube width", {"0", "1"}, 2);
  // A definite selection to start from, so that an arrow key reaching the group by mistake would
  // show as a changed index.
  group.SetItemIndex(0);
  int clicks = 0;
  button.OnClick = [&](QObject*) { ++clicks; };
  ShowActive(window);
  // The casts give both pointers one type, without which the braced list would not compile.
  for (QWidget* control : {static_cast<QWidget*>(&button), static_cast<QWidget*>(&box)}) {
    control->setFocus();
    for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Up}) {
      QTest::keyClick(control, key);
      EXPECT_EQ(QApplication::focusWidget(), control) << "key " << key;
    }
  }
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(box.Checked());
  EXPECT_EQ(group.ItemIndex(), 0);
}

// A click on the label of a check box ticks or clears the box; the label of any
// other control gives it the focus.
TEST_F(Widgets, AClickOnALabelWorksTheControlItNames) {
  // The box starts ticked, so the two left clicks on its label take it to cleared and back to
  // ticked, and the right click then leaves it ticked. The scroll bar gets the focus from its
  // label, but its position must stay at 50.
  QWidget window;
  CheckBox box(&window, {0, 20, 17, 17}, "CheckBox2", true);
  Label boxLabel(&window, {0, 0, 29, 16}, "Ax P");
  boxLabel.setBuddy(&box);
  ScrollBar bar(&window, {40, 20, 233, 33}, {0, 100, 1, 10}, 50);
  Label barLabel(&window, {40, 0, 16, 16}, "F");
  barLabel.setBuddy(&bar);
  ShowActive(window);
  QTest::mouseClick(&boxLabel, Qt::LeftButton);
  EXPECT_FALSE(box.Checked());
  EXPECT_EQ(QApplication::focusWidget(), &box);
  QTest::mouseClick(&boxLabel, Qt::LeftButton);
  EXPECT_TRUE(box.Checked());
  QTest::mouseClick(&boxLabel, Qt::RightButton);
  EXPECT_TRUE(box.Checked()) << "only the left button clicks";
  QTest::mouseClick(&barLabel, Qt::LeftButton);
  EXPECT_EQ(QApplication::focusWidget(), &bar);
  EXPECT_EQ(bar.Position(), 50);
}

TEST_F(Widgets, ScrollBarStopsAtBothEndsOfItsRange) {
  QWidget window;
  ScrollBar bar(&window, {0, 0, 233, 33}, {0, 100, 1, 10}, 50);
  ShowActive(window);
  struct KeyCase {
    int key;
    int position;
  };
  // The order matters, since each case starts where the last one ended. End goes from 50 to 100,
  // where Right and PageDown have no room left; Home then goes to 0, where Left and PageUp have
  // none.
  for (const KeyCase& press :
       {KeyCase{Qt::Key_End, 100}, KeyCase{Qt::Key_Right, 100}, KeyCase{Qt::Key_PageDown, 100},
        KeyCase{Qt::Key_Home, 0}, KeyCase{Qt::Key_Left, 0}, KeyCase{Qt::Key_PageUp, 0}}) {
    QTest::keyClick(&bar, static_cast<Qt::Key>(press.key));
    EXPECT_EQ(bar.Position(), press.position) << "after key " << press.key;
  }
}

class ImageTest : public Widgets {
 protected:
  // The image covers x 8 to 808 and y 8 to 408, so it lies wholly inside a window of 817 by 465
  // and no part of it is clipped. Positions in the tests count from the image's own corner.
  ImageTest() {
    image.OnClick = [this](QObject*) { ++clicks; };
    window.resize(817, 465);
    ShowActive(window);
  }

  QWidget window;
  Image image{&window, {8, 8, 801, 401}};
  int clicks = 0;
};

TEST_F(ImageTest, ClickNeedsTheLeftButtonPressedAndReleasedOverIt) {
  QTest::mouseClick(&image, Qt::LeftButton, {}, {100, 100});
  EXPECT_EQ(clicks, 1);
  QTest::mouseClick(&image, Qt::RightButton, {}, {100, 100});
  EXPECT_EQ(clicks, 1);
  // The press falls inside the image, but x 900 is past its width of 801, so the release falls
  // outside and the count stays at 1.
  QTest::mousePress(&image, Qt::LeftButton, {}, {100, 100});
  QTest::mouseRelease(&image, Qt::LeftButton, {}, {900, 100});
  EXPECT_EQ(clicks, 1) << "released outside the image";
}

TEST_F(ImageTest, ShowsOnlyTheFormBehindUntilItsCanvasIsUsed) {
  // No test step has asked for the canvas yet, so the pixel at the middle must have the window's
  // background colour. Calling PictureCanvas first would defeat the check.
  const QImage shown = image.grab().toImage();
  EXPECT_EQ(shown.pixelColor(400, 200), window.palette().window().color());
}

TEST_F(ImageTest, ShowsEveryPicturePixelInItsOwnColour) {
  // Colours are given with red in the lowest byte: 0x5000FF must come out as red FF, green 00,
  // blue 50. The second rectangle has exclusive right and bottom edges, so 100, 50 to 101, 51 is a
  // single pixel, and its neighbour at 101, 50 must keep the first fill.
  Canvas& canvas = image.PictureCanvas();
  canvas.SetPenColour(0x500050);
  canvas.SetBrushColour(0x5000FF);
  canvas.Rectangle(0, 0, 801, 401);
  canvas.SetPenColour(0x50FF00);
  canvas.SetBrushColour(0x50FF00);
  canvas.Rectangle(100, 50, 101, 51);

  const QImage shown = image.grab().toImage();
  // The pixel checks below hold only if the grab is exactly as large as the picture, one pixel for
  // one, so another size ends the test here.
  ASSERT_EQ(shown.size(), QSize(801, 401));
  EXPECT_EQ(shown.pixelColor(0, 0), QColor(0x50, 0x00, 0x50));
  EXPECT_EQ(shown.pixelColor(400, 200), QColor(0xFF, 0x00, 0x50));
  EXPECT_EQ(shown.pixelColor(100, 50), QColor(0x00, 0xFF, 0x50));
  EXPECT_EQ(shown.pixelColor(101, 50), QColor(0xFF, 0x00, 0x50));
}

TEST_F(Widgets, LabelGrowsToShowItsWholeCaption) {
  QWidget window;
  // The 4 by 4 size asked for is too small for the text. The label must grow to the right and
  // downwards, keeping its corner at 9, 9.
  Label label(&window, {9, 9, 4, 4}, "Ax P");
  EXPECT_EQ(label.pos(), QPoint(9, 9));
  EXPECT_GE(label.width(), label.fontMetrics().horizontalAdvance("Ax P"));
  EXPECT_GE(label.height(), label.fontMetrics().height());
}

TEST_F(Widgets, FailureEscapingAHandlerGoesToTheErrorReportAndNoFurther) {
  // The first failure derives from std::exception and is reported by its message. The second is a
  // plain int, which carries no text, so a fixed one stands for it. An exception that got past
  // RaiseEvent would fail the test.
  RaiseEvent([](QObject*) { throw std::runtime_error("Floating point overflow"); }, nullptr);
  RaiseEvent([](QObject*) { throw 7; }, nullptr);
  EXPECT_EQ(reports, (std::vector<std::string>{"Floating point overflow", "Unknown failure"}));
}

TEST_F(Widgets, StandardErrorReportIsAMessageBoxTitledWithTheApplicationTitle) {
  std::string title;
  std::string text;
  // Runs inside the message box's own event loop, where it reads the box and closes it. If the box
  // is not up yet, it queues itself again. It is a std::function because a lambda held in an auto
  // variable could not name itself.
  std::function<void()> closeTheBox = [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) {
      QTimer::singleShot(0, closeTheBox);
      return;
    }
    title = box->windowTitle().toStdString();
    text = box->text().toStdString();
    box->accept();
  };
  // Queued before the report is raised, because ShowException does not return until the box is
  // closed and nothing after it could close the box.
  QTimer::singleShot(0, closeTheBox);
  // A null report takes the fixture's collector away and brings back the standard message box.
  application.SetErrorReport(nullptr);
  application.ShowException("Out of memory");
  EXPECT_EQ(title, "Orvw");
  EXPECT_EQ(text, "Out of memory");
}

}  // namespace

// The focus frames the widget layer draws itself: the slider's, which the style
// leaves out, and the narrow check box's, round the box rather than cut off at
// the control's right edge.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include "offscreen_qt.h"
#include "toolkit/check_box.h"
#include "toolkit/scroll_bar.h"

namespace {

// The control as drawn, with the focus and without.
struct Drawings {
  QImage focused;
  QImage unfocused;
};

class FocusFrame : public testing::Test {
 protected:
  static void SetUpTestSuite() { StartOffscreenQt(); }

  FocusFrame() {
    window.resize(300, 100);
    window.show();
    window.activateWindow();
    EXPECT_TRUE(PumpUntil([this] { return window.isActiveWindow(); }));
  }

  Drawings Draw(QWidget* control) {
    other.setFocus();
    EXPECT_TRUE(PumpUntil([this] { return other.hasFocus(); }));
    const QImage unfocused = control->grab().toImage();
    control->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(PumpUntil([control] { return control->hasFocus(); }));
    return {control->grab().toImage(), unfocused};
  }

  QWidget window;
  CheckBox other{&window, {200, 10, 60, 20}, "other", false};
};

// Pixels in which the two drawings differ, and their bounds.
QRect Differences(const Drawings& drawings, int& count) {
  QRect bounds;
  count = 0;
  for (int y = 0; y < drawings.focused.height(); ++y)
    for (int x = 0; x < drawings.focused.width(); ++x)
      if (drawings.focused.pixel(x, y) != drawings.unfocused.pixel(x, y)) {
        ++count;
        bounds |= QRect(x, y, 1, 1);
      }
  return bounds;
}

TEST_F(FocusFrame, TheFocusedSliderWearsAFrameAlongItsEdges) {
  ScrollBar slider(&window, {10, 10, 233, 33}, {0, 100, 1, 10}, 50);
  slider.show();
  int changed = 0;
  const QRect bounds = Differences(Draw(&slider), changed);
  EXPECT_GE(changed, 2 * (233 + 33)) << "no frame round the focused slider";
  EXPECT_EQ(bounds, QRect(0, 0, 233, 33)) << "the frame runs along every edge";
}

TEST_F(FocusFrame, TheNarrowCheckBoxFramesItsBoxAndLeavesNoLineAtItsRightEdge) {
  CheckBox box(&window, {10, 10, 17, 17}, "CheckBox2", true);
  box.show();
  int changed = 0;
  const QRect bounds = Differences(Draw(&box), changed);
  EXPECT_GT(changed, 20) << "no frame round the focused box";
  EXPECT_LT(bounds.right(), 16) << "the focus frame reaches the control's right edge";
  EXPECT_GE(bounds.width(), 12) << "the frame goes round the whole box";
}

}  // namespace

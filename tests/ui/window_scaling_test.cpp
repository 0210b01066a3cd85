// The window on a screen of device pixel ratio 2: the picture keeps its 801 x 401
// pixels and is shown as crisp 2 x 2 blocks, and the controls keep their places.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QtGlobal>

#include "window_fixture.h"

namespace {

class DoubleDensityWindow : public WindowTest {
 protected:
  static void SetUpTestSuite() {
    qputenv("QT_SCALE_FACTOR", "2");
    StartOffscreenQt();
  }
  DoubleDensityWindow() { CreateWindow(); }
};

TEST_F(DoubleDensityWindow, ShowsEachPicturePixelAsACrispTwoByTwoBlock) {
  Canvas& canvas = form->picture->PictureCanvas();
  // A one-pixel chequer of two colours leaves nothing to blend unnoticed.
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      const Colour colour = (x + y) % 2 == 0 ? 0x5000FF : 0x50FF00;
      canvas.SetPenColour(colour);
      canvas.SetBrushColour(colour);
      canvas.Rectangle(100 + x, 60 + y, 101 + x, 61 + y);
    }
  }
  const QPixmap shown = form->picture->grab();
  EXPECT_EQ(shown.devicePixelRatio(), 2.0);
  const QImage pixels = shown.toImage();
  ASSERT_EQ(pixels.size(), QSize(1602, 802));
  EXPECT_EQ(form->picture->ShownPicture().Width(), 801);
  EXPECT_EQ(form->picture->ShownPicture().Height(), 401);

  int wrongPixels = 0;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool red = (x / 2 + y / 2) % 2 == 0;
      const QColor expected = red ? QColor(0xFF, 0x00, 0x50) : QColor(0x00, 0xFF, 0x50);
      if (pixels.pixelColor(200 + x, 120 + y) != expected) ++wrongPixels;
    }
  }
  EXPECT_EQ(wrongPixels, 0);
}

TEST_F(DoubleDensityWindow, ControlsKeepTheirPlacesInTheClientArea) {
  EXPECT_EQ(form->Client()->size(), QSize(817, 465));
  EXPECT_EQ(form->picture->geometry(), QRect(8, 8, 801, 401));
  EXPECT_EQ(form->runButton->geometry(), QRect(392, 424, 33, 33));
  EXPECT_EQ(form->multiplierGroup->geometry(), QRect(264, 416, 113, 41));
}

}  // namespace

#include "toolkit/image.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

namespace {

// The picture's 0x00BBGGRR values lie in memory as the bytes red, green, blue,
// unused: on a little-endian machine that is Qt's RGBX byte order, so the picture is
// shown as it is, without a conversion.
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the colour layout needs a little-endian machine");

QImage WrapPicture(const Picture& picture) {
  return QImage(reinterpret_cast<const uchar*>(picture.Data()), picture.Width(), picture.Height(),
                picture.Width() * static_cast<int>(sizeof(Colour)), QImage::Format_RGBX8888);
}

}  // namespace

Image::Image(QWidget* parent, Bounds bounds)
    : QWidget(parent), picture_(bounds.width, bounds.height) {
  setGeometry(bounds.left, bounds.top, bounds.width, bounds.height);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

Canvas& Image::PictureCanvas() {
  pictureInUse_ = true;
  return canvas_;
}

// One picture pixel per logical pixel: at a device pixel ratio of 2 each becomes a
// 2 x 2 block, copied by nearest neighbour and never smoothed.
void Image::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (!pictureInUse_) {
    painter.fillRect(rect(), palette().window());
    return;
  }
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(QRect(0, 0, picture_.Width(), picture_.Height()), WrapPicture(picture_));
}

void Image::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) leftPressed_ = true;
}

void Image::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !leftPressed_) return;
  leftPressed_ = false;
  if (rect().contains(event->position().toPoint())) RaiseEvent(OnClick, this);
}

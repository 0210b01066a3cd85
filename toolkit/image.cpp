#include "toolkit/image.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QString>

namespace {

// The picture keeps its pixels as 0xFFRRGGBB, Qt's RGB32 and the native layout of
// the X server's 24-bit visuals, so each frame is shown as it is, without a
// conversion.

QImage WrapPicture(const Picture& picture) {
  return QImage(reinterpret_cast<const uchar*>(picture.Data()), picture.Width(), picture.Height(),
                picture.Width() * static_cast<int>(sizeof(ScreenPixel)), QImage::Format_RGB32);
}

// Qt would present the drawing area as a bare pane, which screen readers pass
// over; it is a picture, and says so. The control declares no class of its own to
// Qt, so it is asked for under that of a plain widget.
QAccessibleInterface* ImageAccessible(const QString&, QObject* object) {
  auto* image = dynamic_cast<Image*>(object);
  return image != nullptr ? new QAccessibleWidget(image, QAccessible::Graphic) : nullptr;
}

}  // namespace

Image::Image(QWidget* parent, Bounds bounds)
    : QWidget(parent), picture_(bounds.width, bounds.height) {
  setGeometry(bounds.left, bounds.top, bounds.width, bounds.height);
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Qt keeps one copy of a factory, and forgets them all when its application
  // ends, so every image installs it again.
  QAccessible::installFactory(ImageAccessible);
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

#include "toolkit/image.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include "toolkit/accessible_roles.h"

namespace {

// The picture keeps its pixels as 0xFFRRGGBB, Qt's RGB32 and the native layout of
// the X server's 24-bit visuals, so each frame is shown as it is, without a
// conversion.

QImage WrapPicture(const Picture& picture) {
  return QImage(reinterpret_cast<const uchar*>(picture.Data()), picture.Width(), picture.Height(),
                picture.Width() * static_cast<int>(sizeof(ScreenPixel)), QImage::Format_RGB32);
}

}  // namespace

Image::Image(QWidget* parent, Bounds bounds)
    : QWidget(parent), picture_(bounds.width, bounds.height) {
  setGeometry(bounds.left, bounds.top, bounds.width, bounds.height);
  setAttribute(Qt::WA_OpaquePaintEvent);
  InstallAccessibleRoles();
  RenewAccessibleInterface(this);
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

QImage Image::PictureImage() const { return WrapPicture(picture_).copy(); }

// Opened from the keyboard, the menu shows its first item chosen, as a keyboard
// user expects and a screen reader then speaks, the menu and the item. An item
// that opens a submenu is passed over: chosen so, it would open its submenu.
void Image::ShowContextMenu() {
  if (menu_ == nullptr) return;
  menu_->popup(mapToGlobal(rect().center()));
  for (QAction* item : menu_->actions()) {
    if (item->isEnabled() && !item->isSeparator() && item->isVisible() && item->menu() == nullptr) {
      menu_->setActiveAction(item);
      return;
    }
  }
}

void Image::contextMenuEvent(QContextMenuEvent* event) {
  if (menu_ == nullptr) return;
  menu_->popup(event->globalPos());
  event->accept();
}

void Image::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) leftPressed_ = true;
}

void Image::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !leftPressed_) return;
  leftPressed_ = false;
  if (rect().contains(event->position().toPoint())) RaiseEvent(OnClick, this);
}

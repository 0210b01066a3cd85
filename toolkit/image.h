#pragma once
// The drawing area: a persistent picture of the control's own size, drawn into
// through its canvas and shown from it. The picture exists from the first use of
// the canvas; until then the control shows only the window behind it. It takes no
// focus, and screen readers see it as a picture with the name and description
// the program gives it.

#include <QImage>
#include <QWidget>
#include <functional>
#include <string>
#include <utility>

class QMenu;

#include "canvas/bounds.h"
#include "canvas/canvas.h"
#include "canvas/picture.h"
#include "toolkit/event.h"

class Image : public QWidget {
 public:
  Image(QWidget* parent, Bounds bounds);

  // The canvas over the picture. Drawing shows on the screen once Invalidate has
  // marked the control and the next event pump repaints it.
  Canvas& PictureCanvas();
  const Picture& ShownPicture() const { return picture_; }
  // A copy of the picture, pixel for pixel, as Qt keeps images.
  QImage PictureImage() const;
  void Invalidate() { update(); }

  // The menu that the right button and ShowContextMenu open; the image does not
  // own it.
  void SetContextMenu(QMenu* menu) { menu_ = menu; }
  // Opens it at the middle of the picture, for the keys that ask for it, with its
  // first item that can be chosen highlighted.
  void ShowContextMenu();
  // The description a screen reader gets when it asks, worded at that moment.
  void SetLiveDescription(std::function<std::string()> describe) {
    describe_ = std::move(describe);
  }
  std::string LiveDescription() const { return describe_ ? describe_() : std::string(); }

  // A click: the left button pressed and released again over the control.
  NotifyEvent OnClick;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  Picture picture_;
  Canvas canvas_{picture_};
  bool pictureInUse_ = false;
  bool leftPressed_ = false;
  QMenu* menu_ = nullptr;
  std::function<std::string()> describe_;
};

#include "toolkit/window.h"

#include <QCloseEvent>
#include <QFont>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QString>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

#include "toolkit/accessible_roles.h"
#include "toolkit/application.h"
#include "toolkit/spoken_notice.h"

namespace {

// The form that last became the program's active window.
Window* activeWindow = nullptr;

}  // namespace

// The notice and the status line stand beside the client area, not among the
// controls on it.
Window::Window()
    : scroller_(new QScrollArea(this)),
      client_(new QWidget),
      notice_(new SpokenNotice(this)),
      statusLine_(new QLabel(this)) {
  client_->setAutoFillBackground(true);
  scroller_->setFrameShape(QFrame::NoFrame);
  scroller_->setFocusPolicy(Qt::NoFocus);
  scroller_->setWidget(client_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(scroller_);
  statusLine_->setObjectName(QStringLiteral("StatusLine"));
  statusLine_->setAccessibleName(QStringLiteral("Status"));
  statusLine_->setWordWrap(true);
  statusLine_->setContentsMargins(8, 4, 8, 4);
  statusLine_->setFrameShape(QFrame::StyledPanel);
  statusLine_->hide();
  layout->addWidget(statusLine_);
  InstallAccessibleRoles();
}

Window::~Window() {
  if (activeWindow == this) activeWindow = nullptr;
}

void Window::SetCaption(const std::string& caption) {
  setWindowTitle(QString::fromStdString(caption));
}

std::string Window::Caption() const { return windowTitle().toStdString(); }

void Window::TellScreenReader(const std::string& sentence) { notice_->Tell(sentence); }

void Window::SetPlace(int left, int top) { move(left, top); }

void Window::ShowStatusLine(const std::string& text) {
  const bool wasShown = statusLine_->isVisible();
  statusLine_->setText(QString::fromStdString(text));
  statusLine_->setVisible(!text.empty());
  if (text.empty() || wasShown || isMaximized() || isFullScreen()) return;
  resize(width(), height() + statusLine_->sizeHint().height());
  KeepOnScreen();
}

// The window's frame counts: until the window system has put one round the
// window, its size is not known, and the window is fitted again once it is, as
// the frame moves the window.
void Window::KeepOnScreen() {
  const QScreen* shown = screen();
  if (shown == nullptr) return;
  const QRect area = shown->availableGeometry();
  const QMargins frame = windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
  fittedFrame_ = frame;
  const QSize framing(frame.left() + frame.right(), frame.top() + frame.bottom());
  const QSize outer = size() + framing;
  const QSize fitting = outer.boundedTo(area.size());
  if (fitting != outer) resize(fitting - framing);
  const QPoint place = pos();
  const QPoint onScreen(std::clamp(place.x(), area.left(), area.right() + 1 - fitting.width()),
                        std::clamp(place.y(), area.top(), area.bottom() + 1 - fitting.height()));
  if (onScreen != place) move(onScreen);
}

void Window::SetClientSize(int width, int height) {
  const QSize clientSize(width, height);
  client_->setFixedSize(clientSize);
  resize(clientSize);
}

void Window::SetFont(const std::string& family, int pixelHeight) {
  QFont font(QString::fromStdString(family));
  font.setPixelSize(pixelHeight);
  setFont(font);
}

// Activation is taken from the window's own signal, once Qt has finished making it
// active and has given the focus to its first control; a handler that runs for a
// long time from inside the activation event would hold that work back. The native
// window is made only as it is first shown, after its place is set: one made
// earlier would take the place for its client area, and a window manager would put
// the frame above and left of where the window asked.
void Window::showEvent(QShowEvent* event) {
  if (!watchingActivation_) {
    watchingActivation_ = true;
    connect(windowHandle(), &QWindow::activeChanged, this, [this] { WindowActiveChanged(); });
    KeepOnScreen();
  }
  QWidget::showEvent(event);
}

void Window::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  if (isVisible() && windowHandle() != nullptr && windowHandle()->frameMargins() != fittedFrame_)
    KeepOnScreen();
}

void Window::closeEvent(QCloseEvent* event) {
  Application& application = Application::Instance();
  if (application.ProgramWindow() != this) return;
  event->ignore();
  application.Terminate();
}

// Qt reports every activation of the window, also its return from a message box
// or from another program; only a change of the active window raises the events.
void Window::WindowActiveChanged() {
  if (!windowHandle()->isActive() || activeWindow == this) return;
  // By now the window system has framed the window.
  KeepOnScreen();
  Window* previous = activeWindow;
  activeWindow = this;
  if (previous != nullptr) RaiseEvent(previous->OnDeactivate, previous);
  RaiseEvent(OnActivate, this);
}

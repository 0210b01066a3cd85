#pragma once
// A top-level window of the program: caption, place, size, font, and the events of
// becoming and ceasing to be the program's active window. Its controls are placed on
// Client(), which keeps its size when the window is made smaller; the window then
// shows scroll bars. Screen readers see it as a window named by its caption.

#include <QMargins>
#include <QWidget>
#include <string>

#include "toolkit/event.h"

class QLabel;
class QScrollArea;
class SpokenNotice;

class Window : public QWidget {
 public:
  Window();
  ~Window() override;

  void SetCaption(const std::string& caption);
  std::string Caption() const;

  // Place of the outer top-left corner on the screen. Where the window would not
  // lie whole within the screen's available area there, it is moved onto it as
  // it is shown, and made smaller where it is larger than that area.
  void SetPlace(int left, int top);
  // The size of the client area, which it keeps when the window is made smaller.
  void SetClientSize(int width, int height);
  // The font of the window and, unless they set their own, of all its controls.
  void SetFont(const std::string& family, int pixelHeight);

  QWidget* Client() const { return client_; }

  // Tells a screen reader what the program just did, in a sentence, whichever
  // control has the focus; the last sentence stays the notice's name.
  void TellScreenReader(const std::string& sentence);
  SpokenNotice* Notice() const { return notice_; }

  // A line beneath the controls that tells of a state the window is in until it
  // ends; the window grows to show it. Empty text takes it away.
  void ShowStatusLine(const std::string& text);
  QLabel* StatusLine() const { return statusLine_; }

  // Raised when the window becomes the program's active window: the first time it is
  // activated, and again only when the focus comes back to it from another window of
  // the program. Message boxes and other programs do not count.
  NotifyEvent OnActivate;
  // Raised when the focus passes from this window to another window of the program.
  NotifyEvent OnDeactivate;

 protected:
  // Closing the program's window asks the program to end; the window itself stays until
  // the program does, so a run that is still pumping events goes on.
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  void WindowActiveChanged();
  void KeepOnScreen();

  QScrollArea* scroller_;
  QWidget* client_;
  SpokenNotice* notice_;
  QLabel* statusLine_;
  bool watchingActivation_ = false;
  // The frame the window was last kept on the screen with.
  QMargins fittedFrame_;
};

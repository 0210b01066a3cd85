#include "toolkit/live_tip.h"

#include <QEvent>
#include <QHelpEvent>
#include <QObject>
#include <QString>
#include <QTextDocument>
#include <QToolTip>
#include <QWidget>

namespace {

class LiveTipFilter final : public QObject {
 public:
  LiveTipFilter(QWidget* widget, LiveTip tip)
      : QObject(widget), widget_(widget), tip_(std::move(tip)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != widget_ || event->type() != QEvent::ToolTip) return false;
    const auto* help = static_cast<QHelpEvent*>(event);
    // As rich text, which Qt wraps at a readable width; plain text would run on
    // in one line, off the screen.
    QToolTip::showText(
        help->globalPos(),
        Qt::convertFromPlainText(QString::fromStdString(tip_(help->pos())), Qt::WhiteSpaceNormal),
        widget_);
    return true;
  }

 private:
  QWidget* widget_;
  LiveTip tip_;
};

}  // namespace

void SetLiveTip(QWidget* widget, LiveTip tip) {
  widget->installEventFilter(new LiveTipFilter(widget, std::move(tip)));
}

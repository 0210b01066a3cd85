/*
 * Catches a widget's tooltip requests in an event filter and words the text at that moment, from
 * the pointer's place in the widget.
 */
#include "toolkit/live_tip.h"

#include <QEvent>
#include <QHelpEvent>
#include <QObject>
#include <QString>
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
    QToolTip::showText(help->globalPos(), QString::fromStdString(tip_(help->pos())), widget_);
    // True ends the event here, so the widget's own tooltip handling does not run.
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

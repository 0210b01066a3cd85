#pragma once
// A tooltip worded when it is shown, so that it tells a control's value as it
// stands, and for the picture the cell under the pointer.

#include <QPoint>
#include <functional>
#include <string>

class QWidget;

// The text for the pointer at that place in the widget's own coordinates.
using LiveTip = std::function<std::string(QPoint place)>;

// Shows tip's text whenever the widget is asked for its tooltip. The filter that
// does it is a child of the widget and goes with it.
void SetLiveTip(QWidget* widget, LiveTip tip);

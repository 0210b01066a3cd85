#pragma once
// Moving the focus through a window with real Tab presses, as a keyboard user does.

#include <QApplication>
#include <QTest>
#include <QWidget>

// Presses Tab on the widget with the focus until target has it; false when the
// focus comes round to where it started, or nothing has it, without reaching it.
inline bool TabTo(const QWidget* target) {
  const QWidget* start = QApplication::focusWidget();
  while (QApplication::focusWidget() != target) {
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr) return false;
    QTest::keyClick(focus, Qt::Key_Tab);
    if (QApplication::focusWidget() == start) return false;
  }
  return true;
}

#pragma once
// A check box; OnChange is raised each time it is ticked or cleared.
// With the focus, the box itself wears a frame in the highlight colour. The arrow
// keys do nothing on it: they act within a group or on a slider.

#include <QCheckBox>
#include <string>

#include "canvas/bounds.h"
#include "toolkit/event.h"

class CheckBox : public QCheckBox {
 public:
  CheckBox(QWidget* parent, Bounds bounds, const std::string& caption, bool checked);

  bool Checked() const { return isChecked(); }

  NotifyEvent OnChange;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
};

#pragma once
// A check box; the program reads its state when it needs it and binds no event.
// With the focus, the box itself wears a frame in the highlight colour.

#include <QCheckBox>
#include <string>

#include "canvas/bounds.h"

class CheckBox : public QCheckBox {
 public:
  CheckBox(QWidget* parent, Bounds bounds, const std::string& caption, bool checked);

  bool Checked() const { return isChecked(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
};

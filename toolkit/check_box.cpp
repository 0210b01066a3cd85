#include "toolkit/check_box.h"

#include <QString>

// The caption is drawn right of the box, so a control as narrow as the box shows
// the box alone.
CheckBox::CheckBox(QWidget* parent, Bounds bounds, const std::string& caption, bool checked)
    : QCheckBox(QString::fromStdString(caption), parent) {
  setGeometry(bounds.left, bounds.top, bounds.width, bounds.height);
  setChecked(checked);
}

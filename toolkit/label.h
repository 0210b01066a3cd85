#pragma once
// A line of static text naming a neighbouring control. It takes no focus.

#include <QLabel>
#include <string>

#include "canvas/bounds.h"

class Label : public QLabel {
 public:
  Label(QWidget* parent, Bounds bounds, const std::string& caption);
};

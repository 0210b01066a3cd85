#include "toolkit/button.h"

#include <QString>

Button::Button(QWidget* parent, Bounds bounds, const std::string& caption)
    : QPushButton(QString::fromStdString(caption), parent) {
  setGeometry(bounds.left, bounds.top, bounds.width, bounds.height);
  connect(this, &QPushButton::clicked, this, [this] { RaiseEvent(OnClick, this); });
}

void Button::SetCaption(const std::string& caption) { setText(QString::fromStdString(caption)); }

std::string Button::Caption() const { return text().toStdString(); }

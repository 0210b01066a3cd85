#include "toolkit/label.h"

#include <QString>

// The size given is that of the text in the font the layout was made with; a
// wider font grows the label to the right and down, so the text is never cut.
Label::Label(QWidget* parent, Bounds bounds, const std::string& caption)
    : QLabel(QString::fromStdString(caption), parent) {
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  move(bounds.left, bounds.top);
  resize(QSize(bounds.width, bounds.height).expandedTo(sizeHint()));
}

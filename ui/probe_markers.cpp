/*
 * Draws the probes' frames on a layer over the picture. It keeps no list of its own: each paint
 * reads the placed probes from the logic, so after a change ProbesChanged has only to renew the
 * spoken description and the visibility and ask for a repaint.
 */
#include "ui/probe_markers.h"

#include <QPainter>

#include "window/main_window_logic.h"

namespace {

// Cells are 8 pixels; the frame lies one pixel outside the cell's square, with a
// black edge outside that, so it shows on red, green and black alike.
constexpr int CellPixels = 8;

// Red is in the lowest byte: 0x0000FF becomes QColor(255, 0, 0).
QColor ProbeQColor(Colour colour) {
  return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

// A frame `thickness` pixels wide just inside `outer`.
void FillFrame(QPainter& painter, const QRect& outer, int thickness, const QColor& colour) {
  const int w = outer.width();
  const int h = outer.height();
  painter.fillRect(QRect(outer.left(), outer.top(), w, thickness), colour);
  // QRect's bottom() is the last row inside, hence the 1: with rows 5 to 18 and thickness 2, the
  // bar fills 17 and 18.
  painter.fillRect(QRect(outer.left(), outer.bottom() + 1 - thickness, w, thickness), colour);
  painter.fillRect(QRect(outer.left(), outer.top(), thickness, h), colour);
  painter.fillRect(QRect(outer.right() + 1 - thickness, outer.top(), thickness, h), colour);
}

}  // namespace

ProbeMarkers::ProbeMarkers(QWidget* picture, const MainWindowLogic& logic)
    : QWidget(picture), logic_(logic) {
  setObjectName(QStringLiteral("ProbeMarkers"));
  setAccessibleName(QStringLiteral("Probe markers"));
  setGeometry(picture->rect());
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::NoFocus);
}

void ProbeMarkers::ProbesChanged() {
  std::string cells;
  for (const Probe& probe : logic_.CurrentProbes().Placed())
    cells += (cells.empty() ? "" : ", ") + ProbeCellName(probe.cell);
  setAccessibleDescription(QString::fromStdString("Probes on " + cells + "."));
  setVisible(!cells.empty());
  update();
}

void ProbeMarkers::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  for (const Probe& probe : logic_.CurrentProbes().Placed()) {
    const int x = probe.cell.column * CellPixels;
    const int y = probe.cell.row * CellPixels;
    // For column 2, x is 16: black falls on pixel 13, the colour on 14 and 15, and the cell's own
    // pixels 16 to 23 stay uncovered.
    FillFrame(painter, QRect(x - 3, y - 3, CellPixels + 6, CellPixels + 6), 1, Qt::black);
    FillFrame(painter, QRect(x - 2, y - 2, CellPixels + 4, CellPixels + 4), 2,
              ProbeQColor(ProbeColours[probe.slot]));
  }
}

/*
 * Shows the probes' graph, its scale and a line of readings for each probe in a tool window.
 * Drawing is put off: Changed only marks the graph stale and asks for a repaint, and the paint
 * then calls Redraw, which draws the graph and renews the labels from the logic. Several changes
 * between two paints thus cost one drawing. The controls that alter the chart tell the logic first
 * and then call Changed.
 */
#include "ui/probe_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "canvas/probe_graph.h"
#include "toolkit/event.h"
#include "window/main_window_logic.h"
#include "window/probe_readouts.h"

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

// The graph keeps its pixels as 0xFFRRGGBB, Qt's RGB32, and is shown as it is.
QImage WrapPicture(const Picture& picture) {
  // The image borrows the picture's pixels without copying them, so the picture must outlive it.
  // The row length is passed in bytes.
  return QImage(reinterpret_cast<const uchar*>(picture.Data()), picture.Width(), picture.Height(),
                picture.Width() * static_cast<int>(sizeof(ScreenPixel)), QImage::Format_RGB32);
}

QString Swatch(Colour colour) {
  // Red is the lowest byte and each part is padded to two digits, so 0x0000FF gives #ff0000 and
  // not #ff00.
  return QStringLiteral("<span style=\"color:#%1%2%3\">&#9632;</span>")
      .arg(colour & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((colour >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((colour >> 16) & 0xFF, 2, 16, QLatin1Char('0'));
}

}  // namespace

// Shows the graph's picture, one pixel per logical pixel, and asks for it to be
// drawn anew when it is repainted after a change.
class ProbeWindow::GraphView : public QWidget {
 public:
  explicit GraphView(ProbeWindow& owner) : QWidget(&owner), owner_(owner) {
    setFixedSize(ProbeGraphWidth, ProbeGraphHeight);
    // The picture covers the whole widget, so Qt need not clear the background before each paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(QStringLiteral("Probe graph"));
    setAccessibleDescription(
        QStringLiteral("The pressure at each probe over the shown passes, newest at the right."));
  }
  // Starts true so that the first paint draws the graph.
  bool stale = true;

 protected:
  void paintEvent(QPaintEvent*) override {
    // The graph must be redrawn before it is painted below; a repaint for another reason, such as
    // the window being uncovered, reuses the last drawing.
    if (stale) owner_.Redraw();
    QPainter painter(this);
    // On a scaled screen the image is enlarged, and without smoothing its pixels keep hard edges.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(0, 0, ProbeGraphWidth, ProbeGraphHeight),
                      WrapPicture(owner_.GraphPicture()));
  }

 private:
  ProbeWindow& owner_;
};

ProbeWindow::ProbeWindow(QWidget* mainWindow, MainWindowLogic& logic,
                         std::function<void()> saveProbeData)
    : QWidget(mainWindow, Qt::Tool), logic_(logic), graph_(ProbeGraphWidth, ProbeGraphHeight) {
  setObjectName(QStringLiteral("ProbeWindow"));
  setWindowTitle(QStringLiteral("Probes"));

  view_ = new GraphView(*this);
  topScale_ = new QLabel(this);
  bottomScale_ = new QLabel(this);
  auto* zero = new QLabel(QStringLiteral("0"), this);
  auto* pressure = new QLabel(QStringLiteral("pressure"), this);
  oldestPass_ = new QLabel(this);
  auto* passes = new QLabel(QStringLiteral("passes"), this);
  auto* now = new QLabel(QStringLiteral("now"), this);
  for (QLabel* label : {topScale_, bottomScale_, zero, pressure})
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  auto* graphGrid = new QGridLayout;
  graphGrid->addWidget(pressure, 0, 0);
  // The three scale labels share one grid cell and differ only in alignment, which puts them at
  // the top, middle and bottom of the graph's row.
  graphGrid->addWidget(topScale_, 1, 0, Qt::AlignTop | Qt::AlignRight);
  graphGrid->addWidget(zero, 1, 0, Qt::AlignVCenter | Qt::AlignRight);
  graphGrid->addWidget(bottomScale_, 1, 0, Qt::AlignBottom | Qt::AlignRight);
  graphGrid->addWidget(view_, 1, 1);
  auto* timeAxisRow = new QWidget(this);
  // As wide as the graph, so that the oldest pass and "now" stand under its left and right edges.
  timeAxisRow->setFixedWidth(ProbeGraphWidth);
  auto* timeAxis = new QHBoxLayout(timeAxisRow);
  timeAxis->setContentsMargins(0, 0, 0, 0);
  timeAxis->addWidget(oldestPass_);
  timeAxis->addStretch();
  timeAxis->addWidget(passes);
  timeAxis->addStretch();
  timeAxis->addWidget(now);
  graphGrid->addWidget(timeAxisRow, 2, 1);
  // Room to spare goes to the right of the graph, which keeps its labels beside it.
  graphGrid->setColumnStretch(2, 1);

  shownPasses_ = new QComboBox(this);
  shownPasses_->setAccessibleName(QStringLiteral("Passes shown"));
  for (const int choice : ShownPassChoices)
    shownPasses_->addItem(Text(ShownPassesCaption(choice)), choice);
  // The choice is found by the pass count stored with each item, not by its caption.
  shownPasses_->setCurrentIndex(shownPasses_->findData(logic_.CurrentProbeChart().ShownPasses()));
  fit_ = new QPushButton(QStringLiteral("Fit"), this);
  fit_->setAccessibleDescription(QStringLiteral("Fits the scale to the largest value shown."));
  showHex_ = new QCheckBox(QStringLiteral("Hex digits"), this);
  auto* save = new QPushButton(QStringLiteral("Save probe data…"), this);
  auto* choices = new QHBoxLayout;
  choices->addWidget(new QLabel(QStringLiteral("Shown:"), this));
  choices->addWidget(shownPasses_);
  choices->addWidget(fit_);
  choices->addWidget(showHex_);
  choices->addStretch();
  choices->addWidget(save);

  readouts_ = new QVBoxLayout;
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(graphGrid);
  layout->addLayout(choices);
  layout->addLayout(readouts_);
  // The window follows its layout's size, growing and shrinking as readout lines come and go, and
  // cannot be resized by hand.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Every control acts through the toolkit's one boundary for handlers.
  connect(shownPasses_, &QComboBox::activated, this, [this](int index) {
    RaiseEvent(
        [this, index](QObject*) {
          logic_.ShowProbePasses(shownPasses_->itemData(index).toInt());
          Changed();
        },
        shownPasses_);
  });
  connect(fit_, &QPushButton::clicked, this, [this] {
    RaiseEvent(
        [this](QObject*) {
          logic_.FitProbeScale();
          Changed();
        },
        fit_);
  });
  // The hex digits concern the display alone, so the logic is not told; Redraw reads the box
  // itself.
  connect(showHex_, &QCheckBox::toggled, this, [this] { Changed(); });
  connect(save, &QPushButton::clicked, this, [save, act = std::move(saveProbeData)] {
    RaiseEvent([&act](QObject*) { act(); }, save);
  });
}

void ProbeWindow::Changed() {
  view_->stale = true;
  // update() only schedules a paint, and a hidden window gets none, so its drawing waits until it
  // is shown.
  view_->update();
}

std::vector<QLabel*> ProbeWindow::ReadoutLabels() const { return readoutLabels_; }

void ProbeWindow::Redraw() {
  // Cleared before the work, so that a change marked while drawing is kept for the next paint.
  view_->stale = false;
  logic_.DrawProbeGraph(canvas_);
  const ProbeChart& chart = logic_.CurrentProbeChart();
  const QString scale = Text(DescribeScale(chart.Scale()));
  topScale_->setText(QStringLiteral("+") + scale);
  bottomScale_->setText(QStringLiteral("−") + scale);
  // The newest pass counts as 0, so with 200 passes shown the oldest is labelled −199.
  oldestPass_->setText(QStringLiteral("−") + QString::number(chart.ShownPasses() - 1));

  const std::vector<ProbeReadout> readouts = logic_.ProbeReadouts();
  // Labels are matched to readouts by position and not tied to a probe. When three probes become
  // two, the last label goes and the loop below rewrites the other two.
  while (readoutLabels_.size() < readouts.size()) {
    auto* label = new QLabel(this);
    label->setTextFormat(Qt::RichText);
    readouts_->addWidget(label);
    readoutLabels_.push_back(label);
  }
  while (readoutLabels_.size() > readouts.size()) {
    // Deleting a label also takes it out of the layout.
    delete readoutLabels_.back();
    readoutLabels_.pop_back();
  }
  for (std::size_t k = 0; k < readouts.size(); ++k) {
    const ProbeReadoutText text = DescribeReadout(readouts[k]);
    QString words = Text(text.cell) + QStringLiteral(": ") + Text(text.value);
    if (showHex_->isChecked()) words += QStringLiteral(" (") + Text(text.hex) + QStringLiteral(")");
    const QString measures = Text(text.peak) + QStringLiteral("; ") + Text(text.meanSquare) +
                             QStringLiteral("; ") + Text(text.period);
    // The colour goes by the probe's slot, as the markers' does, and not by its place in the list.
    // The words are escaped because the label reads its text as HTML.
    const QString shown = Swatch(ProbeColours[readouts[k].slot]) + QStringLiteral(" ") +
                          words.toHtmlEscaped() + QStringLiteral("<br>&nbsp;&nbsp;&nbsp;&nbsp;") +
                          measures.toHtmlEscaped();
    words += QStringLiteral("; ") + measures;
    if (readoutLabels_[k]->text() != shown) readoutLabels_[k]->setText(shown);
    // A screen reader gets the plain words, without the markup and the coloured square.
    readoutLabels_[k]->setAccessibleName(words);
  }
}

/*
 * Carries the person's probe choices to the logic and shows what comes of them. A right click on
 * the picture passes through the event filter, which notes the cell; the menu's opening then uses
 * that cell to enable its items, and the chosen item acts on it. Adding and removing end in
 * ProbesChanged, which refreshes the markers and the probes' window, while a refusal comes back as
 * text and changes nothing on screen until a caller shows it in a message box.
 */
#include "ui/probe_actions.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QMenu>
#include <QMessageBox>
#include <QSaveFile>
#include <QSpinBox>

#include "toolkit/image.h"
#include "ui/picture_menu.h"
#include "ui/probe_markers.h"
#include "ui/probe_window.h"
#include "window/main_window_logic.h"
#include "window/probe_series.h"
#include "window/window_description.h"

namespace {

// Must equal the cell size in ui/probe_markers.cpp, or a marker would be drawn away from the cell
// that was clicked.
constexpr int CellPixels = 8;

}  // namespace

ProbeActions::ProbeActions(QWidget* window, MainWindowLogic& logic, Image& picture)
    : QObject(window),
      mainWindow_(window),
      logic_(logic),
      picture_(picture),
      window_(new ProbeWindow(window, logic, [this] { AskAndSaveProbeData(); })) {
  // A filter sees the event before the picture does, so the cell is known by the time the menu
  // opens.
  picture_.installEventFilter(this);
}

// The picture's own handler opens the menu; the cell is noted on the way.
bool ProbeActions::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &picture_ && event->type() == QEvent::ContextMenu) {
    const QPoint at = static_cast<QContextMenuEvent*>(event)->pos();
    // Whole division turns pixels into a cell: a click at (100, 37) is column 12, row 4.
    here_ = ProbeCell{at.x() / CellPixels, at.y() / CellPixels};
    // The pixel is tested, not the cell, because division rounds towards zero: x = -3 would pass
    // for column 0.
    if (!picture_.rect().contains(at)) here_.reset();
    openedOnPicture_ = true;
  }
  // False lets the event go on to the picture, whose handler opens the menu.
  return false;
}

void ProbeActions::WatchMenu(PictureMenu& menu) {
  // A menu opened by a key is over no cell.
  connect(menu.Menu(), &QMenu::aboutToShow, this, [this, &menu] {
    // Without this, a menu opened by key would act on the cell of an earlier click.
    if (!openedOnPicture_) here_.reset();
    openedOnPicture_ = false;
    // With no cell noted, onProbe is false as well, so both the add and the remove item are
    // disabled.
    const bool onProbe = here_ && logic_.CurrentProbes().At(*here_) != nullptr;
    menu.Item("AddProbeHere")->setEnabled(here_ && !onProbe);
    menu.Item("RemoveProbe")->setEnabled(onProbe);
    menu.Item("RemoveAllProbes")->setEnabled(!logic_.CurrentProbes().Placed().empty());
  });
  // The keys of the items work whenever the menu is closed; the items then refuse
  // with a reason where they cannot act.
  connect(menu.Menu(), &QMenu::aboutToHide, this, [&menu] {
    // Qt ignores the shortcut of a disabled action, so the items cannot stay disabled once the
    // menu has gone.
    for (const char* item : {"AddProbeHere", "RemoveProbe", "RemoveAllProbes"})
      menu.Item(item)->setEnabled(true);
  });
}

// here_ outlives the menu: it holds the cell of the last opening until the menu opens again.
void ProbeActions::AddProbeHere() {
  if (!here_) return Refused("Open the menu on the picture to place a probe there.");
  if (const auto reason = AddProbe(*here_)) Refused(*reason);
}

void ProbeActions::RemoveProbeHere() {
  if (!here_) return Refused("Open the menu on a probe to remove it.");
  if (const auto reason = RemoveProbe(*here_)) Refused(*reason);
}

void ProbeActions::RemoveAllProbes() {
  logic_.RemoveAllProbes();
  ProbesChanged();
}

std::optional<std::string> ProbeActions::AddProbe(ProbeCell cell) {
  if (auto reason = logic_.AddProbe(cell)) return reason;
  // The count is taken after the placing, so the window also opens when a probe is placed after
  // all were removed.
  if (logic_.CurrentProbes().Placed().size() == 1) ShowWindow();
  ProbesChanged();
  return std::nullopt;
}

std::optional<std::string> ProbeActions::RemoveProbe(ProbeCell cell) {
  if (auto reason = logic_.RemoveProbe(cell)) return reason;
  ProbesChanged();
  return std::nullopt;
}

void ProbeActions::AskAndAddProbe() {
  QDialog dialog(mainWindow_);
  dialog.setWindowTitle(QStringLiteral("Add probe at cell"));
  auto* column = new QSpinBox(&dialog);
  auto* row = new QSpinBox(&dialog);
  // The ranges are set before the values, since a spin box clamps a value to its current range, 0
  // to 99 by default.
  column->setRange(0, GridColumns - 1);
  row->setRange(0, GridRows - 1);
  // The dialog starts at the sound source's cell.
  column->setValue(logic_.CurrentSimulation().state.SourceColumn);
  row->setValue(logic_.CurrentSimulation().state.SourceRow);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  auto* form = new QFormLayout(&dialog);
  form->addRow(QStringLiteral("Column i (0 to %1):").arg(GridColumns - 1), column);
  form->addRow(QStringLiteral("Row j (0 to %1):").arg(GridRows - 1), row);
  form->addRow(buttons);
  connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  if (dialog.exec() != QDialog::Accepted) return;
  if (const auto reason = AddProbe({column->value(), row->value()})) Refused(*reason);
}

// QSaveFile writes beside the target and renames the whole file into its place, so
// a failed save leaves whatever was there.
std::optional<std::string> ProbeActions::SaveProbeData(const std::string& path) const {
  const std::string csv = ProbeSeriesCsv(logic_.CurrentProbes());
  QSaveFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::WriteOnly)) return file.errorString().toStdString();
  // A short write counts as a failure too, and cancelling keeps the partial file from replacing
  // the target.
  if (file.write(csv.data(), static_cast<qint64>(csv.size())) != static_cast<qint64>(csv.size())) {
    file.cancelWriting();
    return file.errorString().toStdString();
  }
  // The target is replaced only here, so an error in the final flush or rename must be reported as
  // well.
  if (!file.commit()) return file.errorString().toStdString();
  return std::nullopt;
}

void ProbeActions::AskAndSaveProbeData() {
  QString path = QFileDialog::getSaveFileName(mainWindow_, QStringLiteral("Save probe data"),
                                              QStringLiteral("probes.csv"),
                                              QStringLiteral("CSV files (*.csv)"));
  // The path is empty when the person cancels the dialog.
  if (path.isEmpty()) return;
  if (const auto failure = SaveProbeData(path.toStdString()))
    Refused("The probe data could not be saved as " + path.toStdString() + ": " + *failure);
}

void ProbeActions::ShowWindow() {
  window_->show();
  window_->raise();
  window_->Changed();
}

void ProbeActions::FieldChanged() { window_->Changed(); }

void ProbeActions::ProbesChanged() {
  // The markers are made with the first probe: until then there is nothing to show.
  if (markers_ == nullptr) {
    // As a child of the picture the markers are destroyed with it, and a child added to a visible
    // parent stays hidden until shown.
    markers_ = new ProbeMarkers(&picture_, logic_);
    markers_->show();
  }
  markers_->ProbesChanged();
  window_->Changed();
}

void ProbeActions::Refused(const std::string& reason) {
  QMessageBox::warning(mainWindow_, QString::fromStdString(std::string(ApplicationTitle)),
                       QString::fromStdString(reason));
}

#pragma once
// The probes' tool window: the graph of the shown passes, drawn by the window's
// logic on a canvas of its own, with its axes' labels, the choice of how many
// passes it shows, Fit, and beside it each probe's readout as text a screen reader
// reads. It belongs to the main window, which keeps its own size and place.

#include <QWidget>
#include <functional>
#include <vector>

#include "canvas/canvas.h"
#include "canvas/picture.h"

class MainWindowLogic;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

class ProbeWindow : public QWidget {
 public:
  // saveProbeData is what its "Save probe data…" button does.
  ProbeWindow(QWidget* mainWindow, MainWindowLogic& logic, std::function<void()> saveProbeData);

  // The probes or their record changed: the graph and the readouts are brought up
  // to date at the next repaint, however many passes came before it.
  void Changed();
  // The graph as last drawn, and the readouts' words, for the tests.
  const Picture& GraphPicture() const { return graph_; }
  std::vector<QLabel*> ReadoutLabels() const;
  QComboBox* ShownPassesChoice() const { return shownPasses_; }
  QPushButton* FitButton() const { return fit_; }
  QCheckBox* HexChoice() const { return showHex_; }

  // Draws the graph and words the labels now.
  void Redraw();

 private:
  class GraphView;

  MainWindowLogic& logic_;
  Picture graph_;
  Canvas canvas_{graph_};
  GraphView* view_ = nullptr;
  QLabel* topScale_ = nullptr;
  QLabel* bottomScale_ = nullptr;
  QLabel* oldestPass_ = nullptr;
  QComboBox* shownPasses_ = nullptr;
  QPushButton* fit_ = nullptr;
  QCheckBox* showHex_ = nullptr;
  QVBoxLayout* readouts_ = nullptr;
  std::vector<QLabel*> readoutLabels_;
};

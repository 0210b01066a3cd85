#pragma once
// The probes' markers over the picture: a small square frame in each probe's
// colour around its cell, drawn on a transparent layer above the picture, so the
// picture's own pixels (saved, copied, compared) never show them. Clicks go through
// to the picture. A screen reader finds it while there are probes, described by
// their cells.

#include <QWidget>

class MainWindowLogic;

class ProbeMarkers : public QWidget {
 public:
  // Covers the whole of `picture`, whose child it becomes.
  ProbeMarkers(QWidget* picture, const MainWindowLogic& logic);

  // Shows the probes as they are now, and hides itself while there are none.
  void ProbesChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const MainWindowLogic& logic_;
};

#pragma once
// The probes on the desktop: the picture menu's probe items, the dialog that asks
// for a cell, the markers over the picture, the probes' tool window, and saving the
// record as CSV. What a probe is and records is the window's logic; this only
// hands the person's choices to it and shows its answers.

#include <QObject>
#include <optional>
#include <string>

#include "window/probes.h"

class Image;
class MainWindowLogic;
class PictureMenu;
class ProbeMarkers;
class ProbeWindow;
class QWidget;

class ProbeActions : public QObject {
 public:
  ProbeActions(QWidget* window, MainWindowLogic& logic, Image& picture);

  // Offers the menu's probe items only where they can act: "Add probe here" and
  // "Remove probe" for the cell under the pointer when the menu opened on the
  // picture.
  void WatchMenu(PictureMenu& menu);

  // The menu's work. A refusal is shown to the person in a message box.
  void AddProbeHere();
  void RemoveProbeHere();
  void RemoveAllProbes();
  void AskAndAddProbe();
  void AskAndSaveProbeData();
  // Opens the probes' window, or brings it to the front.
  void ShowWindow();

  // The same without a dialog: the reason a placing or a write was refused, or
  // nothing. Placing the first probe opens the probes' window.
  std::optional<std::string> AddProbe(ProbeCell cell);
  std::optional<std::string> RemoveProbe(ProbeCell cell);
  // The CSV, written whole beside the path and renamed into place.
  std::optional<std::string> SaveProbeData(const std::string& path) const;

  // After a pass, the start-of-run reset or a clear.
  void FieldChanged();

  ProbeWindow& Window() const { return *window_; }
  // The cell the menu was opened over, if it was opened on the picture.
  std::optional<ProbeCell> CellHere() const { return here_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ProbesChanged();
  void Refused(const std::string& reason);

  QWidget* mainWindow_;
  MainWindowLogic& logic_;
  Image& picture_;
  ProbeMarkers* markers_ = nullptr;
  ProbeWindow* window_;
  std::optional<ProbeCell> here_;
  bool openedOnPicture_ = false;
};

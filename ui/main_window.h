#pragma once
// The program's main window on the desktop: the picture, the frequency slider and
// its multiplier, the tube width, the source kind, the run and clear buttons and
// the profile check box, built from the window's description. What they do is the
// window's logic; this window only hands the person's events to it and shows
// what it tells.

#include <QObject>
#include <optional>
#include <string>

#include "core/grids.h"
#include "toolkit/button.h"
#include "toolkit/check_box.h"
#include "toolkit/image.h"
#include "toolkit/label.h"
#include "toolkit/radio_group.h"
#include "toolkit/scroll_bar.h"
#include "toolkit/window.h"
#include "ui/picture_menu.h"
#include "ui/probe_actions.h"
#include "window/main_window_logic.h"
#include "window/window_description.h"
#include "window/window_host.h"

class Application;

class MainWindow final : public Window, private WindowHost {
 public:
  // allocate hands out the grid blocks at the first activation (the tests make it
  // fail).
  explicit MainWindow(Application& application, GridAllocator allocate = AllocateFieldGrid);

  Image* picture = nullptr;
  ScrollBar* frequencySlider = nullptr;
  Label* frequencyLabel = nullptr;
  CheckBox* profileCheckBox = nullptr;
  Label* profileLabel = nullptr;
  RadioGroup* tubeWidthGroup = nullptr;
  RadioGroup* sourceGroup = nullptr;
  Button* runButton = nullptr;
  Button* clearButton = nullptr;
  RadioGroup* multiplierGroup = nullptr;

  // The picture menu's work. SavePicture writes the picture's own pixels as a PNG
  // file, whole or not at all, and returns what went wrong, or nothing.
  void StepOnePass();
  void SetSpeed(int passesPerSecond);
  std::optional<std::string> SavePicture(const std::string& path) const;
  void CopyPicture() const;
  // Sessions: the session so far written whole or not at all, returning what went
  // wrong; a session file opened and replayed over the window, returning what the
  // window then says (the verdict, or why the file was refused, the run untouched).
  // A session opened at the start is opened in the first pump of the first run.
  std::optional<std::string> SaveSession(const std::string& path) const;
  std::string OpenSession(const std::string& path);
  void OpenSessionAtStart(const std::string& path) { sessionAtStart_ = path; }
  void CopyPicture();
  // Tells a screen reader what the picture shows: the state of the run, the pass
  // and the largest pressure.
  void DescribeField();
  PictureMenu& ImageMenu() const { return *pictureMenu_; }
  ProbeActions& Probes() const { return *probeActions_; }

  MainWindowLogic& Logic() { return logic_; }
  const MainWindowLogic& Logic() const { return logic_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateControls();
  QWidget* Create(const ControlDescription& control);
  static void Describe(QWidget* made, const ControlDescription& control);
  void Adopt(const std::string& name, QWidget* made);
  void BindEvents();
  void GiveTips();
  void CreatePictureMenu();
  void AskAndSavePicture();
  void AskAndSaveSession();
  void AskAndOpenSession();
  void ShowAbout();
  std::string FieldWords() const;

  // WindowHost: what the logic asks of the window.
  void PumpEvents() override;
  void PumpEventsUntil(PassPacer::Clock::time_point due) override;
  void ShowRunButton(const RunButtonView& view) override;
  void Speak(const WindowNotice& notice) override;
  Canvas& PictureCanvas() override;
  void PictureChanged() override;
  void ControlsChanged() override;

  Application& application_;
  GridAllocator allocate_;
  MainWindowLogic logic_;
  PictureMenu* pictureMenu_ = nullptr;
  std::optional<std::string> sessionAtStart_;
  ProbeActions* probeActions_ = nullptr;
  // Where the save dialog opens; empty until the first save.
  std::string saveFolder_;
};

#pragma once
// The program's main window: the drawing area, the frequency slider and its
// multiplier, the tube width, the source kind, the run/hold and clear buttons and
// the profile check box, with the handlers bound to them. The window owns the
// simulation and its run control for as long as it exists; the simulation reads
// the controls through it, live, keeping no copies.

#include <QObject>
#include <optional>
#include <string>

#include "core/controls.h"
#include "core/grids.h"
#include "core/simulation.h"
#include "run/run_control.h"
#include "toolkit/button.h"
#include "toolkit/check_box.h"
#include "toolkit/form.h"
#include "toolkit/image.h"
#include "toolkit/label.h"
#include "toolkit/radio_group.h"
#include "toolkit/scroll_bar.h"
#include "ui/control_tips.h"
#include "ui/form1_description.h"
#include "ui/picture_menu.h"

class Application;

class TForm1 final : public Form, private RunHost, private Controls {
 public:
  // allocate hands out the grid blocks at the first activation (the tests make it
  // fail).
  explicit TForm1(Application& application, GridAllocator allocate = AllocateFieldGrid);

  Image* Image1 = nullptr;
  ScrollBar* ScrollBar1 = nullptr;
  Label* Label1 = nullptr;
  CheckBox* CheckBox2 = nullptr;
  Label* Label3 = nullptr;
  RadioGroup* RadioGroup1 = nullptr;
  RadioGroup* RadioGroup2 = nullptr;
  Button* Button4 = nullptr;
  Button* Button5 = nullptr;
  RadioGroup* RadioGroup3 = nullptr;

  void FormActivate(QObject* Sender);
  void FormDeactivate(QObject* Sender);
  void Image1Click(QObject* Sender);
  void RadioGroup1Click(QObject* Sender);
  void Button5Click(QObject* Sender);
  void RadioGroup3Click(QObject* Sender);

  // The picture menu's work. SavePicture writes the picture's own pixels as a PNG
  // file, whole or not at all, and returns what went wrong, or nothing.
  void StepOnePass();
  void SetSpeed(int passesPerSecond);
  std::optional<std::string> SavePicture(const std::string& path) const;
  void CopyPicture() const;
  PictureMenu& ImageMenu() const { return *pictureMenu_; }

  Simulation& ProgramSimulation() { return simulation_; }
  const RunControl& ProgramRunControl() const { return runControl_; }

 private:
  void CreateControls();
  static void Describe(QWidget* made, const ControlDescription& control);
  void Adopt(const std::string& name, QWidget* made);
  void BindEvents();
  void GiveTips();
  WindowValues Values() const;
  void CreatePictureMenu();
  void AskAndSavePicture();
  void ShowAbout();

  // RunHost: the run loop's view of the window.
  void PumpEvents() override;
  void PumpEventsUntil(PassPacer::Clock::time_point due) override;
  void ShowHolding(bool holding) override;
  Canvas& ImageCanvas() override;
  void ImageChanged() override;

  // Controls: what the simulation reads of the window.
  int SliderPosition() const override;
  int SourceKind() const override;
  int TubeWidthSelection() const override;
  bool ProfileChecked() const override;

  Application& application_;
  GridAllocator allocate_;
  Simulation simulation_;
  RunControl runControl_;
  PictureMenu* pictureMenu_ = nullptr;
};

#include "ui/form1.h"

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QRadioButton>
#include <QSaveFile>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "core/walls.h"
#include "display/field_map.h"
#include "toolkit/application.h"
#include "toolkit/live_tip.h"
#include "ui/control_tips.h"
#include "ui/failure_explanation.h"
#include "ui/form1_description.h"
#include "ui/program_facts.h"

TForm1::TForm1(Application& application, GridAllocator allocate)
    : application_(application),
      allocate_(std::move(allocate)),
      simulation_(static_cast<const Controls&>(*this)),
      runControl_(simulation_, *this) {
  const WindowDescription& window = Form1Description();
  SetCaption(window.caption);
  SetPlace(window.left, window.top);
  SetOuterSize(window.outerWidth, window.outerHeight);
  SetFont(window.fontFamily, window.fontHeight);
  application_.SetFailureExplanation(FailureExplanation);
  CreateControls();
  GiveTips();
  BindEvents();
  CreatePictureMenu();
}

// In the order the description gives, which among the focusable controls is also
// the tab order: the slider first, so it has the focus when the window opens. The
// start selections raise no handler, which is why the run state starts with the
// wall rows and the multiplier that match them.
void TForm1::CreateControls() {
  QWidget* client = Client();
  for (const ControlDescription& control : Form1Description().controls) {
    QWidget* made = nullptr;
    switch (control.kind) {
      case ControlKind::Image: made = new Image(client, control.bounds); break;
      case ControlKind::Label: made = new Label(client, control.bounds, control.caption); break;
      case ControlKind::ScrollBar:
        made = new ScrollBar(client, control.bounds, control.startValue, control.smallChange,
                             control.largeChange);
        break;
      case ControlKind::CheckBox:
        made = new CheckBox(client, control.bounds, control.caption, control.startValue != 0);
        break;
      case ControlKind::RadioGroup: {
        auto* group =
            new RadioGroup(client, control.bounds, control.caption, control.items, control.columns);
        group->SetItemIndex(control.startValue);
        made = group;
        break;
      }
      case ControlKind::Button: {
        auto* button = new Button(client, control.bounds, control.caption);
        if (control.showsState) button->SetStateShown(false);
        made = button;
        break;
      }
    }
    made->setObjectName(QString::fromStdString(control.name));
    Describe(made, control);
    Adopt(control.name, made);
  }
  // Each label is its control's label for a screen reader, not text on its own.
  for (const ControlDescription& control : Form1Description().controls)
    if (control.kind == ControlKind::Label)
      Client()
          ->findChild<Label*>(QString::fromStdString(control.name))
          ->setBuddy(Client()->findChild<QWidget*>(QString::fromStdString(control.labels)));
}

// What a screen reader tells of a control: the name it is known by, where the
// caption is too short to say it, and what it does. The radio groups are named by
// their captions and their items by theirs, or by the names given for them.
void TForm1::Describe(QWidget* made, const ControlDescription& control) {
  if (!control.accessibleName.empty())
    made->setAccessibleName(QString::fromStdString(control.accessibleName));
  if (auto* group = dynamic_cast<RadioGroup*>(made)) {
    group->SetDescription(control.description);
    for (std::size_t item = 0; item < control.itemNames.size(); ++item)
      group->Item(static_cast<int>(item))
          ->setAccessibleName(QString::fromStdString(control.itemNames[item]));
    return;
  }
  made->setAccessibleDescription(QString::fromStdString(control.description));
}

// Keeps the reference of the control of that name, in the kind it was made as.
void TForm1::Adopt(const std::string& name, QWidget* made) {
  const auto take = [&](auto*& reference) {
    reference = dynamic_cast<std::remove_reference_t<decltype(reference)>>(made);
  };
  if (name == "Image1")
    take(Image1);
  else if (name == "ScrollBar1")
    take(ScrollBar1);
  else if (name == "Label1")
    take(Label1);
  else if (name == "CheckBox2")
    take(CheckBox2);
  else if (name == "Label3")
    take(Label3);
  else if (name == "RadioGroup1")
    take(RadioGroup1);
  else if (name == "RadioGroup2")
    take(RadioGroup2);
  else if (name == "Button4")
    take(Button4);
  else if (name == "Button5")
    take(Button5);
  else if (name == "RadioGroup3")
    take(RadioGroup3);
  else
    throw std::logic_error("the window keeps no reference named " + name);
}

// Every tip and the picture's description are worded when they are asked for, so
// they tell the values as they stand.
void TForm1::GiveTips() {
  for (const ControlDescription& control : Form1Description().controls) {
    if (control.kind == ControlKind::Image) continue;
    QWidget* widget = Client()->findChild<QWidget*>(QString::fromStdString(control.name));
    const std::string name = control.name;
    const LiveTip tip = [this, name](QPoint) { return ControlTip(name, Values()); };
    SetLiveTip(widget, tip);
    if (auto* group = dynamic_cast<RadioGroup*>(widget))
      for (int item = 0; item < group->ItemCount(); ++item) SetLiveTip(group->Item(item), tip);
  }
  SetLiveTip(Image1, [this](QPoint place) {
    return PictureTip(simulation_, place.x() / CellPitch, place.y() / CellPitch);
  });
  const std::string described = Form1Control("Image1").description;
  Image1->SetLiveDescription([this, described] {
    return described + " " + FieldSummary(simulation_, simulation_.state.Holding);
  });
}

WindowValues TForm1::Values() const {
  const RunState& state = simulation_.state;
  return {.sliderPosition = ScrollBar1->Position(),
          .multiplier = state.FreqMultiplier,
          .tubeWidth = RadioGroup1->ItemIndex(),
          .sourceKind = RadioGroup2->ItemIndex(),
          .profileShown = CheckBox2->Checked(),
          .holding = state.Holding,
          .stepCount = state.StepCount};
}

void TForm1::BindEvents() {
  OnActivate = [this](QObject* sender) { FormActivate(sender); };
  OnDeactivate = [this](QObject* sender) { FormDeactivate(sender); };
  Image1->OnClick = [this](QObject* sender) { Image1Click(sender); };
  Button4->OnClick = [this](QObject* sender) { Image1Click(sender); };
  Button5->OnClick = [this](QObject* sender) { Button5Click(sender); };
  RadioGroup1->OnClick = [this](QObject* sender) { RadioGroup1Click(sender); };
  RadioGroup3->OnClick = [this](QObject* sender) { RadioGroup3Click(sender); };
}

void TForm1::CreatePictureMenu() {
  pictureMenu_ =
      new PictureMenu(this, {.stepOnePass = [this] { StepOnePass(); },
                             .canStep = [this] { return runControl_.CanStep(); },
                             .setSpeed = [this](int passesPerSecond) { SetSpeed(passesPerSecond); },
                             .savePicture = [this] { AskAndSavePicture(); },
                             .copyPicture = [this] { CopyPicture(); },
                             .about = [this] { ShowAbout(); },
                             .quit = [this] { close(); },
                             .openByKey = [this] { Image1->ShowContextMenu(); }});
  Image1->SetContextMenu(pictureMenu_->Menu());
}

void TForm1::FormActivate(QObject*) { runControl_.FormActivate(allocate_); }

// Raised only when the focus passes to another form of the program, and the
// program has no other form. The grids are kept for the life of the window all the
// same: releasing them here would leave a run, a clear or a redraw that can still
// come reaching into freed blocks.
void TForm1::FormDeactivate(QObject*) {}

void TForm1::Image1Click(QObject*) { runControl_.Image1Click(); }

void TForm1::RadioGroup1Click(QObject*) {
  SetWallRows(simulation_.state, RadioGroup1->ItemIndex());
}

// After a failed allocation a grid may be missing; the clear then has nothing to
// clear, and the next start allocates the grids and clears them itself.
void TForm1::Button5Click(QObject*) {
  if (!runControl_.GridsReady()) return;
  ClearField(simulation_);
  const std::string done = "The field is cleared.";
  Button5->TellDone(done);
  TellScreenReader(done);
}

void TForm1::RadioGroup3Click(QObject*) { runControl_.RadioGroup3Click(RadioGroup3->ItemIndex()); }

// Nothing a reader watches changes with a single pass, so it is told what the
// pass did. A step refused while the run goes on says nothing, and so does one
// whose pump started the run on: that run tells of itself.
void TForm1::StepOnePass() {
  if (!runControl_.CanStep()) return;
  const auto onePassOn = static_cast<std::int16_t>(simulation_.state.StepCount + 1);
  runControl_.StepOnePass();
  if (simulation_.state.StepCount == onePassOn)
    TellScreenReader(StepNotice(simulation_.state.StepCount));
}

void TForm1::SetSpeed(int passesPerSecond) {
  runControl_.SetSpeed(passesPerSecond);
  pictureMenu_->SpeedItem(passesPerSecond)->setChecked(true);
}

// QSaveFile writes beside the target and renames the whole file into its place, so
// a failed save leaves whatever was there.
std::optional<std::string> TForm1::SavePicture(const std::string& path) const {
  QSaveFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::WriteOnly)) return file.errorString().toStdString();
  if (!Image1->PictureImage().save(&file, "PNG")) {
    file.cancelWriting();
    return file.errorString().isEmpty() ? std::string("the PNG could not be written")
                                        : file.errorString().toStdString();
  }
  if (!file.commit()) return file.errorString().toStdString();
  return std::nullopt;
}

void TForm1::AskAndSavePicture() {
  QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save picture"),
                                              QStringLiteral("orvane.png"),
                                              QStringLiteral("PNG pictures (*.png)"));
  if (path.isEmpty()) return;
  if (!path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) path += QStringLiteral(".png");
  if (const auto failure = SavePicture(path.toStdString()))
    QMessageBox::warning(this, QString::fromStdString(application_.Title()),
                         QStringLiteral("The picture could not be saved as %1: %2")
                             .arg(path, QString::fromStdString(*failure)));
}

void TForm1::CopyPicture() const { QGuiApplication::clipboard()->setImage(Image1->PictureImage()); }

void TForm1::ShowAbout() {
  QMessageBox::about(this, QStringLiteral("About Orvane"),
                     QStringLiteral("<p><b>Orvane</b> %1</p><p>%2</p><p>Licence: %3</p>")
                         .arg(QString::fromStdString(ProgramVersion()),
                              QString::fromStdString(ProgramSummary()).toHtmlEscaped(),
                              QString::fromStdString(ProgramLicence())));
}

void TForm1::PumpEvents() { application_.ProcessMessages(); }

void TForm1::PumpEventsUntil(PassPacer::Clock::time_point due) {
  application_.ProcessMessagesUntil(due);
}

// The button names what its next click does. The state goes to a screen reader as
// the button's checked state as well, which a reader speaks while the button has
// the focus, and as a notice, which it speaks wherever the focus is: a click on
// the picture or a multiplier starting a held run changes no control in focus.
void TForm1::ShowHolding(bool holding) {
  Button4->SetCaption(holding ? "Run" : "Hold");
  Button4->SetStateShown(!holding);
  TellScreenReader(HoldingNotice(holding));
}

Canvas& TForm1::ImageCanvas() { return Image1->PictureCanvas(); }

void TForm1::ImageChanged() { Image1->Invalidate(); }

int TForm1::SliderPosition() const { return ScrollBar1->Position(); }

int TForm1::SourceKind() const { return RadioGroup2->ItemIndex(); }

int TForm1::TubeWidthSelection() const { return RadioGroup1->ItemIndex(); }

bool TForm1::ProfileChecked() const { return CheckBox2->Checked(); }

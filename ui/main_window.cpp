#include "ui/main_window.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QRadioButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <string>
#include <type_traits>
#include <utility>

#include "display/field_map.h"
#include "toolkit/application.h"
#include "toolkit/live_tip.h"
#include "toolkit/save_dialog.h"
#include "ui/session_replay_dialog.h"
#include "window/control_tips.h"
#include "window/failure_explanation.h"
#include "window/program_facts.h"

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

MainWindow::MainWindow(Application& application, GridAllocator allocate)
    : application_(application), allocate_(std::move(allocate)), logic_(*this) {
  const WindowDescription& window = MainWindowDescription();
  setObjectName(QStringLiteral("Form1"));
  SetCaption(window.caption);
  SetPlace(window.left, window.top);
  SetClientSize(window.ClientWidth(), window.ClientHeight());
  SetFont(window.fontFamily, window.fontHeight);
  application_.SetFailureExplanation(
      [this](const std::string& message) { return FailureExplanation(message, logic_.Values()); });
  CreateControls();
  GiveTips();
  BindEvents();
  CreatePictureMenu();
}

// In the order the description gives, which among the focusable controls is also
// the tab order: the slider first, so it has the focus when the window opens. The
// start selections raise no handler, which is why the run state starts with the
// wall rows and the multiplier that match them.
void MainWindow::CreateControls() {
  for (const ControlDescription& control : MainWindowDescription().controls) {
    QWidget* made = Create(control);
    made->setObjectName(Text(control.name));
    Describe(made, control);
    Adopt(control.name, made);
  }
  // Each label is its control's label for a screen reader, not text on its own.
  for (const ControlDescription& control : MainWindowDescription().controls)
    if (control.kind == ControlKind::Label)
      Client()
          ->findChild<Label*>(Text(control.name))
          ->setBuddy(Client()->findChild<QWidget*>(Text(control.labels)));
}

QWidget* MainWindow::Create(const ControlDescription& control) {
  QWidget* client = Client();
  switch (control.kind) {
    case ControlKind::Image: return new Image(client, control.bounds);
    case ControlKind::Label: return new Label(client, control.bounds, control.caption);
    case ControlKind::ScrollBar:
      return new ScrollBar(
          client, control.bounds,
          {control.lowest, control.highest, control.smallChange, control.largeChange},
          control.startValue);
    case ControlKind::CheckBox:
      return new CheckBox(client, control.bounds, control.caption, control.startValue != 0);
    case ControlKind::RadioGroup: {
      auto* group =
          new RadioGroup(client, control.bounds, control.caption, control.items, control.columns);
      group->SetItemIndex(control.startValue);
      return group;
    }
    case ControlKind::Button: return new Button(client, control.bounds, control.caption);
  }
  throw std::logic_error("the window makes no control of the kind of " + control.name);
}

// What a screen reader tells of a control: the name it is known by, where the
// caption is too short to say it, and what it does. The radio groups are named by
// their captions and their items by theirs, or by the names given for them.
void MainWindow::Describe(QWidget* made, const ControlDescription& control) {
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
void MainWindow::Adopt(const std::string& name, QWidget* made) {
  const auto take = [&](auto*& reference) {
    reference = dynamic_cast<std::remove_reference_t<decltype(reference)>>(made);
  };
  if (name == "Image1")
    take(picture);
  else if (name == "ScrollBar1")
    take(frequencySlider);
  else if (name == "Label1")
    take(frequencyLabel);
  else if (name == "CheckBox2")
    take(profileCheckBox);
  else if (name == "Label3")
    take(profileLabel);
  else if (name == "RadioGroup1")
    take(tubeWidthGroup);
  else if (name == "RadioGroup2")
    take(sourceGroup);
  else if (name == "Button4")
    take(runButton);
  else if (name == "Button5")
    take(clearButton);
  else if (name == "RadioGroup3")
    take(multiplierGroup);
  else
    throw std::logic_error("the window keeps no reference named " + name);
}

// Every tip and the picture's description are worded when they are asked for, so
// they tell the values as they stand.
void MainWindow::GiveTips() {
  for (const ControlDescription& control : MainWindowDescription().controls) {
    if (control.kind == ControlKind::Image) continue;
    QWidget* widget = Client()->findChild<QWidget*>(QString::fromStdString(control.name));
    const std::string name = control.name;
    const LiveTip tip = [this, name](QPoint) { return ControlTip(name, logic_.Values()); };
    SetLiveTip(widget, tip);
    if (auto* group = dynamic_cast<RadioGroup*>(widget))
      for (int item = 0; item < group->ItemCount(); ++item) SetLiveTip(group->Item(item), tip);
  }
  SetLiveTip(picture, [this](QPoint place) {
    return PictureTip(logic_.CurrentSimulation(), logic_.Values(), place.x() / CellPitch,
                      place.y() / CellPitch);
  });
  const std::string described = DescribedControl("Image1").description;
  picture->SetLiveDescription([this, described] { return described + " " + FieldWords(); });
  // The run button's name is its caption, what its next press does; what the run
  // is doing, which a failure can leave at odds with the caption, is told here.
  // One line, as a reader speaks it, where the tip breaks after what it does.
  runButton->SetLiveDescription([this] {
    std::string words = ControlTip("Button4", logic_.Values());
    std::replace(words.begin(), words.end(), '\n', ' ');
    return words;
  });
}

// The person's events go to the logic's operations; the source group, the slider
// and the check box only hand over their new values.
void MainWindow::BindEvents() {
  OnActivate = [this](QObject*) { logic_.Activate(allocate_); };
  picture->OnClick = [this](QObject*) { logic_.ToggleRun(); };
  runButton->OnClick = [this](QObject*) { logic_.ToggleRun(); };
  clearButton->OnClick = [this](QObject*) { logic_.Clear(); };
  tubeWidthGroup->OnClick = [this](QObject*) {
    logic_.SelectTubeWidth(tubeWidthGroup->ItemIndex());
  };
  sourceGroup->OnClick = [this](QObject*) { logic_.SelectSource(sourceGroup->ItemIndex()); };
  multiplierGroup->OnClick = [this](QObject*) {
    logic_.SelectMultiplier(multiplierGroup->ItemIndex());
  };
  frequencySlider->OnChange = [this](QObject*) { logic_.MoveSlider(frequencySlider->Position()); };
  profileCheckBox->OnChange = [this](QObject*) {
    logic_.SetProfileShown(profileCheckBox->Checked());
  };
}

void MainWindow::CreatePictureMenu() {
  probeActions_ = new ProbeActions(this, logic_, *picture);
  pictureMenu_ =
      new PictureMenu(this, {.stepOnePass = [this] { StepOnePass(); },
                             .canStep = [this] { return logic_.CanStep(); },
                             .setSpeed = [this](int passesPerSecond) { SetSpeed(passesPerSecond); },
                             .savePicture = [this] { AskAndSavePicture(); },
                             .copyPicture = [this] { CopyPicture(); },
                             .saveSession = [this] { AskAndSaveSession(); },
                             .openSession = [this] { AskAndOpenSession(); },
                             .describeField = [this] { DescribeField(); },
                             .about = [this] { ShowAbout(); },
                             .quit = [this] { close(); },
                             .addProbeHere = [this] { probeActions_->AddProbeHere(); },
                             .removeProbe = [this] { probeActions_->RemoveProbeHere(); },
                             .removeAllProbes = [this] { probeActions_->RemoveAllProbes(); },
                             .addProbeAtCell = [this] { probeActions_->AskAndAddProbe(); },
                             .saveProbeData = [this] { probeActions_->AskAndSaveProbeData(); },
                             .showProbes = [this] { probeActions_->ShowWindow(); },
                             .openByKey = [this] { picture->ShowContextMenu(); }});
  picture->SetContextMenu(pictureMenu_->Menu());
  probeActions_->WatchMenu(*pictureMenu_);
}

void MainWindow::StepOnePass() { logic_.StepOnePass(); }

std::string MainWindow::FieldWords() const {
  return FieldSummary(logic_.CurrentSimulation(), logic_.Values());
}

// The picture takes no focus, so a reader is told what it shows on request.
void MainWindow::DescribeField() { Speak(FieldDescribedNotice(FieldWords())); }

// Closing while a run goes on is announced, and shown until the program ends.
void MainWindow::closeEvent(QCloseEvent* event) {
  logic_.AskToClose();
  Window::closeEvent(event);
}

void MainWindow::SetSpeed(int passesPerSecond) {
  logic_.SetSpeed(passesPerSecond);
  pictureMenu_->SpeedItem(passesPerSecond)->setChecked(true);
}

// QSaveFile writes beside the target and renames the whole file into its place, so
// a failed save leaves whatever was there.
std::optional<std::string> MainWindow::SavePicture(const std::string& path) const {
  QSaveFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::WriteOnly)) return file.errorString().toStdString();
  if (!picture->PictureImage().save(&file, "PNG")) {
    file.cancelWriting();
    return file.errorString().isEmpty() ? std::string("the PNG could not be written")
                                        : file.errorString().toStdString();
  }
  if (!file.commit()) return file.errorString().toStdString();
  return std::nullopt;
}

// The dialog opens in the user's pictures folder (the home folder where there is
// none), and later in the folder last saved to.
void MainWindow::AskAndSavePicture() {
  if (saveFolder_.empty()) {
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    saveFolder_ = (QDir(pictures).exists() ? pictures : QDir::homePath()).toStdString();
  }
  QString path = AskSavePath(this, QStringLiteral("Save picture"),
                             QDir(Text(saveFolder_)).filePath(QStringLiteral("orvane.png")),
                             QStringLiteral("PNG pictures (*.png)"));
  if (path.isEmpty()) return;
  if (!path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) path += QStringLiteral(".png");
  saveFolder_ = QFileInfo(path).absolutePath().toStdString();
  if (const auto failure = SavePicture(path.toStdString())) {
    QMessageBox::warning(this, QString::fromStdString(application_.Title()),
                         QStringLiteral("The picture could not be saved as %1: %2")
                             .arg(path, QString::fromStdString(*failure)));
    return;
  }
  TellScreenReader(PictureSavedNotice(path.toStdString()).sentence);
}

void MainWindow::CopyPicture() {
  QGuiApplication::clipboard()->setImage(picture->PictureImage());
  TellScreenReader(PictureCopiedNotice().sentence);
}

// Plain text in the box's own labels, as the error report has, which a screen
// reader reads out when the box opens.
void MainWindow::ShowAbout() {
  QMessageBox about(QMessageBox::Information, QStringLiteral("About Orvane"),
                    QStringLiteral("Orvane %1").arg(Text(ProgramVersion())), QMessageBox::Ok, this);
  about.setTextFormat(Qt::PlainText);
  about.setInformativeText(
      QStringLiteral("%1 Licence: %2").arg(Text(ProgramSummary()), Text(ProgramLicence())));
  about.exec();
}

void MainWindow::PumpEvents() {
  if (sessionAtStart_) OpenSession(*std::exchange(sessionAtStart_, std::nullopt));
  application_.ProcessMessages();
}

void MainWindow::PumpEventsUntil(PassPacer::Clock::time_point due) {
  application_.ProcessMessagesUntil(due);
}

void MainWindow::ShowRunButton(const RunButtonView& view) { runButton->SetCaption(view.caption); }

// The clear button tells what it did as well, while it keeps the focus; the wait
// for a hold to close stays in view until the program ends.
void MainWindow::Speak(const WindowNotice& notice) {
  if (notice.kind == NoticeKind::FieldCleared) clearButton->TellDone(notice.sentence);
  if (notice.kind == NoticeKind::FieldCleared) probeActions_->FieldChanged();
  if (notice.kind == NoticeKind::ClosingAtHold) ShowStatusLine(notice.sentence);
  TellScreenReader(notice.sentence);
}

Canvas& MainWindow::PictureCanvas() { return picture->PictureCanvas(); }

void MainWindow::PictureChanged() {
  picture->Invalidate();
  probeActions_->FieldChanged();
}

// Setting a control raises its change, which the logic finds already made.
void MainWindow::ControlsChanged() {
  const WindowValues values = logic_.Values();
  frequencySlider->setValue(values.sliderPosition);
  profileCheckBox->setChecked(values.profileShown);
  tubeWidthGroup->SetItemIndex(values.tubeWidth);
  sourceGroup->SetItemIndex(values.sourceKind);
  multiplierGroup->SetItemIndex(values.multiplier - 1);
}

std::optional<std::string> MainWindow::SaveSession(const std::string& path) const {
  QSaveFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::WriteOnly)) return file.errorString().toStdString();
  const std::string text = logic_.SessionText();
  if (file.write(text.data(), qint64(text.size())) != qint64(text.size()) || !file.commit())
    return file.errorString().toStdString();
  return std::nullopt;
}

std::string MainWindow::OpenSession(const std::string& path) {
  auto read = ReadSessionFile(QString::fromStdString(path));
  std::string said;
  if (const auto* fault = std::get_if<std::string>(&read)) {
    said = SessionRefusedNotice(*fault).sentence;
    auto* box = new QMessageBox(QMessageBox::Warning, QString::fromStdString(application_.Title()),
                                QString::fromStdString(said), QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
  } else {
    said = ReplaySessionOver(this, logic_, std::get<Session>(std::move(read)));
  }
  TellScreenReader(said);
  return said;
}

void MainWindow::AskAndSaveSession() {
  QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save session"),
                                              QStringLiteral("session.orvane"),
                                              QStringLiteral("Orvane sessions (*.orvane)"));
  if (path.isEmpty()) return;
  if (!path.endsWith(QStringLiteral(".orvane"))) path += QStringLiteral(".orvane");
  if (const auto failure = SaveSession(path.toStdString()))
    QMessageBox::warning(this, QString::fromStdString(application_.Title()),
                         QStringLiteral("The session could not be saved as %1: %2")
                             .arg(path, QString::fromStdString(*failure)));
}

void MainWindow::AskAndOpenSession() {
  const QString path =
      QFileDialog::getOpenFileName(this, QStringLiteral("Open session"), QString(),
                                   QStringLiteral("Orvane sessions (*.orvane);;All files (*)"));
  if (!path.isEmpty()) OpenSession(path.toStdString());
}

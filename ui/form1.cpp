#include "ui/form1.h"

#include <QString>
#include <QWidget>
#include <utility>

#include "core/walls.h"
#include "toolkit/application.h"

TForm1::TForm1(Application& application, GridAllocator allocate)
    : application_(application),
      allocate_(std::move(allocate)),
      simulation_(static_cast<const Controls&>(*this)),
      runControl_(simulation_, *this) {
  SetCaption("Orvane    Kelo 2004-04-09");
  SetPlace(131, 95);
  SetOuterSize(825, 492);
  SetFont("System", 13);
  CreateControls();
  DescribeControls();
  BindEvents();
}

// In the order the window creates them, which among the focusable ones is also
// the tab order: the slider first, so it has the focus when the window opens. The
// image is no stop: the run button does what a click on it does, and a focus
// frame would be drawn over the field. The start selections raise no handler,
// which is why the run state starts with the wall rows and the multiplier that
// match them.
void TForm1::CreateControls() {
  QWidget* client = Client();
  Image1 = new Image(client, {8, 8, 801, 401});
  Label1 = new Label(client, {9, 432, 16, 16}, "F");
  Label3 = new Label(client, {776, 416, 29, 16}, "Ax P");
  ScrollBar1 = new ScrollBar(client, {24, 424, 233, 33}, 50, 1, 10);
  CheckBox2 = new CheckBox(client, {784, 432, 17, 17}, "CheckBox2", true);
  RadioGroup1 = new RadioGroup(client, {488, 416, 137, 41}, "Tube width", {"0", "1", "2", "3"}, 4);
  RadioGroup1->SetItemIndex(3);
  RadioGroup2 = new RadioGroup(client, {632, 416, 137, 41}, "Source", {"Monop", "Dip"}, 2);
  RadioGroup2->SetItemIndex(1);
  Button4 = new Button(client, {392, 424, 33, 33}, "Run");
  Button5 = new Button(client, {440, 424, 33, 33}, "Clr");
  RadioGroup3 = new RadioGroup(client, {264, 416, 113, 41}, "F multiplier", {"*1", "*2", "*3"}, 3);
  RadioGroup3->SetItemIndex(0);
}

// What a screen reader tells of each control: the name it is known by, where the
// caption is too short to say it, and what it does. The run button keeps its
// caption as its name, so the reader follows it from "Run" to "Hold"; the radio
// groups are named by their captions and their items by theirs.
void TForm1::DescribeControls() {
  Image1->setAccessibleName(QStringLiteral("Pressure field"));
  Image1->setAccessibleDescription(
      QStringLiteral("Red where the pressure is positive, green where it is negative, brighter "
                     "where it is larger; the tube walls and the source cells are black, and the "
                     "white line is the pressure along the source row. A click holds or runs the "
                     "simulation, as the Run and Hold button does."));
  Label1->setAccessibleDescription(QStringLiteral("Frequency"));
  Label3->setAccessibleDescription(QStringLiteral("Axis profile"));
  ScrollBar1->setAccessibleName(QStringLiteral("Frequency"));
  ScrollBar1->setAccessibleDescription(
      QStringLiteral("The frequency of the source, 0 to 100: the arrow keys move it by 1, Page Up "
                     "and Page Down by 10."));
  CheckBox2->setAccessibleName(QStringLiteral("Axis profile"));
  CheckBox2->setAccessibleDescription(
      QStringLiteral("Draws the pressure along the source row as a white line over the field."));
  RadioGroup1->SetDescription(
      "The number of open rows between the two walls of the tube; 0 removes the tube.");
  RadioGroup2->SetDescription("Monop drives the two source cells in phase, Dip in opposite phase.");
  Button4->setAccessibleDescription(
      QStringLiteral("Runs the simulation, or holds it while it runs."));
  Button5->setAccessibleName(QStringLiteral("Clear"));
  Button5->setAccessibleDescription(
      QStringLiteral("Clears the field; a held run shows it cleared when it next starts."));
  RadioGroup3->SetDescription(
      "Multiplies the frequency by 1, 2 or 3, and starts the simulation if it is held.");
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
  if (runControl_.GridsReady()) ClearField(simulation_);
}

void TForm1::RadioGroup3Click(QObject*) { runControl_.RadioGroup3Click(RadioGroup3->ItemIndex()); }

void TForm1::PumpEvents() { application_.ProcessMessages(); }

// The button names what its next click does.
void TForm1::ShowHolding(bool holding) { Button4->SetCaption(holding ? "Run" : "Hold"); }

Canvas& TForm1::ImageCanvas() { return Image1->PictureCanvas(); }

void TForm1::ImageChanged() { Image1->Invalidate(); }

int TForm1::SliderPosition() const { return ScrollBar1->Position(); }

int TForm1::SourceKind() const { return RadioGroup2->ItemIndex(); }

int TForm1::TubeWidthSelection() const { return RadioGroup1->ItemIndex(); }

bool TForm1::ProfileChecked() const { return CheckBox2->Checked(); }

// The probes in the real window: the picture's menu places and removes them at the
// cell under the pointer, the markers stay out of the picture's pixels, the probes'
// tool window opens beside a main window that keeps its place, and after the same
// actions its CSV and its graph are orvane-trace's to the byte and the pixel.

#include "ui/probe_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <sstream>
#include <string>

#include "toolkit/spoken_notice.h"
#include "tools/scenario_reader.h"
#include "tools/scenario_runner.h"
#include "window/probe_series.h"
#include "window_fixture.h"

namespace {

// Counts pixels whose red, green or blue differ; alpha is not compared. Sizes are checked first
// because the loops read the image at the picture's coordinates, and -1 keeps a mismatch apart
// from a count, so an expected 0 fails on it too.
int DifferentPixels(const Picture& picture, const QImage& image) {
  if (image.width() != picture.Width() || image.height() != picture.Height()) return -1;
  int different = 0;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) {
      const Colour colour = picture.Pixel(x, y);
      const QRgb pixel = image.pixel(x, y);
      // A Colour holds red in its low byte, the reverse of QRgb, so the channels are compared one
      // by one: 0xFF8040 is red 0x40, green 0x80 and blue 0xFF.
      if (qRed(pixel) != int(colour & 0xFF) || qGreen(pixel) != int((colour >> 8) & 0xFF) ||
          qBlue(pixel) != int((colour >> 16) & 0xFF))
        ++different;
    }
  return different;
}

// A file that cannot be opened gives the same empty array as an empty file, so two equal results
// prove a match only beside a check that there is content.
QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The window exists from the constructor on, so the helpers can use the form in every step. A test
// body queues its steps first; they run inside RunProgram, so locals captured by reference must
// live until it returns.
class ProbeWindowTest : public WindowTest {
 protected:
  ProbeWindowTest() { CreateWindow(); }

  QAction* Item(const char* name) const { return form->ImageMenu().Item(name); }
  QMenu* Menu() const { return form->ImageMenu().Menu(); }
  ProbeActions& Probes() const { return form->Probes(); }
  // What the window last told a screen reader, wherever the focus is.
  std::string Told() const { return form->Notice()->accessibleName().toStdString(); }

  // The right button over the middle of cell (i, j) of the picture.
  void OpenMenuOnCell(int i, int j) const {
    // Cells are 8 pixels wide and high, and 4 more reaches the middle: cell (13, 12) gives the
    // point (108, 100).
    const QPoint at(8 * i + 4, 8 * j + 4);
    QContextMenuEvent press(QContextMenuEvent::Mouse, at, form->picture->mapToGlobal(at));
    QApplication::sendEvent(form->picture, &press);
  }
};

TEST_F(ProbeWindowTest, TheMenuPlacesAndRemovesAProbeAtTheCellUnderThePointer) {
  ThenRunSomePassesAndHold();
  script.Then("place a probe from the menu", [this] {
    // Place and pixels are taken while the run is held and before the probe exists, so a later
    // difference can come from the placing and not from a pass.
    const QRect place = form->geometry();
    const QImage before = form->picture->PictureImage();
    EXPECT_FALSE(Probes().Window().isVisible());

    OpenMenuOnCell(13, 12);
    ASSERT_TRUE(Menu()->isVisible());
    EXPECT_TRUE(Item("AddProbeHere")->isEnabled());
    EXPECT_FALSE(Item("RemoveProbe")->isEnabled());
    EXPECT_FALSE(Item("RemoveAllProbes")->isEnabled());
    // The menu is closed before its item is triggered, so the cell it was opened on has to outlast
    // the closing: the probe must still land on (13, 12).
    Menu()->hide();
    Item("AddProbeHere")->trigger();

    ASSERT_EQ(form->Logic().CurrentProbes().Placed().size(), 1u);
    EXPECT_EQ(form->Logic().CurrentProbes().Placed()[0].cell, (ProbeCell{13, 12}));
    EXPECT_TRUE(Probes().Window().isVisible()) << "the first probe opens the probes' window";
    EXPECT_EQ(form->geometry(), place) << "the main window keeps its size and place";
    EXPECT_EQ(form->picture->PictureImage(), before) << "the marker is not in the picture";
    EXPECT_EQ(Told(), "A probe is placed on cell (13, 12), 1 of 4 probes.");

    OpenMenuOnCell(13, 12);
    EXPECT_FALSE(Item("AddProbeHere")->isEnabled());
    EXPECT_TRUE(Item("RemoveProbe")->isEnabled());
    Menu()->hide();
    Item("RemoveProbe")->trigger();
    EXPECT_TRUE(form->Logic().CurrentProbes().Placed().empty());
    EXPECT_EQ(Told(), "The probe on cell (13, 12) is removed.");
    // Hidden first, or a window still open from the first probe would satisfy the check without
    // the menu item doing anything.
    Probes().Window().hide();
    Item("ShowProbes")->trigger();
    EXPECT_TRUE(Probes().Window().isVisible()) << "the menu opens the probes' window";

    // Opened by a key, the menu is over no cell.
    OpenMenuOnCell(20, 20);
    // The menu was just opened over the empty cell (20, 20), so the disabled item below shows that
    // opening by key does not reuse the last pointer cell.
    Menu()->hide();
    form->picture->ShowContextMenu();
    EXPECT_FALSE(Item("AddProbeHere")->isEnabled());
    EXPECT_TRUE(Item("AddProbeAtCell")->isEnabled());
    Menu()->hide();
  });
  ThenHoldAndClose();
  EXPECT_EQ(RunProgram(), 0);
}

TEST_F(ProbeWindowTest, BadPlacingsAndUnwritablePathsAreRefusedAndChangeNothing) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  ThenRunSomePassesAndHold();
  script.Then("refusals", [&] {
    // Four probes fill every place, which the next two refusals rely on.
    for (const ProbeCell cell : {ProbeCell{1, 1}, {2, 2}, {3, 3}, {4, 4}})
      ASSERT_EQ(Probes().AddProbe(cell), std::nullopt);
    // Column 101 is one past the last. With all places taken as well, the message shows that the
    // grid is checked before the number of probes.
    EXPECT_EQ(Probes().AddProbe({101, 3}),
              "No probe at cell (101, 3): the grid runs from cell (0, 0) to (100, 50)");
    EXPECT_EQ(Probes().AddProbe({5, 5}),
              "No probe at cell (5, 5): there are 4 probes already, the most there can be");
    // Frees a place, so that the refusal of (2, 2) is due to the duplicate and not to a full set;
    // three probes remain.
    EXPECT_EQ(Probes().RemoveProbe({1, 1}), std::nullopt);
    EXPECT_EQ(Probes().AddProbe({2, 2}), "There is a probe at cell (2, 2) already");
    EXPECT_EQ(form->Logic().CurrentProbes().Placed().size(), 3u);

    // The parent folder does not exist, so the save must fail, and the listing then shows that
    // neither a file nor that folder was made.
    const QString unwritable = folder.filePath("no such folder/probes.csv");
    EXPECT_NE(Probes().SaveProbeData(unwritable.toStdString()), std::nullopt);
    EXPECT_TRUE(
        QDir(folder.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
  });
  ThenHoldAndClose();
  EXPECT_EQ(RunProgram(), 0);
}

TEST_F(ProbeWindowTest, TheSeriesAndTheGraphAreTheTracesAfterTheSameActions) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  ThenRunSomePassesAndHold();
  int firstRun = 0;
  script.Then("place two probes and step", [&] {
    firstRun = State().StepCount;
    ASSERT_EQ(Probes().AddProbe({13, 12}), std::nullopt);
    ASSERT_EQ(Probes().AddProbe({40, 12}), std::nullopt);
    Item("StepOnePass")->trigger();
  });
  // The step number is copied because the parameter is gone when the condition is called, while
  // firstRun is read by reference, being set only once the first step has run. With firstRun at
  // 40, steppedTo(2) waits for 42 and for the loop to end, so the next step is not triggered
  // during a pass.
  const auto steppedTo = [&](int steps) {
    return [&, steps] { return State().StepCount == firstRun + steps && !LoopActive(); };
  };
  script.When("the first step", steppedTo(1), [&] { Item("StepOnePass")->trigger(); });
  script.When("the second step", steppedTo(2), [&] { Item("StepOnePass")->trigger(); });
  script.When("the third step", steppedTo(3), [&] {
    const QString saved = folder.filePath("window.csv");
    ASSERT_EQ(Probes().SaveProbeData(saved.toStdString()), std::nullopt);

    std::ostringstream output;
    ScenarioRunner runner(output);
    const QString traced = folder.filePath("trace.csv");
    const QString graph = folder.filePath("graph.png");
    // Replays the window's actions in the same order: the passes before the probes, both placings,
    // then three single passes.
    for (const std::string& line :
         {"run " + std::to_string(firstRun), std::string("probe add 13 12"),
          std::string("probe add 40 12"), std::string("run 1"), std::string("run 1"),
          std::string("run 1"), "series " + traced.toStdString(),
          "probe-image " + graph.toStdString()})
      ASSERT_EQ(runner.Execute(std::get<ScenarioCommand>(ReadScenarioLine(line))), std::nullopt)
          << line;
    EXPECT_EQ(FileBytes(saved), FileBytes(traced));
    // Also rules out that the two files matched because both were unreadable and came back empty.
    EXPECT_EQ(FileBytes(saved).count('\n'), 4) << "the header and the three steps";

    ProbeWindow& window = Probes().Window();
    window.Redraw();
    // An image that failed to load has no size and gives -1, not 0.
    EXPECT_EQ(DifferentPixels(window.GraphPicture(), QImage(graph)), 0);
    ASSERT_EQ(window.ReadoutLabels().size(), 2u);
    EXPECT_TRUE(window.ReadoutLabels()[0]->accessibleName().startsWith("cell (13, 12): p = "))
        << window.ReadoutLabels()[0]->accessibleName().toStdString();
  });
  ThenHoldAndClose();
  EXPECT_EQ(RunProgram(), 0);
}

// Pictures of the probes' window for the documentation, taken only when a folder
// for them is named in ORVANE_PROBE_SHOTS (at the scale of QT_SCALE_FACTOR).
TEST_F(ProbeWindowTest, PicturesOfTheProbesWindowForTheDocumentation) {
  const QByteArray shots = qgetenv("ORVANE_PROBE_SHOTS");
  if (shots.isEmpty()) GTEST_SKIP() << "ORVANE_PROBE_SHOTS names no folder";
  script.Then("place two probes", [this] {
    ASSERT_EQ(Probes().AddProbe({13, 12}), std::nullopt);
    ASSERT_EQ(Probes().AddProbe({45, 12}), std::nullopt);
    Probes().Window().HexChoice()->setChecked(true);
  });
  // At least 600, since the count may already have moved past it when the condition is looked at.
  script.When(
      "600 passes", [this] { return State().StepCount >= 600; },
      [this] { Click(form->runButton); });
  // The click asks for the hold, but the loop still has to finish, so the pictures wait for its
  // return.
  script.When(
      "the loop to return", [this] { return !LoopActive(); },
      [&] {
        ProbeWindow& window = Probes().Window();
        window.Redraw();
        // The scale goes into the file names so that runs at different scales keep separate
        // pictures, such as probe-window-scale-2.png.
        const QString scale = QString::number(window.devicePixelRatio());
        EXPECT_TRUE(
            window.grab().save(QString::fromUtf8(shots) + "/probe-window-scale-" + scale + ".png"));
        EXPECT_TRUE(
            form->grab().save(QString::fromUtf8(shots) + "/main-window-scale-" + scale + ".png"));
      });
  ThenHoldAndClose();
  EXPECT_EQ(RunProgram(), 0);
}

}  // namespace

// Sessions in the real window, offscreen: a session saved while the run goes on and
// opened later replays to the saved field, picture and controls and holds there; a
// session opened in a pump of a running window ends that run at its pass; Cancel
// holds the replay where it got, with the window responsive meanwhile; a bad file
// is refused with its line named and the run left exactly as it was.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <fstream>
#include <string>

#include "tests/support/live_session.h"
#include "window/field_hash.h"
#include "window_fixture.h"

namespace {

// Each test gets its own instance, and so a new window and an empty folder; the script steps run
// only inside RunProgram, when both exist.
class WindowSession : public WindowTest {
 protected:
  WindowSession() { CreateWindow(); }

  // Stands for the whole field in comparisons: equal hashes before and after a step are taken to
  // mean that the field did not change.
  std::string Hash() const { return FieldHash(form->Logic().CurrentSimulation()); }
  std::string PathFor(const char* name) const { return (folder.path() + "/" + name).toStdString(); }
  void Write(const char* name, const std::string& text) const {
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before OpenSession reads it. Binary mode keeps each newline a single byte on every platform.
    std::ofstream(PathFor(name), std::ios::binary) << text;
  }
  // Compares as many pixels as the shown picture has, so expected must hold at least that many.
  bool PictureIs(const Picture& expected) const {
    const Picture& shown = form->picture->ShownPicture();
    const std::size_t pixels = std::size_t(shown.Width()) * std::size_t(shown.Height());
    return std::equal(shown.Data(), shown.Data() + pixels, expected.Data());
  }
  // Looks the dialog up among the top-level widgets, passing over hidden ones. Null means that no
  // replay dialog is visible, which the tests both wait on and assert.
  static QProgressDialog* ReplayDialog() {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<QProgressDialog*>(widget); dialog && dialog->isVisible())
        return dialog;
    return nullptr;
  }
  static void CloseMessageBoxes() {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<QMessageBox*>(widget)) box->close();
  }

  QTemporaryDir folder;
};

TEST_F(WindowSession, ASessionSavedWhileRunningReplaysToItsFieldPictureAndControls) {
  // These locals are filled in one step and read in a later one through reference captures; they
  // stay valid because RunProgram returns before the test body ends.
  std::string savedHash;
  std::int64_t savedPasses = 0;
  Picture savedPicture;
  script.When(
      "some passes", [this] { return form->Logic().PassesMade() >= 60; },
      [this] {
        // Changes made in the middle of the run, so the replay must apply them at the right pass
        // and not only start from them.
        form->Logic().MoveSlider(20);
        form->Logic().SelectTubeWidth(1);
      });
  script.When(
      "more passes", [this] { return form->Logic().PassesMade() >= 130; },
      [&] {
        EXPECT_EQ(form->SaveSession(PathFor("saved.orvane")), std::nullopt);
        // Taken straight after the save and before the controls move again, so they describe the
        // state that the file has to reproduce.
        savedHash = Hash();
        savedPasses = form->Logic().PassesMade();
        savedPicture = form->picture->ShownPicture();
        // Input after the save must not reach the file: the replay has to end with the slider at
        // 20 and source item 1, not at 90 and item 0.
        form->Logic().MoveSlider(90);
        form->Logic().SelectSource(0);
      });
  script.When(
      "still more passes", [this] { return form->Logic().PassesMade() >= 200; },
      [this] { Click(form->runButton); });
  script.When(
      "the run to be held", [this] { return !LoopActive(); },
      [&] {
        // OpenSession returns its message once the replay is over, so the checks can follow at
        // once.
        EXPECT_EQ(form->OpenSession(PathFor("saved.orvane")),
                  "The replay is identical to the saved run.");
        EXPECT_EQ(Hash(), savedHash);
        EXPECT_EQ(form->Logic().PassesMade(), savedPasses);
        EXPECT_TRUE(State().Holding);
        EXPECT_EQ(form->runButton->Caption(), "Run");
        EXPECT_EQ(form->frequencySlider->Position(), 20);
        EXPECT_EQ(form->tubeWidthGroup->ItemIndex(), 1);
        EXPECT_EQ(form->sourceGroup->ItemIndex(), 1);
        EXPECT_TRUE(PictureIs(savedPicture));
        // The dialog stays up with the result after the replay; the assertion keeps the next lines
        // from using a null pointer, and cancel() hides it.
        ASSERT_NE(ReplayDialog(), nullptr);
        EXPECT_NE(ReplayDialog()->labelText().indexOf("identical to the saved run"), -1);
        ReplayDialog()->cancel();
      });
  ThenHoldAndClose();
  EXPECT_EQ(RunProgram(), 0);
}

TEST_F(WindowSession, OpenedWhileTheRunGoesOnTheRunEndsAtTheSessionsPass) {
  // A second simulation, apart from the window under test, supplies both the session text and the
  // state expected after its replay.
  LiveWindow saved;
  UseForAWhile(saved);
  Write("some use.orvane", saved.logic.SessionText());
  script.When(
      "some passes", [this] { return form->Logic().PassesMade() >= 30; },
      [this] {
        // Called from a step while the run loop is still active beneath it, so that loop can
        // return only after this call does.
        EXPECT_EQ(form->OpenSession(PathFor("some use.orvane")),
                  "The replay is identical to the saved run.");
      });
  script.When(
      "the run loop to return", [this] { return !LoopActive(); },
      [&] {
        // Equal counts show that the interrupted loop made no further pass of its own after the
        // replay.
        EXPECT_EQ(form->Logic().PassesMade(), saved.logic.PassesMade());
        EXPECT_EQ(Hash(), FieldHash(saved.logic.CurrentSimulation()));
        EXPECT_TRUE(PictureIs(saved.picture));
        EXPECT_EQ(form->profileCheckBox->Checked(), saved.logic.Values().profileShown);
        // Items count from 0 and multipliers from 1, so multiplier 3 is item 2.
        EXPECT_EQ(form->multiplierGroup->ItemIndex(), saved.logic.Values().multiplier - 1);
        ReplayDialog()->cancel();
      });
  ThenHoldAndClose();
  EXPECT_EQ(RunProgram(), 0);
}

// The script plays in the replay's own pumps too, which is where Cancel is pressed.
TEST_F(WindowSession, CancelHoldsTheReplayAtTheLastWholePass) {
  // Its check is never reached.
  Write("long.orvane",
        "# orvane session 1\nreset\nuntil 400000\ncheck " + std::string(64, '0') + "\n");
  ThenRunSomePassesAndHold();
  std::string said;
  // This call stays open until the replay ends, so said is empty all the while and the last step
  // can wait for it to fill.
  script.Then("open", [&] { said = form->OpenSession(PathFor("long.orvane")); });
  // A value above 5 proves that progress was already shown; the null test comes first because the
  // dialog may not be up yet.
  script.When(
      "the replay under way", [] { return ReplayDialog() && ReplayDialog()->value() > 5; },
      [] { ReplayDialog()->cancel(); });
  script.When(
      "the replay to end", [&] { return !said.empty(); },
      [&] {
        const std::int64_t made = form->Logic().PassesMade();
        // Strictly between the two ends: some passes were replayed, and the 400000 asked for were
        // not.
        EXPECT_GT(made, 0);
        EXPECT_LT(made, 400000);
        EXPECT_EQ(said, "The replay is cancelled, held at pass " + std::to_string(made) + ".");
        EXPECT_TRUE(State().Holding);
        EXPECT_FALSE(LoopActive());
      });
  ThenHoldAndClose();
  EXPECT_EQ(RunProgram(), 0);
}

TEST_F(WindowSession, ABadFileIsRefusedWithItsLineAndTheRunStaysAsItWas) {
  Write("future.orvane", "# orvane session 9\nreset\nuntil 10\ncheck " + std::string(64, '0'));
  Write("backwards.orvane",
        "# orvane session 1\nreset\nuntil 10\nuntil 5\ncheck " + std::string(64, '0') + "\n");
  // An existing file of no bytes, to be told apart from missing.orvane, which is never written.
  Write("empty.orvane", "");
  ThenRunSomePassesAndHold();
  script.Then("open the bad files", [this] {
    // Taken while the run is held, so a later difference can come only from opening a file. The
    // session text also covers the recorded input, which the hash and the count would not show.
    const std::string before = Hash();
    const std::int64_t passes = form->Logic().PassesMade();
    const std::string session = form->Logic().SessionText();
    struct Case {
      std::string name;
      std::string said;
    };
    const Case cases[] = {
        {"future.orvane",
         "The session could not be opened: line 1: this is a session of version 9"},
        {"backwards.orvane", "The session could not be opened: line 4: until 5 goes back"},
        {"empty.orvane", "The session could not be opened: the file is empty"},
        {"missing.orvane", "The session could not be opened: cannot read"},
    };
    for (const Case& c : cases) {
      // rfind from position 0 matches only at the start, so the message must begin with the
      // expected words and may go on after them.
      EXPECT_EQ(form->OpenSession(PathFor(c.name.c_str())).rfind(c.said, 0), 0u) << c.name;
      EXPECT_EQ(Hash(), before);
      EXPECT_EQ(form->Logic().PassesMade(), passes);
      EXPECT_EQ(form->Logic().SessionText(), session);
    }
    EXPECT_EQ(ReplayDialog(), nullptr);
    // Closes the boxes that are open by now, so that none is left when the script closes the
    // window.
    CloseMessageBoxes();
  });
  ThenHoldAndClose();
  EXPECT_EQ(RunProgram(), 0);
}

}  // namespace

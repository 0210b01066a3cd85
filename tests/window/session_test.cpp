// Sessions: what the window's logic notes replays on a logic of its own to the same
// field, state, controls and picture; the lines are few; a changed pass shows as a
// difference at the right pass; bad files are refused with the line named; and a
// replay taken over, even in the pump of a running window, holds at its pass and
// records on, so that a session saved after it replays too.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>

#include "tests/support/live_session.h"
#include "window/field_hash.h"
#include "window/probe_series.h"
#include "window/session_reader.h"
#include "window/session_replay.h"

namespace {

// Drives a LiveWindow through scripted use and checks what becomes of its session text when that
// is read and played again. The text goes from SessionText through Read, which makes a Session of
// it, to a SessionReplay that ReplayAll steps to its end; ExpectSameRun then sets the replay's
// logic and picture beside the live ones. Callbacks and holds are set on a LiveWindow first,
// because Activate or ToggleRun then runs the passes. On a fault, Read records the message before
// std::get throws, so the reason still reaches the test's output.
Session Read(const std::string& text) {
  auto read = ReadSession(text);
  if (const auto* fault = std::get_if<SessionFault>(&read)) ADD_FAILURE() << fault->Message();
  return std::get<Session>(std::move(read));
}

// Advance returns true once the replay has ended, and a replay stopped by a refused command counts
// as ended too, so a caller that cares must still look at Verdict, Identical or Failure.
void ReplayAll(SessionReplay& replay, std::int64_t passesAStep = 1'000'000) {
  while (!replay.Advance(passesAStep)) {
  }
}

// Compares the fields by hash, so a mismatch tells that they differ but not where; the step count
// and the controls are compared one by one to narrow it down.
void ExpectSameRun(const MainWindowLogic& replayed, const Picture& replayedPicture,
                   const LiveWindow& live) {
  EXPECT_EQ(FieldHash(replayed.CurrentSimulation()), FieldHash(live.logic.CurrentSimulation()));
  EXPECT_EQ(replayed.CurrentSimulation().state.StepCount,
            live.logic.CurrentSimulation().state.StepCount);
  EXPECT_EQ(replayed.Values().sliderPosition, live.logic.Values().sliderPosition);
  EXPECT_EQ(replayed.Values().sourceKind, live.logic.Values().sourceKind);
  EXPECT_EQ(replayed.Values().tubeWidth, live.logic.Values().tubeWidth);
  EXPECT_EQ(replayed.Values().profileShown, live.logic.Values().profileShown);
  EXPECT_EQ(replayed.PassesMade(), live.logic.PassesMade());
  // The count comes from the live picture alone, so the replayed one must hold at least as many
  // pixels for the comparison below to stay within it.
  const std::size_t pixels = std::size_t(live.picture.Width()) * std::size_t(live.picture.Height());
  EXPECT_TRUE(
      std::equal(replayedPicture.Data(), replayedPicture.Data() + pixels, live.picture.Data()))
      << "the pictures differ";
}

TEST(Session, ReplaysAWhileOfUseToTheSameFieldStateControlsAndPicture) {
  LiveWindow live;
  UseForAWhile(live);
  const std::string text = live.logic.SessionText();
  SessionReplay replay(Read(text));
  ReplayAll(replay);
  EXPECT_EQ(replay.Verdict(), "identical to the saved run");
  ExpectSameRun(replay.Logic(), replay.CurrentPicture(), live);
  // Replayed, the session notes itself again line for line.
  EXPECT_EQ(replay.Logic().SessionText(), text);
}

// The probes are replayed too, so their record and its CSV are the window's.
TEST(Session, ReplaysTheProbesToTheSameRecord) {
  LiveWindow live;
  // A false result means the probe was accepted: the one at 30, 5 turns up in the session text
  // below.
  live.At(200, [](MainWindowLogic& l) { EXPECT_FALSE(l.AddProbe({20, 12})); });
  live.At(700, [](MainWindowLogic& l) { EXPECT_FALSE(l.AddProbe({30, 5})); });
  live.At(1000, [](MainWindowLogic& l) { EXPECT_FALSE(l.RemoveProbe({20, 12})); });
  UseForAWhile(live);
  // Added after the run has come to its hold, so the session must also carry a command given after
  // the last pass; the text is taken after this for that reason.
  ASSERT_FALSE(live.logic.AddProbe({40, 40}));
  const std::string text = live.logic.SessionText();
  // The line breaks on both sides make this match a whole line, not the start of a longer one.
  EXPECT_NE(text.find("\nprobe add 30 5\n"), std::string::npos) << text;
  SessionReplay replay(Read(text));
  ReplayAll(replay);
  EXPECT_EQ(replay.Verdict(), "identical to the saved run");
  EXPECT_EQ(ProbeSeriesCsv(replay.Logic().CurrentProbes()),
            ProbeSeriesCsv(live.logic.CurrentProbes()));
}

TEST(Session, EndsWithTheReasonWhereAProbeOfTheSessionIsRefused) {
  SessionReplay replay(
      Read("# orvane session 1\nreset\nprobe add 3 4\nprobe add 3 4\n"
           "until 5\ncheck " +
           std::string(64, 'a') + "\n"));
  ReplayAll(replay);
  // Searching backwards from position 0 can match only at the very start, so a result of 0 means
  // "begins with"; the same form is used in the tests below.
  EXPECT_EQ(replay.Failure().rfind("line 4: ", 0), 0u) << replay.Failure();
  EXPECT_EQ(replay.PassesMade(), 0);
}

TEST(Session, HoldsARunOfPassesAsOneLineAndADragAsOne) {
  LiveWindow live;
  UseForAWhile(live);
  const std::string text = live.logic.SessionText();
  EXPECT_EQ(text.rfind("# orvane session 1\nreset\nuntil 149\nslider 35\nuntil 299\n", 0), 0u)
      << text;
  EXPECT_NE(text.find("\nuntil 899\nclear\n"), std::string::npos) << text;
  EXPECT_LT(std::count(text.begin(), text.end(), '\n'), 40) << text;
}

// Steps of 7 passes do not line up with the commands: 21 steps make 147 passes, so the slider move
// noted after pass 149 falls inside the 22nd step and must still come at its own pass.
TEST(Session, GivesTheSameRunWhateverStepsTheReplayIsMadeIn) {
  LiveWindow live;
  UseForAWhile(live);
  SessionReplay replay(Read(live.logic.SessionText()));
  ReplayAll(replay, 7);
  EXPECT_TRUE(replay.Identical());
  ExpectSameRun(replay.Logic(), replay.CurrentPicture(), live);
}

TEST(Session, AChangedPassDiffersAtThePassOfTheCheckAfterIt) {
  LiveWindow live;
  live.HoldAt(3000);
  // A callback at 1500 runs before that pass is made, so the session notes the move after `until
  // 1499`.
  live.At(1500, [](MainWindowLogic& l) { l.MoveSlider(20); });
  live.logic.Activate();
  std::string text = live.logic.SessionText();
  // A check follows every `until` from 1024 passes on that doubles the last.
  const std::string early = "until 1499\ncheck ";
  // This has to stop the test on failure, because the next line uses the position found as an
  // index.
  ASSERT_NE(text.find(early), std::string::npos) << text;
  // Offset 8 skips "until " and "14" and lands on the first 9. The slider then moves ten passes
  // early, and the check that was taken at 1499 is compared at 1489.
  text[text.find(early) + 8] = '8';  // until 1489
  SessionReplay replay(Read(text));
  ReplayAll(replay);
  EXPECT_EQ(replay.Verdict(), "differs from the saved run at pass 1489");
  // A difference does not end the replay: it goes on to the last pass of the session, while the
  // verdict keeps the pass of the difference.
  EXPECT_EQ(replay.PassesMade(), 3000);
}

// The text is a std::string because some of the files hold zero bytes, which would end a C string
// early.
struct BadFile {
  const char* what;
  std::string text;
  const char* message;  // the start of the fault's message
};

std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + '\n';
  return text;
}

// Well formed as a digest, so that a file using it is refused for its intended fault and not for
// its check line.
const std::string Hash(64, 'a');

TEST(Session, RefusesBadFilesNamingTheLineAndLeavesTheRunAsItWas) {
  LiveWindow live;
  live.HoldAt(120);
  live.logic.Activate();
  const std::string before = FieldHash(live.logic.CurrentSimulation());
  const std::string sessionBefore = live.logic.SessionText();

  std::string good = live.logic.SessionText();
  const BadFile files[] = {
      {"empty", "", "the file is empty"},
      {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "line 1: not an Orvane session"},
      {"not a session", "run 10\nhash\n", "line 1: not an Orvane session"},
      {"future version", "# orvane session 2\nreset\nuntil 5\ncheck " + Hash + "\n",
       "line 1: this is a session of version 2, newer"},
      {"truncated", good.substr(0, good.size() - 20), "line 4: check takes a SHA-256"},
      {"cut at a line", good.substr(0, good.find("until")), "line 2: the session ends here"},
      {"100 MB", std::string(100u << 20, '#'), "the file holds 104857600 bytes"},
      {"a line of 1 MB", "# orvane session 1\n# " + std::string(1u << 20, 'x') + "\n",
       "line 2: the line is 1048578 characters long"},
      {"back in passes",
       Lines({"# orvane session 1", "reset", "until 50", "slider 3", "until 40", "check " + Hash}),
       "line 5: until 40 goes back before pass 50 of line 3"},
      {"malformed", Lines({"# orvane session 1", "reset", "slider 101", "check " + Hash}),
       "line 3: P must be an integer from 0 to 100"},
      {"unknown", Lines({"# orvane session 1", "run 5", "check " + Hash}),
       "line 2: 'run' is no command of a session"},
      {"binary after the header", std::string("# orvane session 1\nreset\n\0\x02\n", 26),
       "line 3: byte 0x00 at column 1 is not text"},
  };
  for (const BadFile& file : files) {
    const auto read = ReadSession(file.text);
    const auto* fault = std::get_if<SessionFault>(&read);
    // Stops the test here, since the next line reads through the pointer.
    ASSERT_NE(fault, nullptr) << file.what;
    EXPECT_EQ(fault->Message().rfind(file.message, 0), 0u) << file.what << ": " << fault->Message();
  }
  EXPECT_EQ(FieldHash(live.logic.CurrentSimulation()), before);
  EXPECT_EQ(live.logic.SessionText(), sessionBefore);
}

TEST(Session, ACancelledReplayTakenOverHoldsAtItsPassAndRecordsOn) {
  LiveWindow saved;
  UseForAWhile(saved);
  SessionReplay replay(Read(saved.logic.SessionText()));
  // Stops partway: the saved session is longer than 1000 passes, which the next line makes sure
  // of.
  replay.Advance(1000);
  ASSERT_FALSE(replay.Done());

  LiveWindow window;
  window.logic.TakeOver(replay.Logic(), replay.CurrentPicture());
  EXPECT_EQ(window.logic.PassesMade(), 1000);
  EXPECT_TRUE(window.logic.CurrentSimulation().state.Holding);
  EXPECT_EQ(FieldHash(window.logic.CurrentSimulation()),
            FieldHash(replay.Logic().CurrentSimulation()));

  // The window goes on from there, and what it saves replays to where it got.
  window.HoldAt(1600);
  window.logic.MoveSlider(10);
  window.logic.ToggleRun();
  SessionReplay again(Read(window.logic.SessionText()));
  ReplayAll(again);
  EXPECT_TRUE(again.Identical());
  ExpectSameRun(again.Logic(), again.CurrentPicture(), window);
}

// The window opens a session in a pump of its run: the run ends there, before the
// pass, and the replayed field stays.
TEST(Session, TakenOverInThePumpOfARunTheRunEndsBeforeItsPass) {
  LiveWindow saved;
  UseForAWhile(saved);
  SessionReplay replay(Read(saved.logic.SessionText()));
  ReplayAll(replay);

  LiveWindow window;
  window.At(40,
            [&replay](MainWindowLogic& l) { l.TakeOver(replay.Logic(), replay.CurrentPicture()); });
  window.logic.Activate();
  EXPECT_FALSE(window.logic.LoopActive());
  ExpectSameRun(window.logic, window.picture, saved);
}

}  // namespace

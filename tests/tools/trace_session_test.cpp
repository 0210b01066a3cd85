// orvane-trace on sessions the window's logic saved: every check passes and the
// field, state and picture are the window's; a pass number changed in the file
// shows as `check differs at pass N` at the right N with status 3; and `hash` and
// `check` read their arguments as the other commands do.

#include <algorithm>
#include <string>

#include "tests/support/live_session.h"
#include "tests/tools/trace_fixture.h"
#include "tests/tools/trace_pictures.h"
#include "tools/scenario_runner.h"
#include "window/field_hash.h"

namespace {

using TraceSessionTest = TraceTest;

// The saved session is itself a scenario, so the commands added after its text run on the state
// the replay ends in.
TEST_F(TraceSessionTest, ReplaysASavedSessionToTheWindowsFieldAndPicture) {
  LiveWindow live;
  UseForAWhile(live);
  const std::string session = live.logic.SessionText();
  const TraceRun run = Run(session + "hash\nimage " + PathFor("end.png") + "\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_FALSE(lines.empty());
  const std::vector<std::string> sessionLines = Lines(session);
  // The expected number of passing checks is counted from the session's own text, so it follows
  // whatever UseForAWhile makes the window save.
  const auto checks =
      std::count_if(sessionLines.begin(), sessionLines.end(),
                    [](const std::string& line) { return line.starts_with("check "); });
  ASSERT_GT(checks, 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "check ok"), checks);
  // The one line beyond the checks is the hash, so nothing else may be printed, not even by the
  // image command.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "check ok") + 1, std::ptrdiff_t(lines.size()));
  EXPECT_EQ(lines.back(), FieldHash(live.logic.CurrentSimulation()));
  const DecodedImage image = ReadPng(PathFor("end.png"));
  EXPECT_EQ(MismatchedPixels(image.rgb.data(), live.picture), 0u);
}

TEST_F(TraceSessionTest, AChangedPassNumberDiffersAtTheRightPassAndEndsWithStatusThree) {
  LiveWindow live;
  live.HoldAt(3000);
  // The hold and the slider move are both set up before Activate starts the run. The move made at
  // pass 1500 is saved after 1499 finished passes, hence the "until 1499" looked for below.
  live.At(1500, [](MainWindowLogic& l) { l.MoveSlider(20); });
  live.logic.Activate();
  std::string session = live.logic.SessionText();
  const std::size_t at = session.find("until 1499\n");
  ASSERT_NE(at, std::string::npos) << session;
  // "until " takes six characters, so at + 6 is the '1' and at + 8 the first '9'.
  session[at + 8] = '8';  // until 1489
  const TraceRun run = Run(session + "hash\n");
  EXPECT_EQ(run.status, 3) << run.err;
  // The whole output is compared: the replay stops at the first check that differs, so the hash
  // command at the end prints nothing.
  EXPECT_EQ(run.out, "check differs at pass 1489\n");
}

TEST_F(TraceSessionTest, HashPrintsTheFieldsSha256) {
  // until names a total, not a further count: after 25 passes, "until 40" makes 15 more.
  const TraceRun run = Run("run 25\nslider 10\nuntil 40\nhash\n");
  ASSERT_EQ(run.status, 0) << run.err;
  std::ostringstream ignored;
  ScenarioRunner runner(ignored);
  runner.Execute(RunCommand{25});
  runner.Execute(SliderCommand{10});
  runner.Execute(UntilCommand{40});
  EXPECT_EQ(run.out, FieldHash(runner.CurrentSimulation()) + "\n");
}

TEST_F(TraceSessionTest, RefusesAMalformedHashAndAPassGoneBy) {
  struct Case {
    std::string scenario;
    std::string error;
  };
  const Case cases[] = {
      {"check " + std::string(63, 'a') + "\n", "line 1: check takes a SHA-256 of 64 lowercase"},
      {"check " + std::string(64, 'A') + "\n", "line 1: check takes a SHA-256 of 64 lowercase"},
      {"check\n", "line 1: check takes 1 argument"},
      {"hash 1\n", "line 1: hash takes 0 arguments"},
      {"run 10\nuntil 9\n", "line 2: until 9 goes back: 10 passes are made already"},
      {"until -1\n", "line 1: P must be an integer from 0"},
  };
  for (const Case& c : cases) {
    const TraceRun run = Run(c.scenario);
    EXPECT_EQ(run.status, 2) << c.scenario;
    // rfind from position 0 matches only at the start, so a message may go on after the expected
    // words.
    EXPECT_EQ(run.err.rfind(c.error, 0), 0u) << c.scenario << run.err;
  }
}

}  // namespace

// orvane-trace run as a program on scenarios with a malformed line: the line is
// named on standard error with its reason, the status is 2, the lines before it
// ran and nothing after it did.

#include <filesystem>

#include "tests/tools/trace_fixture.h"

namespace {

struct MalformedCase {
  const char* what;
  std::string line;
  const char* reason;  // a piece of the reason that names the fault
};

const std::vector<MalformedCase> MalformedCases = {
    {"unknown command", "jump 3", "unknown command 'jump'"},
    {"missing argument", "run", "run takes 1 argument"},
    {"extra argument", "step twice", "step takes 0 arguments"},
    {"value out of range", "slider 101", "P must be an integer from 0 to 100"},
    {"cell outside the grid", "set rate 0 51 000000000000", "J must be an integer from 0 to 50"},
    {"not a number", "run 3x", "N must be an integer"},
    {"bad hex string", "set pressure 1 1 81000000000z", "12 hex digits"},
    {"unknown grid", "dump velocity", "grid must be accel, rate or pressure"},
    {"draw before the scale is set", "draw", "ScaleCount"},
    {"path that cannot be written", "image /nonexistent-directory/frame.ppm", "cannot write"},
};

TEST_F(TraceTest, MalformedLineStopsTheScenarioWithItsNumberAndReason) {
  for (const MalformedCase& c : MalformedCases) {
    SCOPED_TRACE(c.what);
    // Line 1 runs; the blank line and the comment still count.
    const TraceRun run = Run("mult 2\n\n# the next line is wrong\n" + c.line + "\nstate\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "") << "nothing after the malformed line runs";
    EXPECT_EQ(run.err.rfind("line 4: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
  }
}

TEST_F(TraceTest, LinesBeforeAMalformedLineHaveRun) {
  const TraceRun run = Run("state\nrun 0\nstate\n");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(Lines(run.out).size(), 15u) << "exactly the first listing";
  EXPECT_EQ(run.err.rfind("line 2: ", 0), 0u) << run.err;
}

TEST_F(TraceTest, ImageCutShortIsRemovedAndReportedAsMalformed) {
  const std::string path = PathFor("cut.ppm");
  TraceOptions small;
  small.fileSizeLimit = 4096;  // far below the 963,618 bytes of the image
  const TraceRun run = Run("reset\nimage " + path + "\nstate\n", small);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err.rfind("line 2: cannot write", 0), 0u) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_FALSE(std::filesystem::exists(path)) << "no partial image left behind";
}

}  // namespace

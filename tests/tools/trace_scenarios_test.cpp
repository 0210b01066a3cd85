// orvane-trace run as a program on whole scenarios: the listings it prints, the
// numbers they carry, the image it writes and the failures it reports.

#include "core/controls.h"
#include "core/run_state.h"
#include "core/simulation.h"
#include "tests/support/significant_digits.h"
#include "tests/tools/trace_fixture.h"
#include "tests/tools/trace_pictures.h"
#include "window/hex.h"

namespace {

// The set command takes its value as 12 hex digits, so 1.0 is converted once here for use in
// scenarios.
const std::string One = Real6ToHex(StoreReal6(1.0));
const std::string Largest = "ffffffffff7f";  // (2 - 2^-39) * 2^126, the top of the range

// In the order of the listing. Other tests here take the listing's length from this array, while
// the test of lines before a malformed one writes the same 15 as a literal.
const char* const StateNames[] = {"PiConst",      "DeltaT",     "LaplaceDivisor", "FrameMax",
                                  "DisplayScale", "Phase",      "PhaseStep",      "SourceColumn",
                                  "SourceRow",    "WallRowLow", "WallRowHigh",    "FreqMultiplier",
                                  "StepCount",    "ScaleCount", "Holding"};

TEST_F(TraceTest, StateListsEveryVariableInOrderWithItsStartValue) {
  const TraceRun run = Run("state\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  // Must hold before the loop, which indexes StateNames by the line number.
  ASSERT_EQ(lines.size(), std::size(StateNames));
  for (std::size_t k = 0; k < lines.size(); ++k)
    EXPECT_EQ(Words(lines[k]).at(0), StateNames[k]) << lines[k];

  const RunState start;
  // Not const, because operator[] adds a missing name with an empty value; such a name then fails
  // its comparison below.
  auto state = ReadState(lines);
  // Text that is not valid hex gives an empty optional, which equals no value, so it fails here
  // too.
  EXPECT_EQ(Real6FromHex(state["PiConst"]), start.PiConst);
  EXPECT_EQ(Real6FromHex(state["DeltaT"]), start.DeltaT);
  EXPECT_EQ(Real6FromHex(state["LaplaceDivisor"]), start.LaplaceDivisor);
  for (const char* zero : {"FrameMax", "DisplayScale", "Phase", "PhaseStep"})
    EXPECT_EQ(state[zero], "000000000000") << zero;
  EXPECT_EQ(state["SourceColumn"], "13");
  EXPECT_EQ(state["WallRowLow"], "10");
  EXPECT_EQ(state["StepCount"], "0");
  EXPECT_EQ(state["ScaleCount"], "0");
  EXPECT_EQ(state["Holding"], "1");
}

TEST_F(TraceTest, DumpShowsEveryCellOfTheZeroedStartGridAColumnPerLine) {
  const TraceRun run = Run("dump accel\ndump rate\ndump pressure\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 3u * GridColumns);
  for (const std::string& line : lines) {
    const std::vector<std::string> cells = Words(line);
    ASSERT_EQ(cells.size(), std::size_t(GridRows));
    for (const std::string& cell : cells) ASSERT_EQ(cell, "000000000000");
    // Words skips extra blanks, so only the length can show them: 51 cells of 12 digits and 50
    // single blanks make 51 * 13 - 1 = 662 characters.
    EXPECT_EQ(line.size(), GridRows * 13u - 1) << "one space between cells, none at the ends";
  }
}

TEST_F(TraceTest, FirstRunStartsFromTheResetAndAdvancesThePhaseByOneStep) {
  const TraceRun run = Run("run 1\nstate\n");
  ASSERT_EQ(run.status, 0) << run.err;
  auto state = ReadState(Lines(run.out));
  EXPECT_TRUE(AgreesTo(10, RealOf(state["Phase"]), "0.03926990812"));
  // The phase starts at zero, so after one pass it equals the step exactly, down to the printed
  // digits.
  EXPECT_EQ(state["PhaseStep"], state["Phase"]);
  EXPECT_EQ(state["StepCount"], "1");
  EXPECT_EQ(state["ScaleCount"], "3") << "one frame for the reset, one for the pass";
  EXPECT_EQ(state["Holding"], "1");
}

// The first cell's 0.03925981571 is the sine of 0.03926990812, the phase after one step. The
// second cell must be that same value or its exact negative, so it is compared without tolerance.
TEST_F(TraceTest, SourceKindDecidesTheSignOfTheSecondSourceCell) {
  for (const auto& [kind, sign] : {std::pair{"monop", 1.0}, std::pair{"dip", -1.0}}) {
    const TraceRun run = Run(std::string("source ") + kind + "\ndrive\ndump pressure\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const FieldGrid pressure = ReadDump(Lines(run.out));
    const Extended first = LoadReal6(pressure[13][12]);
    EXPECT_TRUE(AgreesTo(10, first, "0.03925981571")) << kind;
    EXPECT_EQ(LoadReal6(pressure[14][12]), sign * first) << kind;
  }
}

struct ImpulseCell {
  int i, j;
  const char *accel, *rate, *pressure;
};

// In the expected values a neighbour's accel of 18 gives a rate of 18 * 0.09 = 1.62 and a pressure
// of 1.62 * 0.09 = 0.1458. The centre's accel is minus the four neighbours' sum, -72, and its
// pressure is 0.99 - 0.5832 = 0.4068. The odd last digits matter, since 13 digits are compared.
// The diagonal cell stays 0 because one step reaches only direct neighbours.
TEST_F(TraceTest, UnitImpulseWithoutTubeSpreadsByOneStepToTheFourNeighbours) {
  const TraceRun run =
      Run("tube 0\nset pressure 50 25 " + One + "\nstep\ndump accel\ndump rate\ndump pressure\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  const FieldGrid accel = ReadDump(lines, 0);
  const FieldGrid rate = ReadDump(lines, GridColumns);
  const FieldGrid pressure = ReadDump(lines, 2 * GridColumns);
  const ImpulseCell cells[] = {
      {50, 25, "-72", "-6.480000000003", "0.4067999999993"},
      {49, 25, "18", "1.620000000001", "0.1458000000002"},
      {51, 25, "18", "1.620000000001", "0.1458000000002"},
      {50, 24, "18", "1.620000000001", "0.1458000000002"},
      {50, 26, "18", "1.620000000001", "0.1458000000002"},
      {51, 26, "0", "0", "0"},
  };
  for (const ImpulseCell& c : cells) {
    SCOPED_TRACE(testing::Message() << "cell (" << c.i << ", " << c.j << ")");
    EXPECT_TRUE(AgreesTo(13, LoadReal6(accel[c.i][c.j]), c.accel));
    EXPECT_TRUE(AgreesTo(13, LoadReal6(rate[c.i][c.j]), c.rate));
    EXPECT_TRUE(AgreesTo(13, LoadReal6(pressure[c.i][c.j]), c.pressure));
  }
}

TEST_F(TraceTest, OverflowInAStepIsReportedOnceKeepsEarlierStoresAndTheRunnerGoesOn) {
  // Sweep 1 reaches column 0 long before the huge cell and the last cell never.
  const std::string marker = Real6ToHex(StoreReal6(0.75));
  const TraceRun run = Run("set accel 0 0 " + marker + "\nset accel 100 50 " + marker +
                           "\nset pressure 50 25 " + Largest + "\nstep\ndump accel\nstate\n");
  ASSERT_EQ(run.status, 0) << run.err;
  // An overflow is a result of the scenario, not a fault in it: it is told on standard output, in
  // its place among the dumps, and the status stays 0.
  EXPECT_EQ(run.err, "");
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 1 + GridColumns + std::size(StateNames));
  EXPECT_EQ(lines[0], "failure: Floating point overflow");
  const FieldGrid accel = ReadDump(lines, 1);
  EXPECT_EQ(accel[0][0], Real6Zero) << "stored before the failing store";
  EXPECT_EQ(Real6ToHex(accel[100][50]), marker) << "never reached";
}

// Zeros whose other bytes are set load as 0; a failing step that does not reach them
// leaves their bytes, also when it fails again after them.
TEST_F(TraceTest, AFailingStepLeavesTheBytesOfZerosItDidNotReach) {
  const TraceRun run =
      Run("run 40\nset accel 70 5 00112233445f\nset rate 90 40 000000000080\n"
          "set pressure 22 20 ffffffffff7f\nstep\ndump accel\nstep\ndump rate\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 2 + 2 * GridColumns);
  EXPECT_EQ(lines[0], "failure: Floating point overflow");
  // Compared as hex text, because as numbers these bytes and a plain zero are both 0.
  EXPECT_EQ(Real6ToHex(ReadDump(lines, 1)[70][5]), "00112233445f");
  EXPECT_EQ(lines[1 + GridColumns], "failure: Floating point overflow");
  EXPECT_EQ(Real6ToHex(ReadDump(lines, 2 + GridColumns)[90][40]), "000000000080");
}

TEST_F(TraceTest, OverflowDuringARunEndsItHeldWithoutCountingTheFailedPass) {
  const TraceRun run = Run("run 1\nset pressure 50 25 " + Largest + "\nrun 5\nstate\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 1 + std::size(StateNames));
  EXPECT_EQ(lines[0], "failure: Floating point overflow");
  // The failure line may stay in: it has four words, and ReadState takes only lines of exactly
  // two.
  auto state = ReadState(lines);
  EXPECT_EQ(state["Holding"], "1");
  // The one pass counted is that of the first run; the run of 5 failed before completing any.
  EXPECT_EQ(state["StepCount"], "1");
}

TEST_F(TraceTest, ImageIsTheRunsPictureAsBinaryPpmRowsFromTheTop) {
  for (const int passes : {0, 25}) {
    SCOPED_TRACE(testing::Message() << passes << " passes");
    const std::string path = PathFor("frame.ppm");
    // The picture without passes needs reset, because run refuses a count of 0.
    const std::string scenario = passes == 0 ? "reset\n" : "run " + std::to_string(passes) + "\n";
    const TraceRun run = Run(scenario + "image " + path + "\n");
    ASSERT_EQ(run.status, 0) << run.err;

    const std::vector<unsigned char> file = ReadBytes(path);
    const std::string header = "P6\n801 401\n255\n";
    // 15 bytes of header and 801 * 401 * 3 = 963,603 of pixels make 963,618. Checked first, since
    // the comparisons below read the file's bytes without bounds.
    ASSERT_EQ(file.size(), header.size() + 801u * 401u * 3u);
    ASSERT_TRUE(std::equal(header.begin(), header.end(), file.begin()));

    EXPECT_EQ(MismatchedPixels(file.data() + header.size(), ReferencePicture(passes)), 0u);
  }
}

TEST_F(TraceTest, ScenarioThatCannotBeReadOrOutputThatCannotBeWrittenIsNoSuccess) {
  TraceOptions full;
  // This device opens normally and fails each write for lack of space, so the program can notice
  // only by checking its writes, buffered ones included.
  full.outputPath = "/dev/full";
  const TraceRun unwritten = Run("state\n", full);
  EXPECT_EQ(unwritten.status, 1);
  EXPECT_NE(unwritten.err.find("cannot write standard output"), std::string::npos) << unwritten.err;

  TraceOptions directoryAsInput;
  directoryAsInput.inputPath = directory;  // opens, but every read fails
  const TraceRun unread = Run("", directoryAsInput);
  // A failed read ends input much as the end of a file does; the status of 1 keeps it apart from
  // an empty scenario.
  EXPECT_EQ(unread.status, 1);
  EXPECT_NE(unread.err.find("cannot read the scenario"), std::string::npos) << unread.err;
}

}  // namespace

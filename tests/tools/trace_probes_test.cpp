// orvane-trace's probe commands: how they read, and what the program writes with
// them. The CSV's columns agree with `dump pressure` at every pass, its bytes and
// the graph's picture with those of the window's logic driven by the same actions,
// and bad placings and unwritable paths are refused with nothing changed.

#include <gtest/gtest.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "canvas/probe_graph.h"
#include "tests/support/holding_window.h"
#include "tests/tools/trace_fixture.h"
#include "tests/tools/trace_pictures.h"
#include "tools/scenario_reader.h"
#include "window/main_window_logic.h"
#include "window/probe_series.h"

namespace {

using Action = ProbeCommand::Action;

// Parses lines only; nothing runs. Members a row leaves out, as for clear, are expected at their
// defaults, and the window row writes its cell as 0, 0 because the pass count comes after it.
TEST(ReadProbeLines, ReadsEveryFormWithItsArguments) {
  const std::pair<const char*, ScenarioCommand> cases[] = {
      {"probe add 13 12", ProbeCommand{Action::Add, 13, 12}},
      {"probe add 100 50", ProbeCommand{Action::Add, 100, 50}},
      {"probe remove 0 0", ProbeCommand{Action::Remove, 0, 0}},
      {"probe clear", ProbeCommand{Action::Clear}},
      {"probe fit", ProbeCommand{Action::Fit}},
      {"probe window 5000", ProbeCommand{Action::Window, 0, 0, 5000}},
      {"series out/probes.csv", SeriesCommand{"out/probes.csv"}},
      {"probe-image graph.png", ProbeImageCommand{"graph.png"}},
  };
  for (const auto& [line, expected] : cases) {
    const ScenarioLine read = ReadScenarioLine(line);
    const auto* command = std::get_if<ScenarioCommand>(&read);
    // std::get would throw for a line that did read as a command, but gtest evaluates the streamed
    // message only once the assertion has failed.
    ASSERT_NE(command, nullptr) << line << ": " << std::get<MalformedLine>(read).reason;
    EXPECT_TRUE(*command == expected) << line;
  }
}

TEST(ReadProbeLines, NamesTheFaultOfAMalformedLine) {
  // The lines are std::string so that one can hold a NUL: its length of 10 counts "series " (7),
  // the a, the NUL and the b, where a plain literal would end at the a. Reasons are matched as
  // substrings, so a row may give just the telling piece.
  const std::pair<std::string, const char*> cases[] = {
      {"probe", "probe takes add, remove, clear, window or fit, got nothing"},
      {"probe move 1 2", "probe takes add, remove, clear, window or fit, got 'move'"},
      {"probe add 13", "probe add takes 2 arguments (probe add I J), got 1"},
      {"probe add 1 2 3", "probe add takes 2 arguments (probe add I J), got 3"},
      {"probe remove", "probe remove takes 2 arguments (probe remove I J), got 0"},
      {"probe clear 1", "probe clear takes 0 arguments (probe clear), got 1"},
      {"probe add 101 0", "I must be an integer from 0 to 100, got '101'"},
      {"probe add 0 -1", "J must be an integer from 0 to 50, got '-1'"},
      {"probe add x 0", "I must be an integer from 0 to 100, got 'x'"},
      {"probe window 300", "the probes' graph shows 200, 1000 or 5000 passes, got '300'"},
      {"probe window 200x", "got '200x'"},
      {"series", "series takes 1 argument (series PATH), got 0"},
      {std::string("series a\0b", 10), "NUL"},
      {"probe-image a b", "probe-image takes 1 argument"},
  };
  for (const auto& [line, reason] : cases) {
    const ScenarioLine read = ReadScenarioLine(line);
    const auto* malformed = std::get_if<MalformedLine>(&read);
    ASSERT_NE(malformed, nullptr) << line;
    EXPECT_NE(malformed->reason.find(reason), std::string::npos)
        << line << ": " << malformed->reason;
  }
}

// A file that cannot be opened gives an empty string, so a missing file shows up as a failed
// comparison in the caller.
std::string ReadText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Splits at commas only, which works for the header because a cell is written with a blank, as in
// "p(13 12)". An empty field after a last comma would be dropped.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
  return fields;
}

// Dumps the pressure after each single pass, so the series, written once at the end, can be
// checked row by row against an independent record of the same run.
TEST_F(TraceTest, SeriesColumnsAgreeWithTheDumpOfEveryPass) {
  const int passes = 24;
  std::string scenario = "probe add 13 12\nprobe add 30 12\nprobe add 14 12\n";
  for (int pass = 0; pass < passes; ++pass) scenario += "run 1\ndump pressure\n";
  scenario += "series " + PathFor("probes.csv") + "\n";
  const TraceRun run = Run(scenario);
  ASSERT_EQ(run.status, 0) << run.err;

  const std::vector<std::string> dumps = Lines(run.out);
  const std::vector<std::string> csv = Lines(ReadText(PathFor("probes.csv")));
  ASSERT_EQ(csv.size(), passes + 1u);
  EXPECT_EQ(csv[0], "pass,p(13 12),hex(13 12),p(30 12),hex(30 12),p(14 12),hex(14 12)");
  const ProbeCell cells[] = {{13, 12}, {30, 12}, {14, 12}};
  for (int pass = 1; pass <= passes; ++pass) {
    const FieldGrid dumped = ReadDump(dumps, (pass - 1) * std::size_t{GridColumns});
    const std::vector<std::string> fields = Fields(csv[pass]);
    ASSERT_EQ(fields.size(), 7u) << csv[pass];
    EXPECT_EQ(fields[0], std::to_string(pass));
    // Field 0 is the pass; probe k has its decimal at 1 + 2k and its hex at 2 + 2k, so the third
    // probe ends the row at field 6.
    for (int k = 0; k < 3; ++k) {
      const Real6 cell = dumped[cells[k].column][cells[k].row];
      EXPECT_EQ(fields[2 + 2 * k], Real6ToHex(cell)) << "pass " << pass;
      // from_chars leaves value alone when it cannot parse, so an unreadable field compares as -1
      // and not as a 0 that a quiet cell would match.
      double value = -1;
      const std::string& decimal = fields[1 + 2 * k];
      std::from_chars(decimal.data(), decimal.data() + decimal.size(), value);
      // Compared exactly: the printed decimal needs enough digits to read back as the same number.
      EXPECT_EQ(value, Real6Value(cell)) << "pass " << pass << ": " << decimal;
    }
  }
}

// Plays one list of actions twice, through the program and through the window's logic in this
// process. The two lists must stay in step, order included, or the comparisons mean nothing.
TEST_F(TraceTest, SeriesAndGraphAreTheWindowsAfterTheSameActions) {
  const TraceRun run =
      Run("probe add 13 12\nrun 150\nprobe add 60 20\nrun 200\nclear\nrun 90\n"
          "probe add 40 30\nprobe remove 13 12\nrun 400\nprobe window 200\nprobe fit\n"
          "series " +
          PathFor("probes.csv") + "\nprobe-image " + PathFor("graph.png") + "\n");
  ASSERT_EQ(run.status, 0) << run.err;

  HoldingWindow window;
  MainWindowLogic logic(window);
  // The logic is built on the window, so the window can learn of the logic only afterwards, and
  // must before its first Run.
  window.logic = &logic;
  logic.AddProbe({13, 12});
  window.Run(150);
  logic.AddProbe({60, 20});
  window.Run(200);
  logic.Clear();
  window.Run(90);
  logic.AddProbe({40, 30});
  logic.RemoveProbe({13, 12});
  window.Run(400);
  logic.ShowProbePasses(200);
  // The source's probe set the scale; it stays until the fit.
  logic.FitProbeScale();
  EXPECT_EQ(ReadText(PathFor("probes.csv")), ProbeSeriesCsv(logic.CurrentProbes()));

  Picture graph(ProbeGraphWidth, ProbeGraphHeight);
  Canvas canvas(graph);
  logic.DrawProbeGraph(canvas);
  const DecodedImage written = ReadPng(PathFor("graph.png"));
  // Both sizes are asserted first because MismatchedPixels steps through the decoded bytes by the
  // expected picture's size and would run past the end of a smaller image.
  ASSERT_EQ(written.width, ProbeGraphWidth);
  ASSERT_EQ(written.height, ProbeGraphHeight);
  EXPECT_EQ(MismatchedPixels(written.rgb.data(), graph), 0u);
  // Both lines are there, not a blank graph equal to another blank graph.
  std::set<Colour> colours;
  for (int y = 0; y < graph.Height(); ++y)
    for (int x = 0; x < graph.Width(); ++x) colours.insert(graph.Pixel(x, y));
  // The first of three probes was removed, and the two left keep colours 1 and 2 instead of moving
  // up to 0 and 1.
  EXPECT_TRUE(colours.contains(ProbeColours[1]));
  EXPECT_TRUE(colours.contains(ProbeColours[2]));
}

// Standard error is compared whole, so one line and nothing else may be printed. The last row is
// refused for its value alone: 101 lies outside J's range whatever probes exist.
TEST_F(TraceTest, BadPlacingsAreRefusedWithTheProbesReason) {
  const std::pair<std::string, std::string> cases[] = {
      {"probe add 13 12\nprobe add 13 12\n", "line 2: There is a probe at cell (13, 12) already"},
      {"probe add 1 1\nprobe add 2 2\nprobe add 3 3\nprobe add 4 4\nprobe add 5 5\n",
       "line 5: No probe at cell (5, 5): there are 4 probes already, the most there can be"},
      {"probe remove 1 1\n", "line 1: There is no probe at cell (1, 1) to remove"},
      {"probe add 1 101\n", "line 1: J must be an integer from 0 to 50, got '101'"},
  };
  for (const auto& [scenario, error] : cases) {
    const TraceRun run = Run(scenario);
    EXPECT_EQ(run.status, 2) << scenario;
    EXPECT_EQ(run.err, error + "\n") << scenario;
  }
}

TEST_F(TraceTest, ASeriesThatCannotBeWrittenLeavesTheFileBeforeIt) {
  std::ofstream(PathFor("kept.csv"), std::ios::binary) << "the series before";
  TraceOptions small;
  small.fileSizeLimit = 100;  // below the series of 50 passes
  const TraceRun run =
      Run("probe add 13 12\nrun 50\nseries " + PathFor("kept.csv") + "\nstate\n", small);
  // A status of 2 also shows that the program met the size limit and exited by itself; a process
  // that did not exit normally would give -1.
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err.rfind("line 3: cannot write '" + PathFor("kept.csv") + "': File too large", 0),
            0u)
      << run.err;
  EXPECT_EQ(ReadText(PathFor("kept.csv")), "the series before");

  const std::string nowhere = PathFor("no/such/folder/probes.csv");
  const TraceRun missing = Run("series " + nowhere + "\n");
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err.rfind("line 1: cannot write '" + nowhere + "'", 0), 0u) << missing.err;
  EXPECT_FALSE(std::filesystem::exists(nowhere));
}

}  // namespace

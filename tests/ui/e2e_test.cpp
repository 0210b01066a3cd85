// The built program in a real X server, driven as a user drives it: xdotool for
// the mouse and the keys, screenshots of its window for what the user sees.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "window_facts.h"
#include "x_session.h"

namespace {

using namespace std::chrono_literals;

constexpr auto Deadline = 20s;
// A sanitized program on a busy machine can take a while to bring up its window.
constexpr auto StartDeadline = 90s;

const std::string Title = WindowFacts().at("window_title");
const std::string WindowClass = WindowFacts().at("window_class");
const Place Image = ControlPlace("Image1");
const int ImageLeft = Image.left;
const int ImageTop = Image.top;
const int ImageWidth = Image.width;
const int ImageHeight = Image.height;
const Place RunButton = ControlPlace("Button4");
const Place ClearButton = ControlPlace("Button5");
const Place Slider = ControlPlace("ScrollBar1");

// A sanitized program is checked for leaks as it ends; what the system libraries
// keep is not its own.
constexpr const char* LeakOptions = "suppressions=" ORVANE_LEAK_SUPPRESSIONS;

// A screen colour (0xRRGGBB) from the facts' red,green,blue.
std::uint32_t ScreenColour(const std::string& words) {
  unsigned red = 0, green = 0, blue = 0;
  char comma = 0;
  std::istringstream(words) >> red >> comma >> green >> comma >> blue;
  return (red << 16) | (green << 8) | blue;
}
std::set<std::uint32_t> ScreenColours(std::initializer_list<const char*> lists) {
  std::set<std::uint32_t> colours;
  for (const char* list : lists)
    for (const std::string& words : FactWords(list)) colours.insert(ScreenColour(words));
  return colours;
}

const std::uint32_t ZeroPressure = ScreenColour(FactWords("faint_colours").at(0));
const std::uint32_t Black = ScreenColour(WindowFacts().at("wall_colour"));
// Every colour the field map draws: black walls and sources, the white profile and
// the cells' colours of either sign.
const std::set<std::uint32_t> FieldColours = ScreenColours(
    {"faint_colours", "positive_colours", "negative_colours", "wall_colour", "profile_colour"});

bool IsFieldColour(std::uint32_t colour) { return FieldColours.contains(colour); }

// The tests start one program after another on one server, so the server must take
// the next client the moment the last one has left.
TEST(XServer, TakesANewClientTheMomentTheLastOneLeaves) {
  if (!ToolAvailable("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  const XSession server;
  for (int client = 0; client < 200; ++client) {
    const std::optional<std::string> unreachable = server.Unreachable();
    ASSERT_FALSE(unreachable) << "client " << client << ": " << *unreachable;
  }
}

class ProgramWindow : public testing::Test {
 protected:
  static void SetUpTestSuite() { session = std::make_unique<XSession>(); }
  static void TearDownTestSuite() { session.reset(); }

  void SetUp() override {
    for (const char* tool : {"Xvfb", "xdotool", "import", "xprop"})
      if (!ToolAvailable(tool)) GTEST_SKIP() << tool << " is not installed";
    const std::optional<std::string> unreachable = session->Unreachable();
    ASSERT_FALSE(unreachable) << *unreachable;
    program = std::make_unique<ChildProcess>(
        std::vector<std::string>{ORVANE_BINARY},
        std::vector<std::pair<std::string, std::string>>{
            {"QT_QPA_PLATFORM", ""}, {"QT_SCALE_FACTOR", ""}, {"LSAN_OPTIONS", LeakOptions}});
    // A program that ended has nothing more to show: the wait stops there, and the
    // failure gives its status and what it said.
    bool ended = false;
    ASSERT_TRUE(PollUntil(
        [this, &ended] {
          ended = program->WaitForExit(0ms).has_value();
          if (ended) return true;
          const ToolResult found = RunTool({"xdotool", "search", "--name", "^" + Title + "$"});
          window = found.output.substr(0, found.output.find('\n'));
          return found.exitCode == 0 && !window.empty();
        },
        StartDeadline))
        << "the window never appeared; " << ProgramState();
    ASSERT_FALSE(ended) << "the window never appeared; " << ProgramState();
    ASSERT_TRUE(PollUntil([this] { return FieldDrawn(Shot()); }, Deadline))
        << "the field was never drawn; " << ProgramState();
  }

  // Whether the program still runs, and what it wrote on standard error if not.
  std::string ProgramState() {
    const std::optional<int> exitCode = program->WaitForExit(0ms);
    if (!exitCode) return "the program is still running";
    return "the program ended with status " + std::to_string(*exitCode) + ": " +
           program->ErrorOutput();
  }

  Screenshot Shot() {
    std::optional<Screenshot> shot = CaptureWindow(window);
    return shot ? *shot : Screenshot{};
  }

  static bool FieldDrawn(const Screenshot& shot) {
    if (shot.width < ImageLeft + ImageWidth || shot.height < ImageTop + ImageHeight) return false;
    for (int y = ImageTop; y < ImageTop + ImageHeight; y += 7)
      for (int x = ImageLeft; x < ImageLeft + ImageWidth; x += 7)
        if (!IsFieldColour(shot.At(x, y))) return false;
    return true;
  }

  static bool SamePicture(const Screenshot& a, const Screenshot& b) {
    return a.width == b.width && a.height == b.height &&
           a.SameRegion(b, ImageLeft, ImageTop, ImageWidth, ImageHeight);
  }

  // Screen colour of four points inside the square of cell (i, j), clear of its edges.
  static std::vector<std::uint32_t> CellSamples(const Screenshot& shot, int i, int j) {
    const int x = ImageLeft + 8 * i;
    const int y = ImageTop + 8 * j;
    return {shot.At(x + 1, y + 1), shot.At(x + 6, y + 1), shot.At(x + 1, y + 6),
            shot.At(x + 6, y + 6)};
  }
  // The profile line may cross a square, but it is one pixel wide and white.
  static bool CellBlack(const Screenshot& shot, int i, int j) {
    for (const std::uint32_t colour : CellSamples(shot, i, j))
      if (colour == Black) return true;
    return false;
  }
  static bool CellHasNoBlack(const Screenshot& shot, int i, int j) {
    for (const std::uint32_t colour : CellSamples(shot, i, j))
      if (colour == Black) return false;
    return true;
  }

  // Several clicks go one millisecond apart, so that a Run followed by a Hold leaves
  // only the passes of that millisecond, however fast the program runs.
  void Click(int x, int y, int clicks = 1) {
    ASSERT_EQ(
        RunTool({"xdotool", "mousemove", "--window", window, std::to_string(x), std::to_string(y),
                 "click", "--repeat", std::to_string(clicks), "--delay", "1", "1"})
            .exitCode,
        0);
  }

  void Keys(const std::string& key, int count) {
    std::vector<std::string> command = {"xdotool", "key"};
    for (int k = 0; k < count; ++k) command.push_back(key);
    ASSERT_EQ(RunTool(command).exitCode, 0);
  }

  // Waits until two screenshots in a row show the same picture, and returns it.
  std::optional<Screenshot> StillPicture() {
    Screenshot before = Shot();
    Screenshot now;
    if (!PollUntil(
            [&] {
              now = Shot();
              if (SamePicture(before, now)) return true;
              before = now;
              return false;
            },
            Deadline))
      return std::nullopt;
    return now;
  }

  static std::unique_ptr<XSession> session;
  std::unique_ptr<ChildProcess> program;
  std::string window;
};

std::unique_ptr<XSession> ProgramWindow::session;

TEST_F(ProgramWindow, OpensWithItsTitleAndClassAndShowsAMovingFieldOf801By401Pixels) {
  EXPECT_EQ(RunTool({"xdotool", "getwindowname", window}).output, Title + "\n");
  EXPECT_NE(RunTool({"xprop", "-id", window, "WM_CLASS"}).output.find("\"" + WindowClass + "\""),
            std::string::npos);

  const Screenshot first = Shot();
  EXPECT_EQ(std::to_string(first.width) + "x" + std::to_string(first.height),
            WindowFacts().at("client_size"));
  for (int y : {ImageTop, 200, ImageTop + ImageHeight - 1}) {
    EXPECT_TRUE(IsFieldColour(first.At(ImageLeft, y)));
    EXPECT_TRUE(IsFieldColour(first.At(ImageLeft + ImageWidth - 1, y)));
    EXPECT_FALSE(IsFieldColour(first.At(ImageLeft - 1, y))) << "left of the picture";
    EXPECT_FALSE(IsFieldColour(first.At(ImageLeft + ImageWidth, y))) << "right of the picture";
  }
  for (int x : {ImageLeft, 400, ImageLeft + ImageWidth - 1}) {
    EXPECT_FALSE(IsFieldColour(first.At(x, ImageTop - 1))) << "above the picture";
    EXPECT_FALSE(IsFieldColour(first.At(x, ImageTop + ImageHeight))) << "below the picture";
  }
  for (int i = 15; i <= 45; ++i) {
    EXPECT_TRUE(CellBlack(first, i, 10)) << "wall cell " << i << ", 10";
    EXPECT_TRUE(CellBlack(first, i, 14)) << "wall cell " << i << ", 14";
  }
  EXPECT_TRUE(PollUntil([&] { return !SamePicture(first, Shot()); }, Deadline))
      << "the field does not move";
}

TEST_F(ProgramWindow, ArrowKeysMoveTheSliderThatHasTheFocusAtStartUp) {
  const Screenshot start = Shot();
  const auto sliderMatches = [&](bool same) {
    return start.SameRegion(Shot(), Slider.left, Slider.top, Slider.width, Slider.height) == same;
  };
  Keys("Right", 20);
  EXPECT_TRUE(PollUntil([&] { return sliderMatches(false); }, Deadline)) << "Right did nothing";
  Keys("Left", 20);
  EXPECT_TRUE(PollUntil([&] { return sliderMatches(true); }, Deadline))
      << "Left did not bring the slider back";
}

TEST_F(ProgramWindow, HoldFreezesThePictureClrLeavesItAndTheNextRunStartsCleared) {
  // Far from the source, where a few passes after a clear leave the field at zero.
  const auto farCellsAtZero = [](const Screenshot& shot) {
    for (int i = 80; i < 100; ++i)
      for (int j = 35; j < 50; ++j)
        for (const std::uint32_t colour : CellSamples(shot, i, j))
          if (colour != ZeroPressure) return false;
    return true;
  };
  ASSERT_TRUE(PollUntil([&] { return !farCellsAtZero(Shot()); }, Deadline))
      << "the waves never reached the far corner";

  Click(RunButton.MiddleX(), RunButton.MiddleY());
  const std::optional<Screenshot> held = StillPicture();
  ASSERT_TRUE(held) << "the picture never stood still after Hold";
  EXPECT_TRUE(SamePicture(*held, Shot()));

  Click(ClearButton.MiddleX(), ClearButton.MiddleY());
  EXPECT_TRUE(SamePicture(*held, Shot())) << "Clr while held redrew the picture";

  Click(RunButton.MiddleX(), RunButton.MiddleY(), 2);  // Run and Hold again at once: a few passes
  const std::optional<Screenshot> restarted = StillPicture();
  ASSERT_TRUE(restarted);
  EXPECT_FALSE(SamePicture(*held, *restarted));
  EXPECT_TRUE(farCellsAtZero(*restarted));
}

TEST_F(ProgramWindow, TubeWidthSelectionMovesTheBlackWalls) {
  // The items of "Tube width" share its 131-pixel inner width; the circles stand
  // at the left of each quarter.
  const auto tubeItemX = [](int item) { return 488 + 3 + 131 * item / 4 + 7; };
  constexpr int TubeItemY = 445;

  Click(tubeItemX(0), TubeItemY);
  EXPECT_TRUE(PollUntil(
      [&] {
        const Screenshot shot = Shot();
        return CellHasNoBlack(shot, 30, 10) && CellHasNoBlack(shot, 30, 14);
      },
      Deadline))
      << "the walls stayed with no tube";

  Click(tubeItemX(1), TubeItemY);
  EXPECT_TRUE(PollUntil(
      [&] {
        const Screenshot shot = Shot();
        return CellBlack(shot, 30, 11) && CellBlack(shot, 30, 13) && CellHasNoBlack(shot, 30, 10) &&
               CellHasNoBlack(shot, 30, 14);
      },
      Deadline))
      << "the walls of tube width 1 did not appear";
}

TEST_F(ProgramWindow, ClosingWhileRunningKeepsTheWindowAndTheRunUntilHoldThenExitsWithZero) {
  ASSERT_TRUE(RequestClose(window));
  Screenshot last = Shot();
  for (int change = 0; change < 3; ++change) {
    EXPECT_TRUE(PollUntil(
        [&] {
          const Screenshot now = Shot();
          if (SamePicture(last, now)) return false;
          last = now;
          return true;
        },
        Deadline))
        << "the run stopped after the close request";
  }
  EXPECT_FALSE(program->WaitForExit(0ms).has_value()) << "the program ended while running";

  Click(RunButton.MiddleX(), RunButton.MiddleY());
  EXPECT_EQ(program->WaitForExit(Deadline), std::optional<int>(0)) << program->ErrorOutput();
}

TEST(ProgramStart, WithoutADisplaySaysSoInOneLineAndFails) {
  ChildProcess program({ORVANE_BINARY},
                       {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}});
  const std::optional<int> exitCode = program.WaitForExit(Deadline);
  ASSERT_TRUE(exitCode.has_value());
  EXPECT_NE(*exitCode, 0);
  const std::string errors = program.ErrorOutput();
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  EXPECT_NE(errors.find("no display"), std::string::npos) << errors;
}

}  // namespace

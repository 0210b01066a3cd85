// The probes' record in the built program under a real X server, placed and
// saved through the picture's menu and its dialogs as a person does it with the
// mouse and the keys, and compared byte for byte with orvane-trace's series
// after the same actions.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "window/window_description.h"
#include "window_facts.h"
#include "x_session.h"

namespace {

using namespace std::chrono_literals;

constexpr auto Deadline = 20s;
// A sanitized program on a busy machine can take a while to bring up its window.
constexpr auto StartDeadline = 90s;
constexpr int CellPixels = 8;

const Place Image = ControlPlace("Image1");
const Place RunButton = ControlPlace("Button4");
const Place ClearButton = ControlPlace("Button5");

std::uint32_t ScreenColour(const std::string& words) {
  unsigned red = 0, green = 0, blue = 0;
  char comma = 0;
  std::istringstream(words) >> red >> comma >> green >> comma >> blue;
  return (red << 16) | (green << 8) | blue;
}
const std::uint32_t ZeroPressure = ScreenColour(FactWords("faint_colours").at(0));

std::set<std::uint32_t> FieldColours() {
  std::set<std::uint32_t> colours;
  for (const char* list :
       {"faint_colours", "positive_colours", "negative_colours", "wall_colour", "profile_colour"})
    for (const std::string& words : FactWords(list)) colours.insert(ScreenColour(words));
  return colours;
}

constexpr const char* LeakOptions = "suppressions=" ORVANE_LEAK_SUPPRESSIONS;

std::string FileText(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The pass of the CSV's last line, which begins with it.
long LastPass(const std::string& csv) {
  const std::size_t end = csv.find_last_not_of('\n');
  const std::size_t start = csv.rfind('\n', end);
  if (end == std::string::npos || start == std::string::npos) return 0;
  return std::stol(csv.substr(start + 1));
}

// The items of the picture's menu are reached with the arrow keys: from a menu
// just opened, Down reaches the first item and Up the last. Each item below is
// reached over items that are enabled where it is used (Step one pass while held,
// Remove all probes with a probe), so the count holds whatever the style does with
// a disabled item.
int MenuIndex(const std::string& name) {
  const std::vector<MenuItemDescription>& items = MainWindowDescription().pictureMenu;
  for (std::size_t at = 0; at < items.size(); ++at)
    if (items[at].name == name) return static_cast<int>(at);
  throw std::logic_error("the picture menu has no item " + name);
}
int DownTo(const std::string& name) { return MenuIndex(name) + 1; }
int UpTo(const std::string& name) {
  return static_cast<int>(MainWindowDescription().pictureMenu.size()) - MenuIndex(name);
}

class ProbesInTheWindow : public testing::Test {
 protected:
  static void SetUpTestSuite() { session = std::make_unique<XSession>(); }
  static void TearDownTestSuite() { session.reset(); }

  void SetUp() override {
    for (const char* tool : {"Xvfb", "xdotool", "import"})
      if (!ToolAvailable(tool)) GTEST_SKIP() << tool << " is not installed";
    const std::optional<std::string> unreachable = session->Unreachable();
    ASSERT_FALSE(unreachable) << *unreachable;
    char folderName[] = "/tmp/orvane-probes-e2e-XXXXXX";
    ASSERT_NE(mkdtemp(folderName), nullptr);
    folder = folderName;
    // Qt's own file dialog, which the keys below fill in, whatever the desktop's
    // theme would offer.
    program = std::make_unique<ChildProcess>(
        std::vector<std::string>{ORVANE_BINARY},
        std::vector<std::pair<std::string, std::string>>{{"QT_QPA_PLATFORM", ""},
                                                         {"QT_QPA_PLATFORMTHEME", ""},
                                                         {"QT_SCALE_FACTOR", ""},
                                                         {"LSAN_OPTIONS", LeakOptions}});
    ASSERT_TRUE(PollUntil(
        [this] {
          if (program->WaitForExit(0ms)) return true;
          const std::optional<std::string> found = WindowNamed(WindowFacts().at("window_title"));
          if (found) window = *found;
          return found.has_value();
        },
        StartDeadline))
        << "the window never appeared";
    ASSERT_FALSE(program->WaitForExit(0ms)) << program->ErrorOutput();
    const std::set<std::uint32_t> fieldColours = FieldColours();
    ASSERT_TRUE(PollUntil(
        [&] {
          const std::optional<Screenshot> shot = CaptureWindow(window);
          if (!shot || shot->width < Image.left + Image.width) return false;
          for (int y = Image.top; y < Image.top + Image.height; y += 7)
            for (int x = Image.left; x < Image.left + Image.width; x += 7)
              if (!fieldColours.contains(shot->At(x, y))) return false;
          return true;
        },
        Deadline))
        << "the field was never drawn";
  }

  void TearDown() override {
    if (!folder.empty()) std::filesystem::remove_all(folder);
  }

  static std::optional<std::string> WindowNamed(const std::string& name) {
    const ToolResult found =
        RunTool({"xdotool", "search", "--onlyvisible", "--name", "^" + name + "$"});
    const std::string first = found.output.substr(0, found.output.find('\n'));
    if (found.exitCode != 0 || first.empty()) return std::nullopt;
    return first;
  }
  // The program's windows on the screen: the main window, the probes' window and
  // a menu while it is open.
  static std::set<std::string> ProgramWindows() {
    std::istringstream found(RunTool({"xdotool", "search", "--onlyvisible", "--class",
                                      "^" + WindowFacts().at("window_class") + "$"})
                                 .output);
    std::set<std::string> windows;
    for (std::string id; found >> id;) windows.insert(id);
    return windows;
  }

  void Tool(const std::vector<std::string>& command) { ASSERT_EQ(RunTool(command).exitCode, 0); }

  // The keys go to the main window: a window shown without a window manager may
  // have taken the focus.
  void FocusMainWindow() { Tool({"xdotool", "windowfocus", "--sync", window}); }

  void ClickAt(int x, int y, int button = 1) {
    Tool({"xdotool", "mousemove", "--window", window, std::to_string(x), std::to_string(y), "click",
          std::to_string(button)});
  }
  void ClickCell(int column, int row, int button) {
    ClickAt(Image.left + CellPixels * column + CellPixels / 2,
            Image.top + CellPixels * row + CellPixels / 2, button);
  }

  // Opens the picture's menu with the right button on a cell, or by its key, and
  // picks the item that many presses of the arrow key away.
  void PickFromMenu(const std::vector<std::string>& open, const std::string& arrow, int presses) {
    const std::set<std::string> before = ProgramWindows();
    Tool(open);
    std::string menu;
    ASSERT_TRUE(PollUntil(
        [&] {
          for (const std::string& shown : ProgramWindows())
            if (!before.contains(shown)) menu = shown;
          return !menu.empty();
        },
        Deadline))
        << "the picture's menu did not open";
    std::vector<std::string> keys = {"xdotool", "key"};
    for (int press = 0; press < presses; ++press) keys.push_back(arrow);
    keys.push_back("Return");
    Tool(keys);
    ASSERT_TRUE(PollUntil([&] { return !ProgramWindows().contains(menu); }, Deadline))
        << "the picture's menu did not close";
  }
  std::vector<std::string> RightClickOn(int column, int row) {
    return {"xdotool",
            "mousemove",
            "--window",
            window,
            std::to_string(Image.left + CellPixels * column + CellPixels / 2),
            std::to_string(Image.top + CellPixels * row + CellPixels / 2),
            "click",
            "3"};
  }
  std::vector<std::string> MenuKey() {
    FocusMainWindow();
    return {"xdotool", "key", "shift+F10"};
  }

  // A dialog's window once it is shown, with the focus.
  std::string Dialog(const std::string& title) {
    std::optional<std::string> dialog;
    EXPECT_TRUE(PollUntil([&] { return (dialog = WindowNamed(title)).has_value(); }, Deadline))
        << "no dialog " << title;
    if (!dialog) return {};
    Tool({"xdotool", "windowfocus", "--sync", *dialog});
    return *dialog;
  }
  void WaitUntilGone(const std::string& title) {
    ASSERT_TRUE(PollUntil([&] { return !WindowNamed(title); }, Deadline))
        << "the dialog " << title << " stayed";
  }

  void AddProbeHere(int column, int row) {
    PickFromMenu(RightClickOn(column, row), "Down", DownTo("AddProbeHere"));
  }
  void RemoveProbeHere(int column, int row) {
    PickFromMenu(RightClickOn(column, row), "Up", UpTo("RemoveProbe"));
  }
  void AddProbeAtCell(int column, int row) {
    PickFromMenu(MenuKey(), "Up", UpTo("AddProbeAtCell"));
    if (Dialog("Add probe at cell").empty()) return;
    Tool({"xdotool", "key", "ctrl+a"});
    Tool({"xdotool", "type", std::to_string(column)});
    Tool({"xdotool", "key", "Tab", "ctrl+a"});
    Tool({"xdotool", "type", std::to_string(row)});
    Tool({"xdotool", "key", "Return"});
    WaitUntilGone("Add probe at cell");
  }
  // Saves through the menu and the file dialog, and returns what was written.
  std::string SaveProbeData(const std::string& name) {
    const std::filesystem::path path = folder / name;
    PickFromMenu(MenuKey(), "Up", UpTo("SaveProbeData"));
    if (Dialog("Save probe data").empty()) return {};
    Tool({"xdotool", "key", "ctrl+a"});
    Tool({"xdotool", "type", path.string()});
    Tool({"xdotool", "key", "Return"});
    EXPECT_TRUE(PollUntil([&] { return std::filesystem::exists(path); }, Deadline))
        << "nothing was saved as " << path;
    return FileText(path);
  }

  // The probes' window opens with the first probe, where a window manager would
  // place it: without one, over the main window, so it is moved aside.
  void MoveProbeWindowAside() {
    std::optional<std::string> probes;
    ASSERT_TRUE(PollUntil([&] { return (probes = WindowNamed("Probes")).has_value(); }, Deadline))
        << "the probes' window did not open with the first probe";
    Tool({"xdotool", "windowmove", "--sync", *probes, "0", "600"});
  }

  // Run, and hold once the waves have reached the far corner of the field.
  void RunUntilTheWavesAreFar() {
    FocusMainWindow();
    ClickAt(RunButton.MiddleX(), RunButton.MiddleY());
    const auto farCellMoved = [this] {
      const std::optional<Screenshot> shot = CaptureWindow(window);
      return shot &&
             shot->At(Image.left + CellPixels * 95, Image.top + CellPixels * 45) != ZeroPressure;
    };
    ASSERT_TRUE(PollUntil(farCellMoved, Deadline)) << "the waves never reached the far corner";
    ClickAt(RunButton.MiddleX(), RunButton.MiddleY());
  }

  // The series that orvane-trace writes after the scenario.
  std::string TraceSeries(const std::string& scenario) {
    const std::filesystem::path scenarioPath = folder / "scenario.txt";
    const std::filesystem::path seriesPath = folder / "trace.csv";
    std::ofstream(scenarioPath) << scenario << "series " << seriesPath.string() << "\n";
    const ToolResult traced =
        RunTool({"sh", "-c", "exec \"$0\" < \"$1\"", ORVANE_TRACE, scenarioPath.string()});
    EXPECT_EQ(traced.exitCode, 0) << traced.output;
    return FileText(seriesPath);
  }

  static std::unique_ptr<XSession> session;
  std::unique_ptr<ChildProcess> program;
  std::string window;
  std::filesystem::path folder;
};

std::unique_ptr<XSession> ProbesInTheWindow::session;

TEST_F(ProbesInTheWindow, SavedRecordIsTheTracesSeriesAfterTheSameActions) {
  // Held and cleared, so that the next run starts from the start-of-run reset as
  // the trace's first run does.
  ClickAt(RunButton.MiddleX(), RunButton.MiddleY());
  ClickAt(ClearButton.MiddleX(), ClearButton.MiddleY());

  AddProbeHere(20, 12);
  MoveProbeWindowAside();
  AddProbeAtCell(30, 20);
  RunUntilTheWavesAreFar();
  const std::string firstSave = SaveProbeData("first.csv");
  const long firstPasses = LastPass(firstSave);
  ASSERT_GT(firstPasses, 100) << firstSave.substr(0, 200);
  std::string scenario =
      "probe add 20 12\nprobe add 30 20\nrun " + std::to_string(firstPasses) + "\n";
  EXPECT_EQ(firstSave, TraceSeries(scenario));

  // A probe taken away and another placed while held, and single steps by key (a
  // key pressed during a step's pass is refused, so the count comes from the file).
  RemoveProbeHere(20, 12);
  AddProbeHere(60, 25);
  FocusMainWindow();
  Tool({"xdotool", "key", "ctrl+Right", "ctrl+Right", "ctrl+Right"});
  RunUntilTheWavesAreFar();
  const std::string secondSave = SaveProbeData("second.csv");
  const long secondPasses = LastPass(secondSave);
  ASSERT_GT(secondPasses, firstPasses);
  scenario += "probe remove 20 12\nprobe add 60 25\nrun " +
              std::to_string(secondPasses - firstPasses) + "\n";
  EXPECT_EQ(secondSave, TraceSeries(scenario));

  FocusMainWindow();
  Tool({"xdotool", "key", "ctrl+q"});
  EXPECT_EQ(program->WaitForExit(Deadline), std::optional<int>(0)) << program->ErrorOutput();
}

}  // namespace

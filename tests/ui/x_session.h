#pragma once
// A private X server for the end-to-end tests, and the tools that act on it as a
// user would: xdotool for the mouse and the keys, ImageMagick's import for
// screenshots, and a window manager's close request.

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Whether a program of that name lies on the PATH.
bool ToolAvailable(const std::string& name);

// The output and exit code of a tool, run to its end.
struct ToolResult {
  int exitCode;
  std::string output;
};
ToolResult RunTool(const std::vector<std::string>& arguments);

// A child process started with an environment of the test's own plus the given
// settings; an empty value removes the setting.
class ChildProcess {
 public:
  ChildProcess(const std::vector<std::string>& arguments,
               const std::vector<std::pair<std::string, std::string>>& settings);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t Pid() const { return pid_; }
  // Waits up to the deadline for the process to end; its exit code, or nothing if it
  // is still running (then it is left running).
  std::optional<int> WaitForExit(std::chrono::milliseconds deadline);
  // Standard error as far as the process has written it, once it has ended.
  std::string ErrorOutput() const;

 private:
  pid_t pid_ = -1;
  bool ended_ = false;
  int exitCode_ = -1;
  std::string errorFile_;
};

// An X server on a display number that it picks itself, set as the DISPLAY of
// the test process so that every tool started afterwards works on it.
class XSession {
 public:
  XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  bool Running() const { return !display_.empty(); }
  const std::string& Display() const { return display_; }
  // Nothing when the server is up and takes a new client now; otherwise what is
  // wrong, naming the display.
  std::optional<std::string> Unreachable() const;

 private:
  std::unique_ptr<ChildProcess> server_;
  std::string display_;
};

// A screenshot of one window, pixels as 0xRRGGBB.
struct Screenshot {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  std::uint32_t At(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
  bool SameRegion(const Screenshot& other, int left, int top, int width, int height) const;
};
std::optional<Screenshot> CaptureWindow(const std::string& window);

// Asks the window to close as a window manager does, with WM_DELETE_WINDOW.
bool RequestClose(const std::string& window);

// Polls the condition until it holds or the deadline passes; each poll runs X
// tools, which paces it.
bool PollUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline);

/*
 * Starts an X server and programs under test as child processes, and reads back their exit codes,
 * output and window pictures. XSession puts its display into this process's DISPLAY, which later
 * children inherit unless their settings replace it and which RequestClose connects to, so the
 * session must come first. RunTool runs a command to its end and returns its stdout, and
 * CaptureWindow builds on it. ChildProcess instead leaves its program running, with stderr in a
 * temporary file that lasts as long as the object.
 */
#include "x_session.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace {

// The pointers lead into the caller's strings, which must stay alive and unchanged until the spawn
// has returned. The closing null marks the end of the list for posix_spawnp.
std::vector<char*> ArgumentPointers(const std::vector<std::string>& arguments) {
  std::vector<char*> pointers;
  for (const std::string& argument : arguments)
    pointers.push_back(const_cast<char*>(argument.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

std::string ReadAll(int fd) {
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    // A signal that interrupts the read is no end of the output. Any other error ends the loop as
    // end of file does and keeps the text so far.
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  return text;
}

int ExitCodeOf(int status) {
  // Follows the shell's convention for a process killed by a signal: SIGKILL, number 9, gives 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

bool ToolAvailable(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream directories(path != nullptr ? path : "");
  std::string directory;
  while (std::getline(directories, directory, ':')) {
    if (!directory.empty() && access((directory + "/" + name).c_str(), X_OK) == 0) return true;
  }
  return false;
}

ToolResult RunTool(const std::vector<std::string>& arguments) {
  int output[2];
  // Close-on-exec keeps both pipe ends out of the child; the copy that dup2 makes as its stdout
  // does not carry the flag.
  if (pipe2(output, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  pid_t pid = -1;
  auto argv = ArgumentPointers(arguments);
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While this process held a write end, ReadAll would never see the end of the output.
  close(output[1]);
  if (spawned != 0) {
    close(output[0]);
    // 127 is also what a shell reports for a command it cannot find.
    return {127, {}};
  }
  // Read before waiting: a child that fills the pipe blocks until somebody reads, and would never
  // exit if the wait came first.
  ToolResult result{0, ReadAll(output[0])};
  close(output[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.exitCode = ExitCodeOf(status);
  return result;
}

ChildProcess::ChildProcess(const std::vector<std::string>& arguments,
                           const std::vector<std::pair<std::string, std::string>>& settings) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string setting = *entry;
    bool replaced = false;
    // The "=" belongs to the comparison, so a setting for DISPLAY leaves a variable such as
    // DISPLAY_NAME alone.
    for (const auto& [name, value] : settings) replaced |= setting.rfind(name + "=", 0) == 0;
    if (!replaced) environment.push_back(setting);
  }
  // An empty value removes the variable: the inherited entry was dropped above and none takes its
  // place.
  for (const auto& [name, value] : settings)
    if (!value.empty()) environment.push_back(name + "=" + value);

  char errorName[] = "/tmp/orvane-e2e-stderr-XXXXXX";
  // mkstemp writes the name it chose into errorName. A file, unlike a pipe, never blocks a child
  // that writes much while nobody reads.
  const int errorFd = mkstemp(errorName);
  if (errorFd < 0) throw std::runtime_error("cannot make a file for the child's stderr");
  errorFile_ = errorName;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, errorFd, STDERR_FILENO);
  auto argv = ArgumentPointers(arguments);
  auto envp = ArgumentPointers(environment);
  const int spawned = posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(errorFd);
  if (spawned != 0) throw std::runtime_error("cannot start " + arguments[0]);
}

ChildProcess::~ChildProcess() {
  // Once the child has been waited for, its pid may belong to another process, so the kill is only
  // for one not yet reaped.
  if (!ended_) {
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  std::filesystem::remove(errorFile_);
}

// The wait is a poll on the process's descriptor with a timeout: it returns the
// moment the process ends.
std::optional<int> ChildProcess::WaitForExit(std::chrono::milliseconds deadline) {
  if (!ended_) {
    const int handle = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
    if (handle < 0) throw std::runtime_error("pidfd_open failed");
    pollfd watch{handle, POLLIN, 0};
    // A deadline of 0 only looks and returns at once.
    const int ready = poll(&watch, 1, static_cast<int>(deadline.count()));
    close(handle);
    if (ready <= 0) return std::nullopt;
    int status = 0;
    // The descriptor is readable only after the process has ended, so this wait does not block. It
    // reaps the child, and later calls answer from exitCode_.
    waitpid(pid_, &status, 0);
    ended_ = true;
    exitCode_ = ExitCodeOf(status);
  }
  return exitCode_;
}

std::string ChildProcess::ErrorOutput() const {
  std::ifstream file(errorFile_);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Xvfb picks a free display itself and writes its number to the descriptor given
// with -displayfd once it accepts connections, so nothing needs guessing or waiting.
// An X server resets itself whenever its last client leaves, and refuses clients
// while it does; the tests start one program after another, so on a loaded machine
// the next one could knock during the reset. -noreset keeps the server as it is.
XSession::XSession() {
  if (!ToolAvailable("Xvfb")) return;
  int number[2];
  if (pipe(number) != 0) return;
  // Only the read end is closed on exec. Xvfb must inherit the write end under the same number,
  // since that number is on its command line.
  fcntl(number[0], F_SETFD, FD_CLOEXEC);
  server_ = std::make_unique<ChildProcess>(
      std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(number[1]), "-screen", "0",
                               "1280x1024x24", "-nolisten", "tcp", "-noreset"},
      std::vector<std::pair<std::string, std::string>>{});
  close(number[1]);
  // Blocks until the server has closed its end. A server that dies before writing a number closes
  // it too, which leaves digits empty and display_ unset.
  std::string digits = ReadAll(number[0]);
  close(number[0]);
  while (!digits.empty() && (digits.back() == '\n' || digits.back() == ' ')) digits.pop_back();
  if (digits.empty()) return;
  display_ = ":" + digits;
  setenv("DISPLAY", display_.c_str(), 1);
}

std::optional<std::string> XSession::Unreachable() const {
  if (!Running()) return "Xvfb did not start";
  // Asked first, so that a server that has ended is reported with its status and stderr rather
  // than as a refused connection.
  if (const std::optional<int> exitCode = server_->WaitForExit(std::chrono::milliseconds(0)))
    return "the X server " + display_ + " ended with status " + std::to_string(*exitCode) + ": " +
           server_->ErrorOutput();
  ::Display* connection = XOpenDisplay(display_.c_str());
  if (connection == nullptr) return "the X server " + display_ + " refuses new clients";
  XCloseDisplay(connection);
  return std::nullopt;
}

bool Screenshot::SameRegion(const Screenshot& other, int left, int top, int regionWidth,
                            int regionHeight) const {
  for (int y = top; y < top + regionHeight; ++y)
    for (int x = left; x < left + regionWidth; ++x)
      if (At(x, y) != other.At(x, y)) return false;
  return true;
}

// import writes a binary PPM: "P6", width, height, the largest value, one
// whitespace, then three bytes per pixel.
std::optional<Screenshot> CaptureWindow(const std::string& window) {
  const ToolResult result = RunTool({"import", "-window", window, "-depth", "8", "ppm:-"});
  if (result.exitCode != 0) return std::nullopt;
  std::istringstream header(result.output);
  std::string magic;
  Screenshot shot;
  int largest = 0;
  header >> magic >> shot.width >> shot.height >> largest;
  if (magic != "P6" || largest != 255 || shot.width <= 0 || shot.height <= 0) return std::nullopt;
  // Just one byte is skipped after the header, since the first pixel byte may itself look like
  // whitespace. For "P6\n2 1\n255\n" tellg gives 10, the pixels start at 11, and two pixels need
  // 17 bytes in all.
  const auto start = static_cast<std::size_t>(header.tellg()) + 1;
  const std::size_t count = std::size_t(shot.width) * shot.height;
  if (result.output.size() < start + 3 * count) return std::nullopt;
  const auto* bytes = reinterpret_cast<const unsigned char*>(result.output.data() + start);
  shot.pixels.resize(count);
  // Packs each pixel as 0xRRGGBB: the bytes 255, 128, 0 become 0xFF8000.
  for (std::size_t k = 0; k < count; ++k)
    shot.pixels[k] = (std::uint32_t{bytes[3 * k]} << 16) | (std::uint32_t{bytes[3 * k + 1]} << 8) |
                     bytes[3 * k + 2];
  return shot;
}

// Sends the message a window manager sends for its close button, so the program can run its own
// closing code. The window is a number in text form; stoul throws if it is not.
bool RequestClose(const std::string& window) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = static_cast<Window>(std::stoul(window));
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the event goes to the client that created the window. A nonzero
  // status says that it was sent, not that the window closed.
  const Status sent = XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
  XCloseDisplay(display);
  return sent != 0;
}

// The condition is tested before the clock, so it runs at least once even with a deadline of 0.
// Nothing sleeps between tries, and a slow condition can overrun the deadline by its own length.
bool PollUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
  }
  return true;
}

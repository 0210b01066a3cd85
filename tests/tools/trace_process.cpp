/*
 * Starts the trace program in a forked child and returns its output texts and exit status. Both
 * entry points build the argument vector before the fork. The child puts its input and output
 * files on descriptors 0, 1 and 2 and calls execv; the parent waits for it to end and only then
 * reads the files. RunTrace waits without a limit, while RunTraceOnTerminal has a deadline and
 * keeps SIGCHLD blocked from before the fork until the child is reaped. Setup failures throw in
 * the parent and become status 127 in the child.
 */
#include "tests/tools/trace_process.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

// The macro is empty or a list of strings that ends in a comma; the nullptr closes the array
// either way.
constexpr const char* Launcher[] = {ORVANE_TRACE_LAUNCHER nullptr};

// Flushing before the check makes a failed write show here and not as a scenario cut short.
void WriteText(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary);
  file << text;
  if (!file.flush()) throw std::runtime_error("cannot write " + path);
}

std::string ReadText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// argv for execv, built before the fork: the child may not allocate. The launcher
// is empty unless the build runs its programs under an emulator, which then starts
// the program itself.
class ArgumentVector {
 public:
  // The pointers refer to the strings in words_, so the object must live until execv. The first
  // pointer is the file that gets executed.
  explicit ArgumentVector(const std::vector<std::string>& arguments) : words_(arguments) {
    for (const char* const* word = Launcher; *word != nullptr; ++word)
      pointers_.push_back(const_cast<char*>(*word));
    pointers_.push_back(const_cast<char*>(ORVANE_TRACE_PATH));
    for (std::string& word : words_) pointers_.push_back(word.data());
    pointers_.push_back(nullptr);
  }
  char* const* Get() const { return pointers_.data(); }

 private:
  std::vector<std::string> words_;
  std::vector<char*> pointers_;
};

// In the child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void ExecTrace(int inFd, const std::string& out, const std::string& err,
                            long fileSizeLimit, char* const* argv) {
  const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // The caller passes inFd unchecked, so a failed open is caught here. _exit skips the exit
  // handlers and buffered output inherited from the parent.
  if (inFd < 0 || outFd < 0 || errFd < 0) _exit(127);
  if (dup2(inFd, 0) < 0 || dup2(outFd, 1) < 0 || dup2(errFd, 2) < 0) _exit(127);
  // The ignored signal and the limit both survive execv, so they hold for the program itself.
  if (fileSizeLimit > 0) {
    // Past the limit a write fails with EFBIG instead of killing the process.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{rlim_t(fileSizeLimit), rlim_t(fileSizeLimit)};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(127);
  }
  // Returns only on failure.
  execv(argv[0], argv);
  _exit(127);
}

// A child ended by a signal has no exit status and gives -1.
int ExitStatus(int waitStatus) { return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1; }

// Waits for the child until it ends or the patience runs out; SIGCHLD is blocked
// by the caller from before the fork, so its end cannot slip by unseen.
bool AwaitChild(pid_t child, const sigset_t& childEnded, std::chrono::seconds patience,
                int& waitStatus) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    // Only waitpid decides; the signal just cuts the sleep short. Asking first also catches a
    // child that has already ended.
    if (waitpid(child, &waitStatus, WNOHANG) == child) return true;
    const auto left = deadline - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) return false;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
    // Whole seconds and the rest apart: 2.5 s left becomes 2 and 500000000 ns.
    const timespec timeout{seconds.count(), long(std::chrono::nanoseconds(left - seconds).count())};
    // A timeout (EAGAIN) or another signal (EINTR) goes round again, so the child is asked once
    // more before the wait gives up.
    if (sigtimedwait(&childEnded, nullptr, &timeout) < 0 && errno != EAGAIN && errno != EINTR)
      throw std::runtime_error("sigtimedwait failed");
  }
}

}  // namespace

TraceRun RunTrace(const std::string& directory, const std::string& scenario,
                  const TraceOptions& options) {
  const std::string in =
      options.inputPath.empty() ? directory + "/scenario.txt" : options.inputPath;
  const std::string out =
      options.outputPath.empty() ? directory + "/stdout.txt" : options.outputPath;
  const std::string err = directory + "/stderr.txt";
  if (options.inputPath.empty()) WriteText(in, scenario);
  const ArgumentVector argv(options.arguments);

  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0)
    ExecTrace(open(in.c_str(), O_RDONLY), out, err, options.fileSizeLimit, argv.Get());

  int waitStatus = 0;
  if (waitpid(child, &waitStatus, 0) != child) throw std::runtime_error("waitpid failed");
  TraceRun run;
  // Output sent to the caller's own path is not read back, and out stays empty.
  if (options.outputPath.empty()) run.out = ReadText(out);
  run.err = ReadText(err);
  run.status = ExitStatus(waitStatus);
  return run;
}

TraceRun RunTraceOnTerminal(const std::string& directory, const std::vector<std::string>& arguments,
                            std::chrono::seconds patience) {
  const std::string out = directory + "/stdout.txt";
  const std::string err = directory + "/stderr.txt";
  const ArgumentVector argv(arguments);
  int controller = -1;
  int terminal = -1;
  if (openpty(&controller, &terminal, nullptr, nullptr, nullptr) != 0)
    throw std::runtime_error("openpty failed");

  sigset_t childEnded, before;
  sigemptyset(&childEnded);
  sigaddset(&childEnded, SIGCHLD);
  sigprocmask(SIG_BLOCK, &childEnded, &before);
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    // The signal mask passes through fork and execv, so the program would otherwise start with
    // SIGCHLD blocked.
    sigprocmask(SIG_SETMASK, &before, nullptr);
    close(controller);
    ExecTrace(terminal, out, err, 0, argv.Get());
  }
  // The controller stays open until the child has ended; closing it earlier would hang up the
  // terminal instead of leaving it silent.
  close(terminal);

  TraceRun run;
  int waitStatus = 0;
  if (!AwaitChild(child, childEnded, patience, waitStatus)) {
    kill(child, SIGKILL);
    // Reaps the killed child, so no zombie stays behind.
    waitpid(child, &waitStatus, 0);
    run.killed = true;
  }
  sigprocmask(SIG_SETMASK, &before, nullptr);
  close(controller);
  run.out = ReadText(out);
  run.err = ReadText(err);
  run.status = ExitStatus(waitStatus);
  return run;
}

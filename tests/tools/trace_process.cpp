#include "tests/tools/trace_process.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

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

// In the child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void ExecTrace(const std::string& in, const std::string& out, const std::string& err,
                            long fileSizeLimit) {
  const int inFd = open(in.c_str(), O_RDONLY);
  const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (inFd < 0 || outFd < 0 || errFd < 0) _exit(127);
  if (dup2(inFd, 0) < 0 || dup2(outFd, 1) < 0 || dup2(errFd, 2) < 0) _exit(127);
  if (fileSizeLimit > 0) {
    // Past the limit a write fails with EFBIG instead of killing the process.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{rlim_t(fileSizeLimit), rlim_t(fileSizeLimit)};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(127);
  }
  // The launcher, empty unless the build runs its programs under an emulator.
  const char* const command[] = {ORVANE_TRACE_LAUNCHER ORVANE_TRACE_PATH, nullptr};
  execv(command[0], const_cast<char* const*>(command));
  _exit(127);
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

  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) ExecTrace(in, out, err, options.fileSizeLimit);

  int waitStatus = 0;
  if (waitpid(child, &waitStatus, 0) != child) throw std::runtime_error("waitpid failed");
  TraceRun run;
  if (options.outputPath.empty()) run.out = ReadText(out);
  run.err = ReadText(err);
  run.status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
  return run;
}

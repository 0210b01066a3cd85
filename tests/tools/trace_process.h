#pragma once
// Runs the real orvane-trace executable on a scenario and collects what it printed
// and its exit status. Standard input, output and error are files in a scratch
// directory of the caller's, so output of any size comes back without deadlock.

#include <chrono>
#include <string>
#include <vector>

struct TraceRun {
  std::string out;
  std::string err;
  int status = -1;      // the exit status, or -1 when the process did not exit normally
  bool killed = false;  // still running when the caller's patience ran out
};

struct TraceOptions {
  // The command line after the program name.
  std::vector<std::string> arguments;
  // Where standard input comes from; empty means a file holding the scenario.
  std::string inputPath;
  // Where standard output goes; empty means a file that is read back into out.
  std::string outputPath;
  // When non-zero, the largest file the process may write, in bytes.
  long fileSizeLimit = 0;
};

TraceRun RunTrace(const std::string& directory, const std::string& scenario,
                  const TraceOptions& options = {});

// Runs orvane-trace with standard input a pseudo-terminal on which nobody types,
// as when it is started at a shell prompt with nothing piped in; output and error
// go to files. A process still running after `patience` is killed and reported as
// killed, so a program that waits for input fails the test instead of hanging it.
TraceRun RunTraceOnTerminal(const std::string& directory, const std::vector<std::string>& arguments,
                            std::chrono::seconds patience);

#pragma once
// Runs the real orvane-trace executable on a scenario and collects what it printed
// and its exit status. Standard input, output and error are files in a scratch
// directory of the caller's, so output of any size comes back without deadlock.

#include <string>

struct TraceRun {
  std::string out;
  std::string err;
  int status = -1;  // the exit status, or -1 when the process did not exit normally
};

struct TraceOptions {
  // Where standard input comes from; empty means a file holding the scenario.
  std::string inputPath;
  // Where standard output goes; empty means a file that is read back into out.
  std::string outputPath;
  // When non-zero, the largest file the process may write, in bytes.
  long fileSizeLimit = 0;
};

TraceRun RunTrace(const std::string& directory, const std::string& scenario,
                  const TraceOptions& options = {});

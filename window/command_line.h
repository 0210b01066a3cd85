#pragma once
// The window program's command line: --help and --version answer without opening
// a window; a single other argument names a session file to open in it.

#include <optional>
#include <ostream>
#include <string>

// What the arguments ask for: nothing (open the window), or an answer written to
// out (--help, --version; status 0) or to err (anything else: the usage line and
// status 2). Returns the exit status when the program is to end at once.
std::optional<int> AnswerCommandLine(int argc, const char* const* argv, std::ostream& out,
                                     std::ostream& err);
// The session file the command line names, when the window is to open one.
std::optional<std::string> SessionArgument(int argc, const char* const* argv);

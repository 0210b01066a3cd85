#pragma once
// The window program's command line: it takes no arguments but --help and
// --version, which answer without opening a window.

#include <optional>
#include <ostream>

// What the arguments ask for: nothing (open the window), or an answer written to
// out (--help, --version; status 0) or to err (anything else: the usage line and
// status 2). Returns the exit status when the program is to end at once.
std::optional<int> AnswerCommandLine(int argc, const char* const* argv, std::ostream& out,
                                     std::ostream& err);

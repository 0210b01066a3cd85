/*
 * Decides from the arguments whether the program answers and ends or goes on to open its window.
 * AnswerCommandLine tries the options first, then asks SessionArgument whether the single argument
 * can be a file name, and refuses whatever is left. Its empty result means only that the window is
 * to open; the file's name comes from SessionArgument.
 */
#include "window/command_line.h"

#include <string_view>

#include "window/program_facts.h"

namespace {

constexpr std::string_view UsageLine = "Usage: orvane [--help | --version | FILE.orvane]\n";
constexpr std::string_view MoreHelp = "Try 'orvane --help' for more information.\n";

// A blank line, one paragraph to a line within 80 columns, as the terminal shows it.
constexpr std::string_view Help =
    "Show the wave field simulation in a window.\n"
    "\n"
    "The simulation starts running as soon as the window opens. The picture or the\n"
    "Run / Hold button holds it and starts it again; the right button on the\n"
    "picture, the Menu key or Shift+F10 open the menu with a single step, the\n"
    "speeds, saving or copying the picture, and saving or opening a session. Given\n"
    "a session file, the window replays it from the start and holds at its last\n"
    "pass. The program reads only the sessions it is given, writes only the\n"
    "pictures and sessions it is told to save, and keeps no settings.\n"
    "\n"
    "Options:\n"
    "  -h, --help     display this help and exit\n"
    "      --version  output version information and exit\n"
    "\n"
    "Exit status:\n"
    "  0  the window was closed, or the help or the version was shown\n"
    "  1  no window could be opened (no display)\n"
    "  2  the command line was wrong\n";

}  // namespace

std::optional<int> AnswerCommandLine(int argc, const char* const* argv, std::ostream& out,
                                     std::ostream& err) {
  // Also covers an argc of 0, and must come before argv[1] is read.
  if (argc <= 1) return std::nullopt;
  const std::string_view first = argv[1];
  // An option must stand alone: --help followed by a second argument reaches the refusal below,
  // which quotes only --help.
  if (argc == 2 && (first == "--help" || first == "-h")) {
    out << UsageLine << Help;
    return 0;
  }
  if (argc == 2 && first == "--version") {
    out << "orvane (Orvane) " << ProgramVersion() << "\nLicence: " << ProgramLicence() << '\n';
    return 0;
  }
  if (SessionArgument(argc, argv)) return std::nullopt;
  err << "orvane: unexpected argument '" << first << "'\n" << UsageLine << MoreHelp;
  return 2;
}

std::optional<std::string> SessionArgument(int argc, const char* const* argv) {
  // Any count but a single argument becomes the empty string, which the next line refuses just as
  // it does an empty argument.
  const std::string_view first = argc == 2 ? argv[1] : "";
  // A leading dash marks an option, so -a.orvane is refused while ./-a.orvane is taken. Whether
  // the file exists is not checked here.
  if (first.empty() || first.starts_with('-')) return std::nullopt;
  return std::string(first);
}

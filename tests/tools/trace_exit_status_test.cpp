// orvane-trace's exit statuses: each way a run can end gives its status, and both
// --help and the manual page list that ending under that status and no other, so
// a script's author reads the same story wherever they look.

#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string_view>

#include "tests/tools/trace_fixture.h"

namespace {

// What one document says of each exit status, its words joined by single blanks.
using StatusTexts = std::map<int, std::string>;

std::string Collapsed(const std::string& text) {
  std::istringstream in(text);
  std::string collapsed;
  for (std::string word; in >> word;) collapsed += (collapsed.empty() ? "" : " ") + word;
  return collapsed;
}

// A status written as one digit, alone: "2".
std::optional<int> StatusNumber(std::string_view text) {
  if (text.size() != 1 || text[0] < '0' || text[0] > '9') return std::nullopt;
  return text[0] - '0';
}

// The entries after "Exit status:", each opening with "  N  ", up to a blank line.
StatusTexts HelpStatuses(const std::string& help) {
  StatusTexts texts;
  int status = -1;
  bool inSection = false;
  for (const std::string& line : Lines(help)) {
    if (line == "Exit status:") {
      inSection = true;
      continue;
    }
    if (!inSection) continue;
    if (line.empty()) break;
    const std::optional<int> opening =
        line.starts_with("  ") && line.size() > 5 && line.substr(3, 2) == "  "
            ? StatusNumber(std::string_view(line).substr(2, 1))
            : std::nullopt;
    if (opening) {
      status = *opening;
      texts[status] = Collapsed(line.substr(5));
    } else if (status >= 0) {
      texts[status] = Collapsed(texts[status] + " " + line);
    }
  }
  return texts;
}

// The ".TP" entries of the EXIT STATUS section, each a ".B N" line and its text;
// the words of font requests (.B, .BI, ...) are text, any other request ends it.
StatusTexts ManualStatuses(const std::string& roff) {
  const std::set<std::string_view> fontRequests = {".B",  ".I",  ".BI", ".IB",
                                                   ".BR", ".RB", ".IR", ".RI"};
  StatusTexts texts;
  int status = -1;
  bool inSection = false;
  for (const std::string& line : Lines(roff)) {
    const std::string_view request = std::string_view(line).substr(0, line.find(' '));
    const std::string_view arguments =
        request.size() < line.size() ? std::string_view(line).substr(request.size() + 1) : "";
    if (request == ".SH") {
      inSection = arguments == "EXIT STATUS";
      status = -1;
    } else if (!inSection) {
      continue;
    } else if (request == ".TP" || request == ".PP") {
      status = -1;
    } else if (status < 0 && request == ".B" && StatusNumber(arguments)) {
      status = *StatusNumber(arguments);
      texts[status];
    } else if (status >= 0 && (fontRequests.contains(request) || !line.starts_with("."))) {
      std::string words(fontRequests.contains(request) ? arguments : std::string_view(line));
      std::erase(words, '"');
      texts[status] = Collapsed(texts[status] + " " + words);
    }
  }
  return texts;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct EndingCase {
  const char* what;
  std::string scenario;  // "{dir}" stands for the test's scratch folder
  int status;
  const char* phrase;  // how both documents name this ending
  std::vector<std::string> arguments = {};
  bool inputIsAFolder = false;  // opens, but every read fails
  std::string outputPath = {};
  bool onTerminal = false;
};

const EndingCase EndingCases[] = {
    {"every line carried out", "run 3\nstate\n", 0, "ran to its end"},
    {"an overflow, reported, and the lines after it",
     "run 1\nset rate 50 25 fd0000000000\nrun 30\nstate\n", 0, "ran to its end"},
    {"a scenario that cannot be read", "", 1, "scenario could not be read", {}, true},
    {"standard output that cannot be written",
     "state\n",
     1,
     "standard output could not be written",
     {},
     false,
     "/dev/full"},
    {"a malformed line", "run 3\njump 3\n", 2, "malformed"},
    {"a line refused in the present state", "draw\n", 2, "could not be carried out"},
    {"an image that cannot be written", "run 3\nimage {dir}/missing/frame.png\n", 2,
     "picture that could not be written"},
    {"frames into a folder that is not there", "frames {dir}/missing/ 4 1\n", 2,
     "picture that could not be written"},
    {"an unknown option", "state\n", 2, "command line was wrong", {"--verbose"}},
    {"an argument besides the scenario", "state\n", 2, "command line was wrong", {"scenario.txt"}},
    {"no scenario but a terminal", "", 2, "standard input is a terminal", {}, false, {}, true},
    {"a check that finds another field", "run 2\ncheck " + std::string(64, '0') + "\nstate\n", 3,
     "found another field"},
};

std::string WithFolder(std::string text, const std::string& folder) {
  for (std::size_t at; (at = text.find("{dir}")) != std::string::npos;) text.replace(at, 5, folder);
  return text;
}

TEST_F(TraceTest, EachEndingGivesTheStatusThatHelpAndTheManualGiveIt) {
  TraceOptions helpOption;
  helpOption.arguments = {"--help"};
  const StatusTexts help = HelpStatuses(Run("", helpOption).out);
  const StatusTexts manual = ManualStatuses(ReadText(ORVANE_TRACE_MANUAL));
  ASSERT_EQ(help.size(), 4u) << "statuses 0 to 3 in --help";
  ASSERT_EQ(manual.size(), 4u) << "statuses 0 to 3 in the manual";

  for (const EndingCase& c : EndingCases) {
    SCOPED_TRACE(c.what);
    TraceRun run;
    if (c.onTerminal) {
      run = RunTraceOnTerminal(directory, c.arguments, std::chrono::seconds(20));
    } else {
      TraceOptions options;
      options.arguments = c.arguments;
      if (c.inputIsAFolder) options.inputPath = directory;
      options.outputPath = c.outputPath;
      run = Run(WithFolder(c.scenario, directory), options);
    }
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(run.err.empty(), c.status == 0) << "an ending other than 0 says why: " << run.err;
    for (const auto& [document, texts] : {std::pair{"--help", &help}, {"manual", &manual}}) {
      for (const auto& [status, text] : *texts) {
        EXPECT_EQ(text.find(c.phrase) != std::string::npos, status == c.status)
            << document << " on status " << status << ": " << text;
      }
    }
  }
}

}  // namespace

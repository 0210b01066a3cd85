// The window program's command line: the answers it gives without a window, and
// the built program giving them with no display to reach.

#include "window/command_line.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "x_session.h"

namespace {

// What one command line led to. An empty status means that no answer was given and the window
// should open.
struct Answer {
  std::optional<int> status;
  std::string out;
  std::string err;
};

// Taken by value because the program's name is put in front, as main receives it; callers list
// only what follows the name.
Answer AnswerTo(std::vector<const char*> arguments) {
  arguments.insert(arguments.begin(), "orvane");
  std::ostringstream out;
  std::ostringstream err;
  const std::optional<int> status =
      AnswerCommandLine(static_cast<int>(arguments.size()), arguments.data(), out, err);
  return {status, out.str(), err.str()};
}

TEST(CommandLine, NoArgumentsOpenTheWindow) {
  const Answer answer = AnswerTo({});
  EXPECT_FALSE(answer.status.has_value());
  // The joined text is empty only if both streams are, so one comparison covers them.
  EXPECT_EQ(answer.out + answer.err, "");
}

TEST(CommandLine, HelpAndVersionAnswerOnStandardOutputWithStatusZero) {
  for (const char* help : {"--help", "-h"}) {
    const Answer answer = AnswerTo({help});
    // An empty optional never equals 0, so this also fails if the program would go on to open the
    // window.
    EXPECT_EQ(answer.status, 0) << help;
    EXPECT_EQ(answer.out.rfind("Usage: orvane [--help | --version | FILE.orvane]\n", 0), 0u)
        << answer.out;
    EXPECT_NE(answer.out.find("Exit status:"), std::string::npos);
    EXPECT_EQ(answer.err, "");
  }
  const Answer version = AnswerTo({"--version"});
  EXPECT_EQ(version.status, 0);
  // ORVANE_VERSION must be a string literal, since it is joined to its neighbours at compile time.
  EXPECT_EQ(version.out, "orvane (Orvane) " ORVANE_VERSION "\nLicence: MIT\n");
  EXPECT_EQ(version.err, "");
}

TEST(CommandLine, AnyOtherArgumentGetsTheUsageOnStandardErrorAndStatusTwo) {
  // Help and version are accepted only alone, and one file at most: a second argument spoils an
  // otherwise good line.
  const std::vector<std::vector<const char*>> refused = {
      {"--verbose"},          {"-x"}, {"a.orvane", "b.orvane"}, {"--help", "--version"},
      {"--version", "extra"}, {""},
  };
  for (const auto& arguments : refused) {
    const Answer answer = AnswerTo(arguments);
    EXPECT_EQ(answer.status, 2) << arguments.front();
    EXPECT_EQ(answer.out, "");
    // The usage may stand anywhere in the error text, unlike in the help, which must begin with
    // it.
    EXPECT_NE(answer.err.find("Usage: orvane [--help | --version | FILE.orvane]\n"),
              std::string::npos)
        << answer.err;
  }
}

TEST(CommandLine, OneFileIsASessionForTheWindowToOpen) {
  const Answer answer = AnswerTo({"run.orvane"});
  EXPECT_FALSE(answer.status.has_value());
  EXPECT_EQ(answer.out + answer.err, "");
  // SessionArgument takes the arguments as main does, so the count of 2 includes the program's
  // name and the file is the second entry.
  const char* const arguments[] = {"orvane", "run.orvane"};
  EXPECT_EQ(SessionArgument(2, arguments), "run.orvane");
  const char* const none[] = {"orvane"};
  EXPECT_EQ(SessionArgument(1, none), std::nullopt);
}

// The program answers before it reaches for a display, so with none at all it
// still answers, and only the window itself needs one.
TEST(CommandLine, TheBuiltProgramAnswersWithoutADisplay) {
  const std::vector<std::pair<std::string, std::string>> noDisplay = {
      {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}};
  struct Case {
    std::vector<std::string> arguments;
    int status;
  };
  // The last case passes no argument, so the program goes on to open its window and fails with 1,
  // which keeps a missing display apart from the 2 of a refused command line.
  const std::vector<Case> cases = {
      {{ORVANE_BINARY, "--help"}, 0},
      {{ORVANE_BINARY, "--version"}, 0},
      {{ORVANE_BINARY, "--bogus"}, 2},
      {{ORVANE_BINARY}, 1},
  };
  for (const Case& check : cases) {
    ChildProcess program(check.arguments, noDisplay);
    const std::optional<int> status = program.WaitForExit(std::chrono::seconds(60));
    // A program still running after 60 seconds leaves the status empty; the assertion then ends
    // the test before the status is read, and the remaining cases are not tried.
    ASSERT_TRUE(status.has_value()) << check.arguments.back() << " did not end";
    EXPECT_EQ(*status, check.status) << check.arguments.back() << ": " << program.ErrorOutput();
  }
}

}  // namespace

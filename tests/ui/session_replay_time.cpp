// The time the real window on a private X server takes to replay a long session
// (its progress dialog, its event pumps and its picture included), beside the time
// orvane-trace takes for the same file, in alternating rounds; prints the medians
// and their ratio. Not part of the test run:
//   ./ui_session_replay_time ORVANE_TRACE [PASSES] [ROUNDS]

#include <QApplication>
#include <QProgressDialog>
#include <QTimer>
#include <QtGlobal>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/fpu_mode.h"
#include "toolkit/application.h"
#include "ui/main_window.h"
#include "window/window_description.h"
#include "x_session.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Ordinary use over that many passes: a run held now and then, the slider moved,
// the tube, the source, the multiplier and the profile changed, a clear.
std::string Actions(std::int64_t passes) {
  const char* actions[] = {"slider 30", "tube 1", "source monop", "mult 2", "profile off",
                           "slider 72", "clear",  "source dip",   "mult 1", "tube 3"};
  std::string lines = "reset\n";
  const std::int64_t step = passes / 10;
  for (int k = 0; k < 10; ++k)
    lines += "until " + std::to_string(step * (k + 1)) + "\n" + actions[k] + "\n";
  return lines + "until " + std::to_string(passes) + "\n";
}

std::string RunTrace(const std::string& trace, const std::string& input) {
  const std::string command = "'" + trace + "' < '" + input + "'";
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    if (pclose(pipe) != 0) output.clear();
  }
  return output;
}

}  // namespace

int main(int argc, char** argv) {
  SetExtendedPrecisionMode();
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s ORVANE_TRACE [PASSES] [ROUNDS]\n", argv[0]);
    return 2;
  }
  const std::string trace = argv[1];
  const std::int64_t passes = argc > 2 ? std::atoll(argv[2]) : 100000;
  const int rounds = argc > 3 ? std::atoi(argv[3]) : 3;
  if (passes < 10 || rounds <= 0) {
    std::fprintf(stderr, "%s: PASSES must be at least 10 and ROUNDS at least 1\n", argv[0]);
    return 2;
  }

  // The session, checked by the trace's own hash of its last pass.
  const std::string actions = Actions(passes);
  const std::string linesPath = "session-replay-time.lines";
  const std::string sessionPath = "session-replay-time.orvane";
  std::ofstream(linesPath) << actions << "hash\n";
  const std::string hashed = RunTrace(trace, linesPath);
  std::remove(linesPath.c_str());
  if (hashed.size() < 65) {
    std::fprintf(stderr, "%s: %s gave no hash\n", argv[0], trace.c_str());
    return 1;
  }
  std::ofstream(sessionPath) << "# orvane session 1\n"
                             << actions << "check " << hashed.substr(hashed.size() - 65);

  const XSession session;
  if (const std::optional<std::string> unreachable = session.Unreachable()) {
    std::fprintf(stderr, "%s: needs Xvfb: %s\n", argv[0], unreachable->c_str());
    return 1;
  }
  qputenv("QT_QPA_PLATFORM", "xcb");
  Application application(argc, argv);
  application.SetTitle(std::string(ApplicationTitle));
  MainWindow& form = application.CreateWindow<MainWindow>(application);

  std::vector<double> window;
  std::vector<double> traced;
  std::string verdict;
  bool checked = true;
  QTimer::singleShot(200, [&] {
    for (int round = 0; round < rounds; ++round) {
      Clock::time_point start = Clock::now();
      verdict = form.OpenSession(sessionPath);
      window.push_back(SecondsSince(start));
      for (QProgressDialog* dialog : form.findChildren<QProgressDialog*>()) delete dialog;
      start = Clock::now();
      checked = checked && RunTrace(trace, sessionPath).find("check ok") != std::string::npos;
      traced.push_back(SecondsSince(start));
    }
    QApplication::quit();
  });
  application.Run();
  std::remove(sessionPath.c_str());

  std::printf("a session of %lld passes, medians of %d alternating rounds\n",
              static_cast<long long>(passes), rounds);
  std::printf("the window: %.2f s (%s)\n", Median(window), verdict.c_str());
  std::printf("orvane-trace: %.2f s (%s)\n", Median(traced), checked ? "check ok" : "NOT ok");
  std::printf("the window's time against orvane-trace's: %.2f\n", Median(window) / Median(traced));
  return checked ? 0 : 1;
}

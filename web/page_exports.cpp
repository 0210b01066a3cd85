// The page's entry points, which its script calls, and the browser that the page's
// window works in.

#include <emscripten/emscripten.h>

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "core/fpu_mode.h"
#include "web/page_session.h"
#include "web/page_window.h"
#include "web/the_page.h"
#include "web/window_json.h"
#include "window/control_tips.h"
#include "window/failure_explanation.h"
#include "window/notices.h"
#include "window/window_description.h"

namespace {

// In web/page_browser.js.
extern "C" {
double BrowserNow();
void BrowserShowRunButton(const char* caption, int running);
void BrowserSpeak(const char* sentence);
void BrowserShowErrorReport(const char* title, const char* message, const char* explanation);
void BrowserGiveTurn(int soon, double delay);
void BrowserShowControls(int slider, int profile, int tube, int source, int multiplier);
}

class ScriptBrowser final : public PageBrowser {
 public:
  double Now() override { return BrowserNow(); }
  void ShowRunButton(const RunButtonView& view) override {
    BrowserShowRunButton(view.caption, view.running ? 1 : 0);
  }
  void Speak(const WindowNotice& notice) override { BrowserSpeak(notice.sentence.c_str()); }
  void ShowErrorReport(const char* message) override;
  void GiveTurn(const BrowserTurn& turn) override {
    BrowserGiveTurn(turn.kind == BrowserTurn::Kind::Soon ? 1 : 0, turn.delay);
  }
  void ShowControls(const WindowValues& values) override {
    BrowserShowControls(values.sliderPosition, values.profileShown ? 1 : 0, values.tubeWidth,
                        values.sourceKind, values.multiplier - 1);
  }
};

PageWindow& Page() {
  static ScriptBrowser browser;
  static PageWindow window(browser);
  return window;
}

// The explanation, with the cause where the window's settings tell it.
void ScriptBrowser::ShowErrorReport(const char* message) {
  const std::string explanation = FailureExplanation(message, Page().Logic().Values());
  BrowserShowErrorReport(std::string(ApplicationTitle).c_str(), message, explanation.c_str());
}

PageSession& PageSessionOpened() {
  static PageSession session;
  return session;
}

}  // namespace

PageWindow& ThePage() { return Page(); }

extern "C" {

EMSCRIPTEN_KEEPALIVE void OrvaneOpen() {
  SetExtendedPrecisionMode();
  Page();
}

// The window's description as JSON, and the speeds that the run loop offers with
// their captions as a JSON list, full speed first.
EMSCRIPTEN_KEEPALIVE const char* OrvaneWindowDescription() {
  static const std::string json = WindowDescriptionJson(MainWindowDescription());
  return json.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* OrvaneSpeeds() {
  static const std::string json = RunSpeedsJson();
  return json.c_str();
}

// The window's actions by name, as JSON: {"ToggleRun": 2, ...}.
EMSCRIPTEN_KEEPALIVE const char* OrvaneActions() {
  static const std::string json = WindowActionsJson();
  return json.c_str();
}

// An action of the person (a WindowAction and its value).
EMSCRIPTEN_KEEPALIVE void OrvanePost(int action, int value) {
  Page().Post({static_cast<WindowAction>(action), value});
}

// FullSpeed or passes per second; 0 returned, and nothing changed, for a speed the
// run loop refuses.
EMSCRIPTEN_KEEPALIVE int OrvaneSetSpeed(int passesPerSecond) {
  try {
    Page().SetSpeed(passesPerSecond);
    return 1;
  } catch (const std::exception&) {
    return 0;
  }
}

// The picture as image data when it changed since it was last taken, else null.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* OrvaneTakeChangedPicture() {
  return Page().TakeChangedPicture();
}

EMSCRIPTEN_KEEPALIVE double OrvanePassesBegun() {
  return static_cast<double>(Page().PassesBegun());
}
EMSCRIPTEN_KEEPALIVE int OrvaneStepCount() {
  return Page().Logic().CurrentSimulation().state.StepCount;
}
EMSCRIPTEN_KEEPALIVE int OrvaneHolding() {
  return Page().Logic().CurrentSimulation().state.Holding ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int OrvaneFreqMultiplier() {
  return Page().Logic().CurrentSimulation().state.FreqMultiplier;
}

// What the page's readout shows beside the window: the passes since the field was
// last cleared, the slider's position and the display scale of the last frame.
EMSCRIPTEN_KEEPALIVE double OrvanePassesSinceClear() {
  return static_cast<double>(Page().Logic().PassesSinceClear());
}
EMSCRIPTEN_KEEPALIVE int OrvaneSliderPosition() { return Page().Logic().Values().sliderPosition; }
EMSCRIPTEN_KEEPALIVE double OrvaneDisplayScale() {
  return Real6Value(Page().Logic().CurrentSimulation().state.DisplayScale);
}

// The picture's description as it stands: the run, the pass and the largest pressure.
EMSCRIPTEN_KEEPALIVE const char* OrvaneFieldSummary() {
  static std::string summary;
  summary = FieldSummary(Page().Logic().CurrentSimulation(), Page().Logic().Values());
  return summary.c_str();
}

// The legend of the picture's colours and the About box's facts, as JSON (see
// web/window_json.h).
EMSCRIPTEN_KEEPALIVE const char* OrvaneLegend(int steps) {
  static std::string json;
  json = LegendJson(steps);
  return json.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* OrvaneProgramFacts() {
  static const std::string json = ProgramFactsJson();
  return json.c_str();
}

EMSCRIPTEN_KEEPALIVE double OrvanePassesMade() {
  return static_cast<double>(Page().Logic().PassesMade());
}

// Sessions (see PageSession). The text is given as its bytes, which need not end
// with a zero; null is returned when it opens, else the sentence that says what is
// wrong with it.
EMSCRIPTEN_KEEPALIVE const char* OrvaneSessionOpen(const char* bytes, int length) {
  static std::string said;
  const auto fault = PageSessionOpened().Open(std::string_view(bytes, std::size_t(length)));
  if (!fault) return nullptr;
  said = SessionRefusedNotice(*fault).sentence;
  return said.c_str();
}
// The same for a file of that many bytes, before it is read: too big, or empty.
EMSCRIPTEN_KEEPALIVE const char* OrvaneSessionSizeFault(double bytes) {
  static std::string said;
  const auto fault = SessionSizeFault(static_cast<std::uint64_t>(bytes));
  if (!fault) return nullptr;
  said = SessionRefusedNotice(fault->Message()).sentence;
  return said.c_str();
}
EMSCRIPTEN_KEEPALIVE double OrvaneSessionMostBytes() { return double(MostSessionBytes); }
// The same for a fault of the link itself, which the page's script finds.
EMSCRIPTEN_KEEPALIVE const char* OrvaneSessionRefused(const char* fault) {
  static std::string said;
  said = SessionRefusedNotice(fault).sentence;
  return said.c_str();
}
EMSCRIPTEN_KEEPALIVE int OrvaneSessionAdvance(int passes) {
  return PageSessionOpened().Advance(passes) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE double OrvaneSessionProgress() { return PageSessionOpened().Progress(); }
// Hands the replay, finished or not, to the page's run; returns what is said of it.
EMSCRIPTEN_KEEPALIVE const char* OrvaneSessionFinish() {
  static std::string said;
  said = PageSessionOpened().Finish(Page());
  return said.c_str();
}
// The page's run as a session file holds it; null before the first run.
EMSCRIPTEN_KEEPALIVE const char* OrvaneSessionText() {
  static std::string text;
  if (!Page().Logic().GridsReady()) return nullptr;
  text = Page().Logic().SessionText();
  return text.c_str();
}

}  // extern "C"

// What the window tells a screen reader of the probes: every placing and removal,
// and the reason a placing or removal changed nothing, in the sentences that every
// host speaks.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "canvas/canvas.h"
#include "canvas/picture.h"
#include "window/main_window_logic.h"

namespace {

// Keeps each notice in the order spoken and ignores the other calls, so no pass is run or awaited
// here.
class ListeningWindow final : public WindowHost {
 public:
  void PumpEvents() override {}
  void PumpEventsUntil(PassPacer::Clock::time_point) override {}
  void ShowRunButton(const RunButtonView&) override {}
  void Speak(const WindowNotice& notice) override { spoken.push_back(notice); }
  Canvas& PictureCanvas() override { return canvas; }
  void PictureChanged() override {}

  std::vector<WindowNotice> spoken;
  Picture picture;
  // Bound to picture, which must therefore be declared before it: members are built in the order
  // of their declaration.
  Canvas canvas{picture};
};

// The steps share one logic and run in table order, so each expected sentence depends on the
// probes that the steps before it left. Moving or dropping a step changes the counts and refusals
// after it.
TEST(ProbeNotices, EachPlacingAndRemovalIsToldAndARefusalGivesItsReason) {
  ListeningWindow window;
  MainWindowLogic logic{window};
  struct Step {
    std::function<void()> act;
    NoticeKind kind;
    const char* sentence;
  };
  const Step steps[] = {
      {[&] {
         logic.AddProbe({20, 12});
       },
       NoticeKind::ProbePlaced, "A probe is placed on cell (20, 12), 1 of 4 probes."},
      {[&] {
         logic.AddProbe({100, 50});
       },
       NoticeKind::ProbePlaced, "A probe is placed on cell (100, 50), 2 of 4 probes."},
      {[&] {
         logic.AddProbe({20, 12});
       },
       NoticeKind::ProbeRefused, "There is a probe at cell (20, 12) already."},
      {[&] {
         // Column 101 is one past the last, and only two probes are placed by now, so the range
         // alone can be the reason for the refusal.
         logic.AddProbe({101, 3});
       },
       NoticeKind::ProbeRefused,
       "No probe at cell (101, 3): the grid runs from cell (0, 0) to (100, 50)."},
      {[&] {
         logic.RemoveProbe({5, 5});
       },
       NoticeKind::ProbeRefused, "There is no probe at cell (5, 5) to remove."},
      {[&] {
         logic.RemoveProbe({20, 12});
       },
       NoticeKind::ProbeRemoved, "The probe on cell (20, 12) is removed."},
      {[&] {
         // One probe is left, on (100, 50), so three placings bring the count to 4 and the next is
         // refused. Only that last notice is compared.
         logic.AddProbe({1, 1});
         logic.AddProbe({2, 2});
         logic.AddProbe({3, 3});
         logic.AddProbe({4, 4});
       },
       NoticeKind::ProbeRefused,
       "No probe at cell (4, 4): there are 4 probes already, the most there can be."},
      {[&] { logic.RemoveAllProbes(); }, NoticeKind::ProbesRemoved, "Every probe is removed."},
  };
  for (const Step& step : steps) {
    step.act();
    // Calling back() on an empty vector is undefined, so the test stops here if the first step
    // says nothing. A later silent step is caught below, because neighbouring steps expect
    // different sentences.
    ASSERT_FALSE(window.spoken.empty());
    EXPECT_EQ(window.spoken.back().kind, step.kind) << step.sentence;
    EXPECT_EQ(window.spoken.back().sentence, step.sentence);
  }

  // With none left, removing them all does nothing, and says nothing.
  const std::size_t told = window.spoken.size();
  // The count is compared because a repeated notice would leave the last sentence looking the
  // same.
  logic.RemoveAllProbes();
  EXPECT_EQ(window.spoken.size(), told);
}

}  // namespace

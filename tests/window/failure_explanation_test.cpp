// The plain words beneath a failure's own message.

#include "window/failure_explanation.h"

#include <gtest/gtest.h>

namespace {

// The overflow leaves the button reading "Hold", so the words must not promise that
// the next press runs.
TEST(FailureExplanation, SaysWhatEachFailureMeansAndWhatToDoAndAddsNothingToOtherMessages) {
  EXPECT_EQ(FailureExplanation("Floating point overflow"),
            "A value of the field grew beyond the range of its numbers, and the run has stopped. "
            "Press Clr to clear the field. The button still reads Hold: press it once to hold, "
            "then Run starts the simulation again.");
  EXPECT_NE(FailureExplanation("Out of memory").find("then Run tries again"), std::string::npos);
  EXPECT_EQ(FailureExplanation("Unknown failure"), "");
  EXPECT_EQ(FailureExplanation("floating point overflow"), "") << "messages are matched exactly";
}

TEST(FailureExplanation, NamesTheTubeWidthAtWhichTheFieldGrowsUntilItOverflows) {
  for (const int width : {0, 1, 2, 3}) {
    const std::string words =
        FailureExplanation("Floating point overflow", WindowValues{.tubeWidth = width});
    EXPECT_EQ(words.find("tube is at width 2") != std::string::npos, width == 2) << width;
    EXPECT_EQ(words.find(FailureExplanation("Floating point overflow")), 0u) << width;
  }
  EXPECT_EQ(FailureExplanation("Out of memory", WindowValues{.tubeWidth = 2}),
            FailureExplanation("Out of memory"));
}

}  // namespace

// The plain words beneath a failure's own message.

#include "window/failure_explanation.h"

#include <gtest/gtest.h>

namespace {

TEST(FailureExplanation, SaysWhatEachFailureMeansAndWhatToDoAndAddsNothingToOtherMessages) {
  EXPECT_EQ(FailureExplanation("Floating point overflow"),
            "A value of the field grew beyond the range of its numbers. Press Clr to clear the "
            "field, then Hold and Run to start it again.");
  EXPECT_NE(FailureExplanation("Out of memory").find("then Run tries again"), std::string::npos);
  EXPECT_EQ(FailureExplanation("Unknown failure"), "");
  EXPECT_EQ(FailureExplanation("floating point overflow"), "") << "messages are matched exactly";
}

TEST(FailureExplanation, NamesTubeWidthTwoAsTheCauseOfAnOverflowThereOnly) {
  const std::string overflow = "Floating point overflow";
  EXPECT_EQ(FailureCause(overflow, 2),
            "Tube width 2 is the cause: between walls two rows apart the field grows without "
            "bound until a value overflows. Choose tube width 0, 1 or 3 before you run it again.");
  for (const int width : {0, 1, 3}) EXPECT_EQ(FailureCause(overflow, width), "") << width;
  EXPECT_EQ(FailureCause("Out of memory", 2), "");
}

}  // namespace

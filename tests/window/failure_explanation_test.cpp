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

}  // namespace

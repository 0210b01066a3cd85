#include "window/failure_explanation.h"

std::string FailureExplanation(const std::string& message) {
  // The overflow leaves the run stopped with the button still reading "Hold": its
  // first press holds, and only the second runs. A run from the same field fails
  // again at once; only a cleared field runs.
  if (message == "Floating point overflow")
    return "A value of the field grew beyond the range of its numbers, and the run has stopped. "
           "Press Clr to clear the field. The button still reads Hold: press it once to hold, "
           "then Run starts the simulation again.";
  // The grids are asked for again by the next Run.
  if (message == "Out of memory")
    return "There was not enough memory for the field. Close other programs to free memory; "
           "then Run tries again.";
  return {};
}

// Between walls two open rows apart the waves grow without end, so a cleared field
// overflows again at that width.
std::string FailureExplanation(const std::string& message, const WindowValues& values) {
  std::string explanation = FailureExplanation(message);
  if (message == "Floating point overflow" && values.tubeWidth == 2)
    explanation +=
        " The tube is at width 2, at which the field grows until it overflows; choose "
        "another width to keep it in range.";
  return explanation;
}

#include "window/failure_explanation.h"

std::string FailureExplanation(const std::string& message) {
  // The overflow leaves the run stopped with the button still reading "Hold": its
  // next press holds, the one after runs, and a run from the same field fails again
  // at once; only a cleared field runs.
  if (message == "Floating point overflow")
    return "A value of the field grew beyond the range of its numbers. Press Clr to clear the "
           "field, then Hold and Run to start it again.";
  // The grids are asked for again by the next Run.
  if (message == "Out of memory")
    return "There was not enough memory for the field. Close other programs to free memory; "
           "then Run tries again.";
  return {};
}

std::string FailureCause(const std::string& message, int tubeWidth) {
  if (message == "Floating point overflow" && tubeWidth == 2)
    return "Tube width 2 is the cause: between walls two rows apart the field grows without "
           "bound until a value overflows. Choose tube width 0, 1 or 3 before you run it again.";
  return {};
}

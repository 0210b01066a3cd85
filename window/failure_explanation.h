#pragma once
// What each failure that can end a handler means to the user and what to do
// next, in plain words, for the error report beneath the failure's own message.

#include <string>

// The explanation of a failure's message; empty for a message it does not know.
std::string FailureExplanation(const std::string& message);

// What the window's settings tell of a failure's cause, in plain words beneath the
// explanation; empty where they tell nothing. Between the walls of a tube of width 2
// the field grows without bound, so that a run there always ends in an overflow.
std::string FailureCause(const std::string& message, int tubeWidth);

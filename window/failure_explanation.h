#pragma once
// What each failure that can end a handler means to the user and what to do
// next, in plain words, for the error report beneath the failure's own message.

#include <string>

#include "window/control_tips.h"

// The explanation of a failure's message; empty for a message it does not know.
std::string FailureExplanation(const std::string& message);
// The same, with what the controls as they stand add to it: the tube width at
// which the field grows until it overflows.
std::string FailureExplanation(const std::string& message, const WindowValues& values);

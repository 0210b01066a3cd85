#pragma once
// What each failure that can end a handler means to the user and what to do
// next, in plain words, for the error report beneath the failure's own message.

#include <string>

// The explanation of a failure's message; empty for a message it does not know.
std::string FailureExplanation(const std::string& message);

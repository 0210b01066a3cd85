#pragma once
// The widget layer's tests: one offscreen QApplication for the whole test binary,
// and a wait for what the window system does in its own time.

#include <functional>

// Creates the QApplication on the offscreen platform, once per process.
void StartOffscreenQt();

// Dispatches events until the condition holds; false if it still does not after a
// generous deadline.
bool PumpUntil(const std::function<bool()>& condition);

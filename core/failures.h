#pragma once
// The two failures that can arise beneath the program's own code. Both leave the
// handler in which they arise and are reported by the toolkit's error report with
// their message.

#include <stdexcept>

// A Real6 store whose rounded value lies beyond the format's range.
class FloatingPointOverflow : public std::runtime_error {
 public:
  FloatingPointOverflow() : std::runtime_error("Floating point overflow") {}
};

// A grid block that could not be allocated.
class OutOfMemory : public std::runtime_error {
 public:
  OutOfMemory() : std::runtime_error("Out of memory") {}
};

// The one place that raises the overflow failure.
[[noreturn]] void RaiseFloatingPointOverflow();

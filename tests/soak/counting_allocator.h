#pragma once
// Every allocation through the global operator new in this binary is counted, so a
// test can prove that a stretch of code allocates nothing.

#include <cstddef>

// The number of global operator new calls since the program started.
std::size_t AllocationsSoFar();

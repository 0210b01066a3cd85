#include "core/vector_support.h"

// Asked once: the answer cannot change while the program runs. The check covers the
// operating system's support for the wide registers as well as the instructions.
bool ProcessorHasAvx2() {
  static const bool hasAvx2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return hasAvx2;
}

#include "core/code_path.h"

#include <stdexcept>
#include <string>

namespace {

// Asked once: the answer cannot change while the program runs. The check covers the
// operating system's support for the wide registers as well as the instructions.
bool ProcessorHasAvx2() {
  static const bool hasAvx2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return hasAvx2;
}

}  // namespace

bool CodePathAvailable(CodePath path) { return path == CodePath::Scalar || ProcessorHasAvx2(); }

CodePath FastestCodePath() { return ProcessorHasAvx2() ? CodePath::Vector : CodePath::Scalar; }

void RequireCodePath(CodePath path, const char* routine) {
  if (!CodePathAvailable(path))
    throw std::invalid_argument(std::string("the vector ") + routine +
                                " needs a processor with AVX2");
}

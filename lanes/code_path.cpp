#include "lanes/code_path.h"

#include <stdexcept>
#include <string>

#include "lanes/processor_support.h"

const char* CodePathName(CodePath path) {
  switch (path) {
    case CodePath::Pairs: return "pairs form";
    case CodePath::Avx2: return "AVX2 form";
    case CodePath::Avx512: return "AVX-512 form";
  }
  return "unknown form";
}

bool CodePathAvailable(CodePath path) {
  switch (path) {
    case CodePath::Pairs: return true;
    case CodePath::Avx2: return ProcessorHasAvx2();
    case CodePath::Avx512: return ProcessorHasAvx512();
  }
  return false;
}

CodePath FastestCodePath() {
  static const CodePath fastest = ProcessorHasAvx512() ? CodePath::Avx512
                                  : ProcessorHasAvx2() ? CodePath::Avx2
                                                       : CodePath::Pairs;
  return fastest;
}

void RequireCodePath(CodePath path, const char* routine) {
  if (!CodePathAvailable(path))
    throw std::invalid_argument(std::string("the ") + CodePathName(path) + " of the " + routine +
                                " needs a processor with its vector extension");
}

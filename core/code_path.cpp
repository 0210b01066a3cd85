/*
 * Chooses and checks the form of a routine by one test, ProcessorHasAvx2, so the path
 * FastestCodePath returns is one that RequireCodePath accepts.
 */
#include "core/code_path.h"

#include <stdexcept>
#include <string>

#include "core/vector_support.h"

bool CodePathAvailable(CodePath path) { return path == CodePath::Portable || ProcessorHasAvx2(); }

CodePath FastestCodePath() { return ProcessorHasAvx2() ? CodePath::Avx2 : CodePath::Portable; }

void RequireCodePath(CodePath path, const char* routine) {
  if (!CodePathAvailable(path))
    throw std::invalid_argument(std::string("the AVX2 form of the ") + routine +
                                " needs a processor with AVX2");
}

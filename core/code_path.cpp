#include "core/code_path.h"

#include <stdexcept>
#include <string>

#include "core/vector_support.h"

bool CodePathAvailable(CodePath path) {
  return path == CodePath::Scalar || ProcessorHasVectorForm();
}

CodePath FastestCodePath() {
  return ProcessorHasVectorForm() ? CodePath::Vector : CodePath::Scalar;
}

void RequireCodePath(CodePath path, const char* routine) {
  if (!CodePathAvailable(path))
    throw std::invalid_argument(std::string("the vector ") + routine +
                                " needs a processor with AVX2");
}

#include "core/vector_support.h"

// The vector forms are written for AVX2, which only x86 processors have.
bool ProcessorHasVectorForm() { return false; }

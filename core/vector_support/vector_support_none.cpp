#include "core/vector_support.h"

// AVX2 is an x86 extension.
bool ProcessorHasAvx2() { return false; }

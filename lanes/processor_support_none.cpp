#include "lanes/processor_support.h"

// AVX2 and AVX-512 are x86 extensions.
bool ProcessorHasAvx2() { return false; }
bool ProcessorHasAvx512() { return false; }

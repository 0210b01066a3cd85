#pragma once
// Which of the wider vector forms this processor can run. The build picks the file
// that answers: the x86 one asks the processor, the one for every other processor
// says no, and there only the pairs forms run.
bool ProcessorHasAvx2();
// AVX-512 F, DQ, BW and VL together, as the AVX-512 forms are compiled for.
bool ProcessorHasAvx512();

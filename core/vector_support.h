#pragma once
// Whether this processor can run the AVX2 forms of the hot loops. The build picks the
// file that answers: the x86 one asks the processor, the one for every other
// processor says no, and there only the portable forms run.
bool ProcessorHasAvx2();

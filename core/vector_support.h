#pragma once
// Whether this processor can run the vector forms of the hot loops. The build picks
// the file that answers: the x86 one asks the processor for AVX2, the one for every
// other processor says no, and there only the scalar forms run.
bool ProcessorHasVectorForm();

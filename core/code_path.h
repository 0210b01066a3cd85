#pragma once
// The two forms of the hot loops: the portable one, which every processor runs (the
// time step and the field map's per-cell work two cells at a time in the 128-bit
// lanes of every x86-64 and AArch64 processor), and the one for processors with
// AVX2, four cells at a time. Both forms of a routine give the same
// bits in every case; the program takes the AVX2 form whenever the processor has it.
// Naming the form is for tests and measurements.

enum class CodePath { Portable, Avx2 };

// Whether this processor can run the form: the portable one always, the AVX2 one
// when it has AVX2 (asked once).
bool CodePathAvailable(CodePath path);

// The AVX2 form where the processor has it, the portable one elsewhere.
CodePath FastestCodePath();

// Throws std::invalid_argument, naming `routine`, when the processor cannot run the
// form, so that a test or a measurement asking for it changes nothing.
void RequireCodePath(CodePath path, const char* routine);

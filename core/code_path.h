#pragma once
// The two forms of the hot loops: one value at a time on any x86-64, and four at a
// time on a processor with AVX2. Both forms of a routine give the same bits in every
// case; the program takes the vector form whenever the processor has it. Naming the
// form is for tests and measurements.

enum class CodePath { Scalar, Vector };

// Whether this processor can run the form: the scalar one always, the vector one
// when it has AVX2 (asked once).
bool CodePathAvailable(CodePath path);

// The vector form where the processor has it, the scalar one elsewhere.
CodePath FastestCodePath();

// Throws std::invalid_argument, naming `routine`, when the processor cannot run the
// form, so that a test or a measurement asking for it changes nothing.
void RequireCodePath(CodePath path, const char* routine);

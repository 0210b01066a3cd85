#pragma once
// The forms of the hot loops, by the width of vector they work in: the pairs form,
// two doubles to a 128-bit vector, which every processor runs (SSE2 on x86-64, NEON
// on AArch64, SIMD128 in WebAssembly); the AVX2 form, four to a 256-bit vector; and
// the AVX-512 form (F, DQ, BW and VL), eight to a 512-bit vector. Every form of a
// routine gives the same bits in every case; the program takes the widest that the
// processor runs. Naming the form is for tests and measurements.

#include <string_view>

enum class CodePath { Pairs, Avx2, Avx512 };

inline constexpr CodePath EveryCodePath[] = {CodePath::Pairs, CodePath::Avx2, CodePath::Avx512};

// The form's name, for messages: "pairs form", "AVX2 form", "AVX-512 form".
const char* CodePathName(CodePath path);

// Whether this processor can run the form: the pairs form always, the others when
// the processor has their extension (asked once).
bool CodePathAvailable(CodePath path);

// The widest form that this processor runs.
CodePath FastestCodePath();

// The form that the simulation's routines run: the fastest, unless the program chose
// a narrower one (orvane-trace --form), to show that every form gives the same
// bytes or to measure one of them in a whole run.
CodePath ChosenCodePath();
// Throws std::invalid_argument, as RequireCodePath does, and changes nothing when
// the processor cannot run the form.
void ChooseCodePath(CodePath path);

// The form a word names, as orvane-trace's --form takes it: "pairs", "avx2" or
// "avx512"; false for any other word.
bool CodePathNamed(std::string_view word, CodePath& path);

// Throws std::invalid_argument, naming `routine`, when the processor cannot run the
// form, so that a test or a measurement asking for it changes nothing.
void RequireCodePath(CodePath path, const char* routine);

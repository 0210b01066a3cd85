/*
 * Keeps one process-wide choice of vector form for the simulation's loops. The choice starts as
 * the widest form the processor reports, and ChooseCodePath replaces it only once RequireCodePath
 * has accepted the new one. CodePathNamed only translates a word, so a form it yields may still be
 * refused there.
 */
#include "lanes/code_path.h"

#include <atomic>
#include <stdexcept>
#include <string>

#include "lanes/processor_support.h"

const char* CodePathName(CodePath path) {
  switch (path) {
    case CodePath::Pairs: return "pairs form";
    case CodePath::Avx2: return "AVX2 form";
    case CodePath::Avx512: return "AVX-512 form";
  }
  // Reached only by a value cast from outside the enumerators.
  return "unknown form";
}

bool CodePathAvailable(CodePath path) {
  switch (path) {
    case CodePath::Pairs: return true;
    case CodePath::Avx2: return ProcessorHasAvx2();
    case CodePath::Avx512: return ProcessorHasAvx512();
  }
  return false;
}

CodePath FastestCodePath() {
  // Tested widest first, so a processor with both extensions gets Avx512.
  static const CodePath fastest = ProcessorHasAvx512() ? CodePath::Avx512
                                  : ProcessorHasAvx2() ? CodePath::Avx2
                                                       : CodePath::Pairs;
  return fastest;
}

void RequireCodePath(CodePath path, const char* routine) {
  if (!CodePathAvailable(path))
    throw std::invalid_argument(std::string("the ") + CodePathName(path) + " of the " + routine +
                                " needs a processor with its vector extension");
}

namespace {

// Set once, before any run; atomic so that a choice made while another thread
// steps is still a whole value.
std::atomic<CodePath>& ChosenPath() {
  static std::atomic<CodePath> chosen{FastestCodePath()};
  return chosen;
}

constexpr struct {
  std::string_view word;
  CodePath path;
} CodePathWords[] = {
    {"pairs", CodePath::Pairs}, {"avx2", CodePath::Avx2}, {"avx512", CodePath::Avx512}};

}  // namespace

// Relaxed order suffices because no other data is published through this value.
CodePath ChosenCodePath() { return ChosenPath().load(std::memory_order_relaxed); }

void ChooseCodePath(CodePath path) {
  // Checked before the store, so a throw leaves the earlier choice standing.
  RequireCodePath(path, "simulation");
  ChosenPath().store(path, std::memory_order_relaxed);
}

// Matches whole words, case included: "AVX2" gives false and leaves path untouched.
bool CodePathNamed(std::string_view word, CodePath& path) {
  for (const auto& named : CodePathWords)
    if (named.word == word) {
      path = named.path;
      return true;
    }
  return false;
}

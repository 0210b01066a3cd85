#pragma once
// The lane vocabulary of the vector forms: the same names at every width, so that a
// kernel written once against them compiles to any width.
//
//   Doubles   a vector of LaneCount doubles, with the arithmetic operators lane by lane
//   Bits      the raw bits of as many doubles, with the integer operators
//   Lanes     a lane mask, as comparisons give it: a vector of all-ones or all-zero
//             lanes at two and four lanes, a mask register at eight
//   Equal, Less, LessOrEqual        comparisons of Doubles, giving Lanes
//   Both, Either, Without, AllLanes  the lanes of two masks
//   AllSet, AllSetIn                 whether a mask covers every lane, or those of another
//   Select, ZeroWhere                doubles chosen lane by lane
//   ExactSum                         a sum, and the lanes where it was exact
//   Settled                          a mask combined where it stands, for exact_sums.h
//   CountDownWhere                   whole numbers less one in a mask's lanes
//   LanesOfPattern, PatternOf        masks to and from a whole number, bit k for lane k
//   StoreCellWords                   LaneCount 48-bit Real6 words into 6 LaneCount bytes
//   StoreRowsOfColumns               a tile of LaneCount columns stored as LaneCount rows
//
// One header gives each width: lanes/lanes_pairs.h two lanes (SSE2, NEON, wasm's
// SIMD128), lanes/lanes_avx2.h four, lanes/lanes_avx512.h eight. A file includes one
// of them and then the kernels it compiles.
//
// A file compiled for AVX2 or AVX-512 runs only once the processor has been asked,
// so nothing in it may be reached from code meant for any x86-64: it must define no
// symbol but its entry points. A function or template that another file could also
// emit (an inline function, a template instantiation) would be one copy under one
// name, which the linker could take from the file built for the wide registers. So
// the vocabulary and every kernel written over it stand in unnamed namespaces, which
// give each file its own copy, and they call nothing from the standard library but
// builtins (std::max or std::bit_cast, left out of line in an unoptimised build,
// would be such shared copies). tests/CMakeLists.txt checks the objects for it.

#include <cstdint>
#include <cstring>

namespace lanes {
namespace {

// A mask table's row for every pattern of `Count` lanes, for the widths whose masks
// are vectors.
template <int Count>
struct LanePatterns {
  alignas(32) std::int64_t lanes[1 << Count][Count];
};

template <int Count>
constexpr LanePatterns<Count> MakeLanePatterns() {
  LanePatterns<Count> patterns{};
  for (int pattern = 0; pattern < (1 << Count); ++pattern)
    for (int lane = 0; lane < Count; ++lane)
      patterns.lanes[pattern][lane] = (pattern >> lane & 1) != 0 ? -1 : 0;
  return patterns;
}

}  // namespace
}  // namespace lanes

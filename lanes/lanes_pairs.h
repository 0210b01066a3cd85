#pragma once
// The lane vocabulary (lanes/lanes.h) at two lanes, in the 128-bit vectors of every
// processor: SSE2 on x86-64, NEON on AArch64, SIMD128 in WebAssembly. The operators
// of g++'s and clang++'s vector types work lane by lane; comparisons give lane
// masks, all ones where they hold.

#include "lanes/lanes.h"

#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lanes {
namespace {

typedef double Doubles __attribute__((vector_size(16)));
typedef std::int64_t Lanes __attribute__((vector_size(16)));
}  // namespace
}  // namespace lanes

#include "lanes/lanes_common.h"

namespace lanes {
namespace {

inline Doubles Broadcast(double value) { return Doubles{value, value}; }
inline Bits AsBits(Lanes mask) { return __builtin_bit_cast(Bits, mask); }

inline Lanes AllLanes() { return Lanes{-1, -1}; }
inline Lanes Either(Lanes a, Lanes b) { return a | b; }
inline Lanes Both(Lanes a, Lanes b) { return a & b; }
// The lanes of `mask` that are not set in `cleared`.
inline Lanes Without(Lanes mask, Lanes cleared) { return mask & ~cleared; }

// A comparison's lane mask, as it stands. WebAssembly's comparisons fill whole lanes
// too, but clang 14 forgets that once masks are combined and fills them again before
// every test with a pair of shifts, which the engine makes seven instructions of; an
// empty asm statement hides where the mask came from.
inline Lanes AsMask(Lanes mask) {
#if defined(__wasm_simd128__)
  __asm__("" : "+r"(mask));
#endif
  return mask;
}

// On SSE2, which cannot compare 64-bit integers, g++ turns the masks of the plain
// operators, once they are combined, into per-lane selects in the integer registers;
// its comparison instructions keep them in the vector registers.
#if defined(__SSE2__)
inline Lanes Equal(Doubles a, Doubles b) {
  return AsMask(__builtin_bit_cast(Lanes, _mm_cmpeq_pd(a, b)));
}
inline Lanes Less(Doubles a, Doubles b) {
  return AsMask(__builtin_bit_cast(Lanes, _mm_cmplt_pd(a, b)));
}
inline Lanes LessOrEqual(Doubles a, Doubles b) {
  return AsMask(__builtin_bit_cast(Lanes, _mm_cmple_pd(a, b)));
}
inline unsigned PatternOf(Lanes mask) {
  return static_cast<unsigned>(_mm_movemask_pd(__builtin_bit_cast(__m128d, mask)));
}
inline bool AllSet(Lanes mask) { return PatternOf(mask) == 3; }
#else
inline Lanes Equal(Doubles a, Doubles b) { return AsMask(a == b); }
inline Lanes Less(Doubles a, Doubles b) { return AsMask(a < b); }
inline Lanes LessOrEqual(Doubles a, Doubles b) { return AsMask(a <= b); }
inline unsigned PatternOf(Lanes mask) {
  return static_cast<unsigned>((mask[0] & 1) | (mask[1] & 2));
}
inline bool AllSet(Lanes mask) { return (mask[0] & mask[1]) == -1; }
#endif
// A mask as it stands: two lanes' masks never crowd the registers.
inline Lanes Settled(Lanes mask) { return mask; }
// Whether every lane set in `within` is set in `mask`.
inline bool AllSetIn(Lanes mask, Lanes within) { return AllSet(Either(mask, ~within)); }

inline constexpr LanePatterns<LaneCount> LanePatternTable = MakeLanePatterns<LaneCount>();
inline Lanes LanesOfPattern(unsigned pattern) {
  Lanes mask;
  std::memcpy(&mask, LanePatternTable.lanes[pattern], sizeof mask);
  return mask;
}

// chosen where the mask is set, otherwise kept.
inline Doubles Select(Lanes mask, Doubles chosen, Doubles kept) {
  const Bits m = AsBits(mask);
  return AsDoubles((m & AsBits(chosen)) | (~m & AsBits(kept)));
}
// The whole numbers in x, one less where the mask is set (its lanes are -1 there).
inline Bits CountDownWhere(Lanes mask, Bits x) { return x + AsBits(mask); }
// x where the mask is clear, +0 where it is set.
inline Doubles ZeroWhere(Lanes mask, Doubles x) { return AsDoubles(~AsBits(mask) & AsBits(x)); }
inline Doubles Magnitude(Doubles x) { return AsDoubles(AsBits(x) & ~(std::uint64_t{1} << 63)); }

// The smaller and the larger of each lane's two values, which must not be NaNs; of
// two equal values either may come back. WebAssembly's pseudo-minimum and -maximum
// are one instruction of the host; its headers build SSE2's from a comparison and a
// select.
#if defined(__wasm_simd128__)
inline Doubles Smaller(Doubles a, Doubles b) {
  return __builtin_bit_cast(
      Doubles, wasm_f64x2_pmin(__builtin_bit_cast(v128_t, a), __builtin_bit_cast(v128_t, b)));
}
inline Doubles Larger(Doubles a, Doubles b) {
  return __builtin_bit_cast(
      Doubles, wasm_f64x2_pmax(__builtin_bit_cast(v128_t, a), __builtin_bit_cast(v128_t, b)));
}
#elif defined(__SSE2__)
inline Doubles Smaller(Doubles a, Doubles b) { return _mm_min_pd(a, b); }
inline Doubles Larger(Doubles a, Doubles b) { return _mm_max_pd(a, b); }
#else
inline Doubles Smaller(Doubles a, Doubles b) { return Select(Less(b, a), b, a); }
inline Doubles Larger(Doubles a, Doubles b) { return Select(Less(a, b), b, a); }
#endif

// Two 48-bit words of Real6Word, in the low 48 bits of two lanes, into 12
// consecutive bytes, as an 8-byte and a 4-byte piece. In WebAssembly one shuffle of
// bytes puts the words side by side and both pieces are stored from the vector;
// elsewhere the pieces are put together from the lanes.
inline void StoreCellWords(std::uint8_t* cells, Bits words) {
#if defined(__wasm_simd128__)
  typedef std::uint8_t Bytes __attribute__((vector_size(16)));
  typedef std::uint32_t Quarters __attribute__((vector_size(16)));
  const auto bytes = __builtin_bit_cast(Bytes, words);
  const Bytes packed =
      __builtin_shufflevector(bytes, bytes, 0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13, 6, 7, 14, 15);
  const std::uint64_t front = __builtin_bit_cast(Bits, packed)[0];
  const std::uint32_t back = __builtin_bit_cast(Quarters, packed)[2];
#else
  const std::uint64_t front = words[0] | (words[1] << 48);
  const auto back = static_cast<std::uint32_t>(words[1] >> 16);
#endif
  std::memcpy(cells, &front, sizeof front);
  std::memcpy(cells + sizeof front, &back, sizeof back);
}

// A tile of two columns' two rows, column c's row r in the low 32 bits of lane r
// of columns[c], stored as two rows of two 32-bit words, `pitch` words apart, each
// word w as finish(w) gives it, a vector of words at a time.
template <typename Finish>
inline void StoreRowsOfColumns(std::uint32_t* out, int pitch, const Bits (&columns)[LaneCount],
                               Finish finish) {
  const Words rows = finish(__builtin_shufflevector(
      __builtin_bit_cast(Words, columns[0]), __builtin_bit_cast(Words, columns[1]), 0, 4, 2, 6));
  const Bits words = __builtin_bit_cast(Bits, rows);
  const std::uint64_t first = words[0], second = words[1];
  std::memcpy(out, &first, sizeof first);
  std::memcpy(out + pitch, &second, sizeof second);
}

}  // namespace
}  // namespace lanes

#include "lanes/exact_sums.h"

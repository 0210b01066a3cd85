#pragma once
// The lane vocabulary (lanes/lanes.h) at four lanes, in the 256-bit registers of
// AVX2, for the files compiled for it.

#ifndef __AVX2__
#error "lanes/lanes_avx2.h belongs to the files compiled with -mavx2"
#endif

#include <immintrin.h>

#include "lanes/lanes.h"

namespace lanes {
namespace {

using Doubles = __m256d;
using Lanes = __m256i;
}  // namespace
}  // namespace lanes

#include "lanes/lanes_common.h"

namespace lanes {
namespace {

inline Doubles Broadcast(double value) { return _mm256_set1_pd(value); }

inline Lanes AsLanes(Doubles mask) { return _mm256_castpd_si256(mask); }
inline Lanes Equal(Doubles a, Doubles b) { return AsLanes(_mm256_cmp_pd(a, b, _CMP_EQ_OQ)); }
inline Lanes Less(Doubles a, Doubles b) { return AsLanes(_mm256_cmp_pd(a, b, _CMP_LT_OQ)); }
inline Lanes LessOrEqual(Doubles a, Doubles b) { return AsLanes(_mm256_cmp_pd(a, b, _CMP_LE_OQ)); }

inline Lanes AllLanes() { return _mm256_set1_epi64x(-1); }
inline Lanes Either(Lanes a, Lanes b) { return _mm256_or_si256(a, b); }
inline Lanes Both(Lanes a, Lanes b) { return _mm256_and_si256(a, b); }
// The lanes of `mask` that are not set in `cleared`.
inline Lanes Without(Lanes mask, Lanes cleared) { return _mm256_andnot_si256(cleared, mask); }
// A mask combined where it stands. Left to itself, g++ holds the exactness masks of
// all the sums in a block of sweep 1 until their last combination, more than the
// sixteen registers hold alongside the values, and keeps some on the stack; an empty
// asm statement makes each running mask final where it is formed.
inline Lanes Settled(Lanes mask) {
  __asm__("" : "+x"(mask));
  return mask;
}
// Whether every lane set in `within` is set in `mask`.
inline bool AllSetIn(Lanes mask, Lanes within) { return _mm256_testc_si256(mask, within) != 0; }
inline unsigned PatternOf(Lanes mask) {
  return static_cast<unsigned>(_mm256_movemask_pd(_mm256_castsi256_pd(mask)));
}
// From the lanes' sign bits, with no mask of all lanes to build for a test.
inline bool AllSet(Lanes mask) { return PatternOf(mask) == 0xF; }

inline constexpr LanePatterns<LaneCount> LanePatternTable = MakeLanePatterns<LaneCount>();
inline Lanes LanesOfPattern(unsigned pattern) {
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(LanePatternTable.lanes[pattern]));
}

// chosen where the mask is set, otherwise kept.
inline Doubles Select(Lanes mask, Doubles chosen, Doubles kept) {
  return _mm256_blendv_pd(kept, chosen, _mm256_castsi256_pd(mask));
}
// The whole numbers in x, one less where the mask is set (its lanes are -1 there).
inline Bits CountDownWhere(Lanes mask, Bits x) {
  return __builtin_bit_cast(Bits, _mm256_add_epi64(__builtin_bit_cast(__m256i, x), mask));
}
// x where the mask is clear, +0 where it is set.
inline Doubles ZeroWhere(Lanes mask, Doubles x) {
  return _mm256_andnot_pd(_mm256_castsi256_pd(mask), x);
}
inline Doubles Magnitude(Doubles x) { return _mm256_andnot_pd(Broadcast(-0.0), x); }
// Of two equal values either may come back; neither may be a NaN.
inline Doubles Smaller(Doubles a, Doubles b) { return _mm256_min_pd(a, b); }
inline Doubles Larger(Doubles a, Doubles b) { return _mm256_max_pd(a, b); }

// Four 48-bit words of Real6Word, in the low bits of four 64-bit lanes, into 24
// consecutive bytes.
inline void StoreCellWords(std::uint8_t* cells, Bits words) {
  const __m256i gather =
      _mm256_setr_epi8(0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13, -1, -1, -1, -1,  //
                       0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13, -1, -1, -1, -1);
  const __m256i packed =
      _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(__builtin_bit_cast(__m256i, words), gather),
                                  _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 7, 7));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(cells), _mm256_castsi256_si128(packed));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(cells + 16), _mm256_extracti128_si256(packed, 1));
}

// A tile of four columns' four rows, column c's row r in the low 32 bits of lane r
// of columns[c], stored as four rows of four 32-bit words, `pitch` words apart, each
// word w as finish(w) gives it, a vector of words at a time. Each 128-bit half works
// alone: the columns' low words paired, then the pairs taken apart into rows, two
// rows to a register.
template <typename Finish>
inline void StoreRowsOfColumns(std::uint32_t* out, int pitch, const Bits (&columns)[LaneCount],
                               Finish finish) {
  const auto words = [&](int c) { return __builtin_bit_cast(__m256, columns[c]); };
  const __m256 front = _mm256_shuffle_ps(words(0), words(1), _MM_SHUFFLE(2, 0, 2, 0));
  const __m256 back = _mm256_shuffle_ps(words(2), words(3), _MM_SHUFFLE(2, 0, 2, 0));
  const auto finished = [&](__m256 rows) {
    return __builtin_bit_cast(__m256i, finish(__builtin_bit_cast(Words, rows)));
  };
  const __m256i even = finished(_mm256_shuffle_ps(front, back, _MM_SHUFFLE(2, 0, 2, 0)));
  const __m256i odd = finished(_mm256_shuffle_ps(front, back, _MM_SHUFFLE(3, 1, 3, 1)));
  const auto row = [&](int r) { return reinterpret_cast<__m128i*>(out + r * pitch); };
  _mm_storeu_si128(row(0), _mm256_castsi256_si128(even));
  _mm_storeu_si128(row(1), _mm256_castsi256_si128(odd));
  _mm_storeu_si128(row(2), _mm256_extracti128_si256(even, 1));
  _mm_storeu_si128(row(3), _mm256_extracti128_si256(odd, 1));
}

}  // namespace
}  // namespace lanes

#include "lanes/exact_sums.h"

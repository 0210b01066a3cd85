#pragma once
// The lane vocabulary (lanes/lanes.h) at eight lanes, in the 512-bit registers of
// AVX-512 (F, DQ, BW and VL), for the files compiled for it. Its lane masks are the
// mask registers, which comparisons fill and selects and stores read directly.

#if !defined(__AVX512F__) || !defined(__AVX512DQ__) || !defined(__AVX512BW__) || \
    !defined(__AVX512VL__)
#error "lanes/lanes_avx512.h belongs to the files compiled for AVX-512 F, DQ, BW and VL"
#endif

// g++ 12 takes the undefined vectors that some of these intrinsics start from for
// uninitialised values once they are inlined (its bug 105593).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif
#include <immintrin.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#include "lanes/lanes.h"

namespace lanes {
namespace {

using Doubles = __m512d;
using Lanes = __mmask8;
}  // namespace
}  // namespace lanes

#include "lanes/lanes_common.h"

namespace lanes {
namespace {

inline Doubles Broadcast(double value) { return _mm512_set1_pd(value); }

inline Lanes Equal(Doubles a, Doubles b) { return _mm512_cmp_pd_mask(a, b, _CMP_EQ_OQ); }
inline Lanes Less(Doubles a, Doubles b) { return _mm512_cmp_pd_mask(a, b, _CMP_LT_OQ); }
inline Lanes LessOrEqual(Doubles a, Doubles b) { return _mm512_cmp_pd_mask(a, b, _CMP_LE_OQ); }

inline Lanes AllLanes() { return 0xFF; }
// Plain operators, which let the compiler fold a mask that a comparison is combined
// with into that comparison, as the mask it compares under.
inline Lanes Either(Lanes a, Lanes b) { return a | b; }
inline Lanes Both(Lanes a, Lanes b) { return a & b; }
// The lanes of `mask` that are not set in `cleared`.
inline Lanes Without(Lanes mask, Lanes cleared) { return _kandn_mask8(cleared, mask); }
// Whether every lane set in `within` is set in `mask`.
inline bool AllSetIn(Lanes mask, Lanes within) { return _kandn_mask8(mask, within) == 0; }
// One test of the mask register, with no move of the mask into an integer register.
inline bool AllSet(Lanes mask) { return _kortestc_mask8_u8(mask, mask) != 0; }
inline unsigned PatternOf(Lanes mask) { return mask; }
inline Lanes LanesOfPattern(unsigned pattern) { return static_cast<Lanes>(pattern); }

// chosen where the mask is set, otherwise kept.
inline Doubles Select(Lanes mask, Doubles chosen, Doubles kept) {
  return _mm512_mask_blend_pd(mask, kept, chosen);
}
// The whole numbers in x, one less where the mask is set.
inline Bits CountDownWhere(Lanes mask, Bits x) {
  const auto whole = __builtin_bit_cast(__m512i, x);
  return __builtin_bit_cast(Bits, _mm512_mask_sub_epi64(whole, mask, whole, _mm512_set1_epi64(1)));
}
// x where the mask is clear, +0 where it is set: a merging move of zeros, which reads
// the mask as it stands.
inline Doubles ZeroWhere(Lanes mask, Doubles x) {
  return _mm512_mask_mov_pd(x, mask, _mm512_setzero_pd());
}
inline Doubles Magnitude(Doubles x) { return _mm512_andnot_pd(Broadcast(-0.0), x); }
// Of two equal values either may come back; neither may be a NaN.
inline Doubles Smaller(Doubles a, Doubles b) { return _mm512_min_pd(a, b); }
inline Doubles Larger(Doubles a, Doubles b) { return _mm512_max_pd(a, b); }

// a + b as the default rounding gives it, with `exact` cleared in the lanes where
// that sum was not exact: the sum rounded up and the sum rounded down are the same
// double exactly when it is exact, and then the one rounded up is also the nearest,
// with the same zero (only downward rounding makes the exact zero of two opposite
// operands -0).
inline Doubles ExactSum(Doubles a, Doubles b, Lanes& exact) {
  const Doubles up = _mm512_add_round_pd(a, b, _MM_FROUND_TO_POS_INF | _MM_FROUND_NO_EXC);
  const Doubles down = _mm512_add_round_pd(a, b, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
  exact = _mm512_mask_cmp_pd_mask(exact, up, down, _CMP_EQ_OQ);
  return up;
}

// Eight 48-bit words of Real6Word, in the low bits of eight 64-bit lanes, into 48
// consecutive bytes: each 128-bit quarter's two words side by side in its first 12
// bytes, then the quarters' 12 bytes moved together.
inline void StoreCellWords(std::uint8_t* cells, Bits words) {
  const __m512i gather =
      _mm512_broadcast_i32x4(_mm_setr_epi8(0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13, -1, -1, -1, -1));
  const __m512i packed = _mm512_permutexvar_epi32(
      _mm512_setr_epi32(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, 15, 15, 15, 15),
      _mm512_shuffle_epi8(__builtin_bit_cast(__m512i, words), gather));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(cells), _mm512_castsi512_si256(packed));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(cells + 32), _mm512_extracti32x4_epi32(packed, 2));
}

// A tile of eight columns' eight rows, column c's row r in the low 32 bits of lane r
// of columns[c], stored as eight rows of eight 32-bit words, `pitch` words apart,
// each word w as finish(w) gives it, a vector of words at a time. Each 128-bit
// quarter first works alone, as at four lanes, giving rows 2q and 2q + 1 of four
// columns in quarter q; then the quarters of the two groups of four columns are put
// side by side, two rows to a register.
template <typename Finish>
inline void StoreRowsOfColumns(std::uint32_t* out, int pitch, const Bits (&columns)[LaneCount],
                               Finish finish) {
  const auto words = [&](int c) { return __builtin_bit_cast(__m512, columns[c]); };
  __m512i even[2], odd[2];
  for (int group = 0; group < 2; ++group) {
    const int c = 4 * group;
    const __m512 front = _mm512_shuffle_ps(words(c), words(c + 1), _MM_SHUFFLE(2, 0, 2, 0));
    const __m512 back = _mm512_shuffle_ps(words(c + 2), words(c + 3), _MM_SHUFFLE(2, 0, 2, 0));
    even[group] = _mm512_castps_si512(_mm512_shuffle_ps(front, back, _MM_SHUFFLE(2, 0, 2, 0)));
    odd[group] = _mm512_castps_si512(_mm512_shuffle_ps(front, back, _MM_SHUFFLE(3, 1, 3, 1)));
  }
  // Quarters 0 and 1 of both groups, or quarters 2 and 3: rows 2q of all eight columns.
  const __m512i nearRows = _mm512_setr_epi64(0, 1, 8, 9, 2, 3, 10, 11);
  const __m512i farRows = _mm512_setr_epi64(4, 5, 12, 13, 6, 7, 14, 15);
  const auto finished = [&](__m512i rows) {
    return __builtin_bit_cast(__m512i, finish(__builtin_bit_cast(Words, rows)));
  };
  // Rows 0 and 2, 1 and 3, 4 and 6, 5 and 7.
  const __m512i rows[4] = {finished(_mm512_permutex2var_epi64(even[0], nearRows, even[1])),
                           finished(_mm512_permutex2var_epi64(odd[0], nearRows, odd[1])),
                           finished(_mm512_permutex2var_epi64(even[0], farRows, even[1])),
                           finished(_mm512_permutex2var_epi64(odd[0], farRows, odd[1]))};
  for (int k = 0; k < 4; ++k) {
    const int r = (k / 2) * 4 + k % 2;
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + r * pitch),
                        _mm512_castsi512_si256(rows[k]));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + (r + 2) * pitch),
                        _mm512_extracti64x4_epi64(rows[k], 1));
  }
}

}  // namespace
}  // namespace lanes

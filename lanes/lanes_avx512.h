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

// Lane k from cells[k * stride].
inline Doubles LoadStrided(const double* cells, int stride) {
  const __m256i index =
      _mm256_mullo_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), _mm256_set1_epi32(stride));
  return _mm512_i32gather_pd(index, cells, sizeof(double));
}

inline Lanes Equal(Doubles a, Doubles b) { return _mm512_cmp_pd_mask(a, b, _CMP_EQ_OQ); }
inline Lanes Less(Doubles a, Doubles b) { return _mm512_cmp_pd_mask(a, b, _CMP_LT_OQ); }
inline Lanes LessOrEqual(Doubles a, Doubles b) { return _mm512_cmp_pd_mask(a, b, _CMP_LE_OQ); }

inline Lanes AllLanes() { return 0xFF; }
inline Lanes Either(Lanes a, Lanes b) { return _kor_mask8(a, b); }
inline Lanes Both(Lanes a, Lanes b) { return _kand_mask8(a, b); }
// The lanes of `mask` that are not set in `cleared`.
inline Lanes Without(Lanes mask, Lanes cleared) { return _kandn_mask8(cleared, mask); }
// Whether every lane set in `within` is set in `mask`.
inline bool AllSetIn(Lanes mask, Lanes within) { return _kandn_mask8(mask, within) == 0; }
inline bool AllSet(Lanes mask) { return mask == 0xFF; }
inline unsigned PatternOf(Lanes mask) { return mask; }
inline Lanes LanesOfPattern(unsigned pattern) { return static_cast<Lanes>(pattern); }

// chosen where the mask is set, otherwise kept.
inline Doubles Select(Lanes mask, Doubles chosen, Doubles kept) {
  return _mm512_mask_blend_pd(mask, kept, chosen);
}
// x where the mask is clear, +0 where it is set.
inline Doubles ZeroWhere(Lanes mask, Doubles x) {
  return _mm512_maskz_mov_pd(_knot_mask8(mask), x);
}
inline Doubles Magnitude(Doubles x) { return _mm512_andnot_pd(Broadcast(-0.0), x); }
// Of two equal values either may come back; neither may be a NaN.
inline Doubles Smaller(Doubles a, Doubles b) { return _mm512_min_pd(a, b); }
inline Doubles Larger(Doubles a, Doubles b) { return _mm512_max_pd(a, b); }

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

// The low 32 bits of each lane into eight consecutive 32-bit words.
inline void StoreLowHalves(std::uint32_t* out, Bits words) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                      _mm512_cvtepi64_epi32(__builtin_bit_cast(__m512i, words)));
}

}  // namespace
}  // namespace lanes

#pragma once
// Four Real6 cells at a time in the 256-bit registers of AVX2: four doubles turned
// into the cells' 48-bit words and stored into a grid.
//
// Only files compiled for AVX2 include this header, and every function in it is
// static: no copy of them can end up in code meant for any x86-64.

#ifndef __AVX2__
#error "core/real6_lanes.h belongs to the files compiled with -mavx2"
#endif

#include <immintrin.h>

#include <cstdint>

#include "core/real6.h"

namespace real6_lanes {

using Doubles = __m256d;
// Four 64-bit integers, or four lane masks (all ones or all zeros).
using Lanes = __m256i;

static inline Lanes Broadcast(std::uint64_t bits) {
  return _mm256_set1_epi64x(static_cast<long long>(bits));
}
static inline Doubles Broadcast(double value) { return _mm256_set1_pd(value); }
static inline Lanes NoLanes() { return _mm256_setzero_si256(); }
static inline Lanes Either(Lanes a, Lanes b) { return _mm256_or_si256(a, b); }
static inline Lanes Both(Lanes a, Lanes b) { return _mm256_and_si256(a, b); }
static inline Lanes AllLanes() { return _mm256_set1_epi64x(-1); }
// Whether every lane set in `within` is set in `mask`.
static inline bool AllSetIn(Lanes mask, Lanes within) {
  return _mm256_testc_si256(mask, within) != 0;
}
static inline bool AllSet(Lanes mask) { return AllSetIn(mask, AllLanes()); }
// The lanes of `mask` that are not set in `cleared`.
static inline Lanes Without(Lanes mask, Lanes cleared) {
  return _mm256_andnot_si256(cleared, mask);
}
static inline Lanes AsLanes(Doubles mask) { return _mm256_castpd_si256(mask); }
// chosen where the mask is set, otherwise kept.
static inline Doubles Select(Lanes mask, Doubles chosen, Doubles kept) {
  return _mm256_blendv_pd(kept, chosen, _mm256_castsi256_pd(mask));
}
static inline Doubles Negated(Doubles x) { return _mm256_xor_pd(x, Broadcast(-0.0)); }
static inline Doubles Magnitude(Doubles x) { return _mm256_andnot_pd(Broadcast(-0.0), x); }

// Four 48-bit words of Real6Word, in the low bits of four 64-bit lanes, into 24
// consecutive bytes.
static inline void StoreCellWords(std::uint8_t* cells, Lanes words) {
  const Lanes gather = _mm256_setr_epi8(0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13, -1, -1, -1, -1,  //
                                        0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13, -1, -1, -1, -1);
  const Lanes packed = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(words, gather),
                                                   _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 7, 7));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(cells), _mm256_castsi256_si128(packed));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(cells + 16), _mm256_extracti128_si256(packed, 1));
}

// PackReal6Value lane by lane, for doubles that Real6 values hold and +0 (never -0,
// which would keep its sign bit). The exponent is rebiased by a saturating 16-bit
// subtraction, which takes a zero's exponent of 0 to the zero byte by itself.
static inline Lanes DoublesToWords(Doubles values) {
  const Lanes bits = _mm256_castpd_si256(values);
  const Lanes exponent =
      _mm256_subs_epu16(_mm256_srli_epi64(_mm256_slli_epi64(bits, 1), DoubleFractionBits + 1),
                        Broadcast(std::uint64_t{DoubleExponentBias - Real6ExponentBias}));
  const Lanes fraction =
      Both(_mm256_srli_epi64(bits, DroppedDoubleBits - 8), Broadcast(Real6FractionMask << 8));
  const Lanes sign =
      Both(_mm256_srli_epi64(bits, 63 - (8 + Real6FractionBits)), Broadcast(Real6SignBit << 8));
  return Either(Either(exponent, fraction), sign);
}

}  // namespace real6_lanes

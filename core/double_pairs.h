#pragma once
// Two doubles at a time in one 128-bit register, through the vector types that g++
// and clang++ both provide: SSE2, which every x86-64 has, and NEON on AArch64. The
// operators on these types work lane by lane; comparisons give lane masks, all ones
// where they hold.
//
// Every function here is static: the file compiled for AVX2 never includes this
// header, and no copy of these functions can be shared with it.

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace double_pairs {

typedef double Doubles __attribute__((vector_size(16)));
// Two lane masks, as comparisons of Doubles give them.
typedef std::int64_t Lanes __attribute__((vector_size(16)));
// The raw bits of two doubles, for integer arithmetic on them.
typedef std::uint64_t Bits __attribute__((vector_size(16)));

static inline Doubles Broadcast(double value) { return Doubles{value, value}; }
static inline Bits Broadcast(std::uint64_t bits) { return Bits{bits, bits}; }
static inline Lanes AllLanes() { return Lanes{-1, -1}; }
static inline Lanes Either(Lanes a, Lanes b) { return a | b; }
static inline Lanes Both(Lanes a, Lanes b) { return a & b; }
// The lanes of `mask` that are not set in `cleared`.
static inline Lanes Without(Lanes mask, Lanes cleared) { return mask & ~cleared; }

static inline Bits AsBits(Doubles x) { return std::bit_cast<Bits>(x); }
static inline Bits AsBits(Lanes mask) { return std::bit_cast<Bits>(mask); }
static inline Doubles AsDoubles(Bits bits) { return std::bit_cast<Doubles>(bits); }

// A comparison's lane mask, as it stands. WebAssembly's comparisons fill whole lanes
// too, but clang 14 forgets that once masks are combined and fills them again before
// every test with a pair of shifts, which the engine makes seven instructions of; an
// empty asm statement hides where the mask came from.
static inline Lanes AsMask(Lanes mask) {
#if defined(__wasm_simd128__)
  __asm__("" : "+r"(mask));
#endif
  return mask;
}

// The comparisons, each giving a lane mask. On SSE2, which cannot compare 64-bit
// integers, g++ turns the masks of the plain operators, once they are combined, into
// per-lane selects in the integer registers; its comparison instructions keep them
// in the vector registers.
#if defined(__SSE2__)
static inline Lanes Equal(Doubles a, Doubles b) {
  return AsMask(std::bit_cast<Lanes>(_mm_cmpeq_pd(a, b)));
}
static inline Lanes NotEqual(Doubles a, Doubles b) {
  return AsMask(std::bit_cast<Lanes>(_mm_cmpneq_pd(a, b)));
}
static inline Lanes Less(Doubles a, Doubles b) {
  return AsMask(std::bit_cast<Lanes>(_mm_cmplt_pd(a, b)));
}
static inline Lanes LessOrEqual(Doubles a, Doubles b) {
  return AsMask(std::bit_cast<Lanes>(_mm_cmple_pd(a, b)));
}
static inline bool AllSet(Lanes mask) { return _mm_movemask_pd(std::bit_cast<__m128d>(mask)) == 3; }
#else
static inline Lanes Equal(Doubles a, Doubles b) { return AsMask(a == b); }
static inline Lanes NotEqual(Doubles a, Doubles b) { return AsMask(a != b); }
static inline Lanes Less(Doubles a, Doubles b) { return AsMask(a < b); }
static inline Lanes LessOrEqual(Doubles a, Doubles b) { return AsMask(a <= b); }
static inline bool AllSet(Lanes mask) { return (mask[0] & mask[1]) == -1; }
#endif
// Whether every lane set in `within` is set in `mask`.
static inline bool AllSetIn(Lanes mask, Lanes within) { return AllSet(Either(mask, ~within)); }
// chosen where the mask is set, otherwise kept.
static inline Doubles Select(Lanes mask, Doubles chosen, Doubles kept) {
  const Bits m = AsBits(mask);
  return AsDoubles((m & AsBits(chosen)) | (~m & AsBits(kept)));
}
// The smaller and the larger of each lane's two values, which must not be NaNs; of
// two equal values either may come back. WebAssembly's pseudo-minimum and -maximum
// are one instruction of the host; its headers build SSE2's from a comparison and a
// select.
#if defined(__wasm_simd128__)
static inline Doubles Smaller(Doubles a, Doubles b) {
  return std::bit_cast<Doubles>(
      wasm_f64x2_pmin(std::bit_cast<v128_t>(a), std::bit_cast<v128_t>(b)));
}
static inline Doubles Larger(Doubles a, Doubles b) {
  return std::bit_cast<Doubles>(
      wasm_f64x2_pmax(std::bit_cast<v128_t>(a), std::bit_cast<v128_t>(b)));
}
#elif defined(__SSE2__)
static inline Doubles Smaller(Doubles a, Doubles b) { return _mm_min_pd(a, b); }
static inline Doubles Larger(Doubles a, Doubles b) { return _mm_max_pd(a, b); }
#else
static inline Doubles Smaller(Doubles a, Doubles b) { return Select(Less(b, a), b, a); }
static inline Doubles Larger(Doubles a, Doubles b) { return Select(Less(a, b), b, a); }
#endif
// x where the mask is clear, +0 where it is set.
static inline Doubles ZeroWhere(Lanes mask, Doubles x) {
  return AsDoubles(~AsBits(mask) & AsBits(x));
}

static inline Doubles Magnitude(Doubles x) {
  return AsDoubles(AsBits(x) & Broadcast(~(std::uint64_t{1} << 63)));
}

// Unaligned loads and stores of two consecutive doubles.
static inline Doubles LoadDoubles(const double* cells) {
  Doubles x;
  std::memcpy(&x, cells, sizeof x);
  return x;
}
static inline void StoreDoubles(double* cells, Doubles x) { std::memcpy(cells, &x, sizeof x); }

}  // namespace double_pairs

#pragma once
// The part of the lane vocabulary (lanes/lanes.h) that reads the same at every width,
// included by each width's header once it has named its types.

namespace lanes {
namespace {

inline constexpr int LaneCount = sizeof(Doubles) / sizeof(double);
// The raw bits of LaneCount doubles, for integer arithmetic on them.
typedef std::uint64_t Bits __attribute__((vector_size(sizeof(Doubles))));

// As many 32-bit words as fit in the same vector, for the colours of a tile.
typedef std::uint32_t Words __attribute__((vector_size(sizeof(Doubles))));

inline Bits AsBits(Doubles x) { return __builtin_bit_cast(Bits, x); }
inline Doubles AsDoubles(Bits bits) { return __builtin_bit_cast(Doubles, bits); }

// Unaligned loads and stores of LaneCount consecutive doubles.
inline Doubles Load(const double* cells) {
  Doubles x;
  std::memcpy(&x, cells, sizeof x);
  return x;
}
inline void Store(double* cells, Doubles x) { std::memcpy(cells, &x, sizeof x); }

}  // namespace
}  // namespace lanes

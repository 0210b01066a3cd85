#pragma once
// Two consecutive Real6 cells at a time: two double lanes stored as their 12 bytes,
// and not one more, with the same results as PackReal6Value cell by cell.

#include "core/double_pairs.h"
#include "core/real6.h"

namespace real6_pairs {

using namespace double_pairs;

// Two 48-bit words of Real6Word, in the low 48 bits of two lanes, into 12
// consecutive bytes, as an 8-byte and a 4-byte piece. In WebAssembly one shuffle of
// bytes puts the words side by side and both pieces are stored from the vector;
// elsewhere the pieces are put together from the lanes.
static inline void StoreCellWordPair(std::uint8_t* cells, Bits words) {
#if defined(__wasm_simd128__)
  typedef std::uint8_t Bytes __attribute__((vector_size(16)));
  typedef std::uint32_t Quarters __attribute__((vector_size(16)));
  const auto bytes = std::bit_cast<Bytes>(words);
  const Bytes packed =
      __builtin_shufflevector(bytes, bytes, 0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13, 6, 7, 14, 15);
  const std::uint64_t front = std::bit_cast<Bits>(packed)[0];
  const std::uint32_t back = std::bit_cast<Quarters>(packed)[2];
#else
  const std::uint64_t front = words[0] | (words[1] << 48);
  const auto back = static_cast<std::uint32_t>(words[1] >> 16);
#endif
  std::memcpy(cells, &front, sizeof front);
  std::memcpy(cells + sizeof front, &back, sizeof back);
}

// PackReal6Value lane by lane, for doubles that Real6 values hold and +0 (the AVX2
// copy in core/real6_lanes.h takes the same; a -0 would give six zero bytes here).
static inline Bits DoublesToWords(Doubles values) {
  const Bits bits = AsBits(values);
  const Bits magnitude = bits & Broadcast(~DoubleSignBit);
  const Bits exponent = (magnitude >> DoubleFractionBits) -
                        Broadcast(std::uint64_t{DoubleExponentBias - Real6ExponentBias});
  const Bits fraction = (bits >> (DroppedDoubleBits - 8)) & Broadcast(Real6FractionMask << 8);
  const Bits sign = (bits >> (63 - (8 + Real6FractionBits))) & Broadcast(Real6SignBit << 8);
  return ~AsBits(Equal(values, Broadcast(0.0))) & (exponent | fraction | sign);
}

static inline void StoreCellPair(std::uint8_t* cells, Doubles values) {
  StoreCellWordPair(cells, DoublesToWords(values));
}

}  // namespace real6_pairs

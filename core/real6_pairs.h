#pragma once
// Two consecutive Real6 cells at a time: their 12 bytes, and not one more, moved to
// and from two double lanes, with the same results as Real6Value and PackReal6Value
// cell by cell.

#include "core/double_pairs.h"
#include "core/real6.h"

namespace real6_pairs {

using namespace double_pairs;

inline constexpr std::uint64_t WordMask = (std::uint64_t{1} << 48) - 1;

// The two cells as the 48-bit words of Real6Word, in the low 48 bits of two lanes,
// read as two overlapping 8-byte pieces: two loads into the vector. The top 16 bits
// of each lane hold the bytes that follow its cell, which every use of the words
// masks away. The two bytes after the pair are read as well, so they must belong to
// the same grid; a pair that ends a grid is read by LoadLastCellWordPair.
static inline Bits LoadCellWordPair(const std::uint8_t* cells) {
  std::uint64_t first = 0;
  std::uint64_t second = 0;
  std::memcpy(&first, cells, sizeof first);
  std::memcpy(&second, cells + sizeof(Real6), sizeof second);
  return Bits{first, second};
}

// The same words for a pair that ends a grid, with nothing beyond it read: an 8-byte
// and a 4-byte piece, the first word and 16 bits of the second, then the second's
// other 32 bits.
static inline Bits LoadLastCellWordPair(const std::uint8_t* cells) {
  std::uint64_t front = 0;
  std::uint32_t back = 0;
  std::memcpy(&front, cells, sizeof front);
  std::memcpy(&back, cells + sizeof front, sizeof back);
  return Bits{front & WordMask, (front >> 48) | (std::uint64_t{back} << 16)};
}

// The two words back into 12 consecutive bytes, as an 8-byte and a 4-byte piece. In
// WebAssembly one shuffle of bytes puts the words side by side and both pieces are
// stored from the vector; elsewhere the pieces are put together from the lanes.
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

// Real6Value lane by lane, from words whose top 16 bits are ignored: exponent
// rebiased, fraction and sign moved to their double places. A zero exponent byte
// rebiases to a magnitude in [2^-129, 2^-128), below every Real6 value, which is
// how its lane is told and made +0.
static inline Doubles WordsToDoubles(Bits words) {
  const Bits exponent = words & Broadcast(std::uint64_t{0xFF});
  const Bits sign = (words << (63 - (8 + Real6FractionBits))) & Broadcast(DoubleSignBit);
  const Bits fraction =
      (words << (DroppedDoubleBits - 8)) & Broadcast(Real6FractionMask << DroppedDoubleBits);
  const Bits rebiased =
      (exponent + Broadcast(std::uint64_t{DoubleExponentBias - Real6ExponentBias}))
      << DoubleFractionBits;
  const Doubles x = AsDoubles(sign | rebiased | fraction);
  return ZeroWhere(Less(Magnitude(x), Broadcast(0x1p-128)), x);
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

static inline Doubles LoadCellPair(const std::uint8_t* cells) {
  return WordsToDoubles(LoadCellWordPair(cells));
}
static inline Doubles LoadLastCellPair(const std::uint8_t* cells) {
  return WordsToDoubles(LoadLastCellWordPair(cells));
}
static inline void StoreCellPair(std::uint8_t* cells, Doubles values) {
  StoreCellWordPair(cells, DoublesToWords(values));
}

}  // namespace real6_pairs

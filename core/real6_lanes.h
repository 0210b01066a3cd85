#pragma once
// Real6 cells a vector at a time: doubles turned into the cells' 48-bit words and
// stored into a grid, with the same bytes as PackReal6Value cell by cell. Written
// over the lane vocabulary (lanes/lanes.h) that the including file chose.

#include "core/real6.h"

namespace real6_lanes {
namespace {

using namespace lanes;

// The double 2^(Real6ExponentBias - DoubleExponentBias): a product with it moves a
// double's exponent into Real6's bias and keeps every other bit, for every value
// that a Real6 holds, and leaves a zero its exponent of 0.
inline constexpr double Real6Rebias =
    __builtin_bit_cast(double, std::uint64_t{Real6ExponentBias} << DoubleFractionBits);

// PackReal6Value lane by lane, for doubles that Real6 values hold, a zero as +0 (as
// the step's narrowings give it): the exponent rebiased by a product, so that a zero
// keeps the exponent field 0, the fraction's top 39 bits and the sign moved into
// place.
inline Bits DoublesToWords(Doubles values) {
  const Bits bits = AsBits(values * Broadcast(Real6Rebias));
  const Bits exponent = (bits & ~DoubleSignBit) >> DoubleFractionBits;
  const Bits fraction = (bits >> (DroppedDoubleBits - 8)) & (Real6FractionMask << 8);
  const Bits sign = (bits >> (63 - (8 + Real6FractionBits))) & (Real6SignBit << 8);
  return exponent | fraction | sign;
}

// LaneCount consecutive cells from `cells` on.
inline void StoreCells(std::uint8_t* cells, Doubles values) {
  StoreCellWords(cells, DoublesToWords(values));
}

}  // namespace
}  // namespace real6_lanes

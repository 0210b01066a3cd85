#pragma once
// Real6 cells a vector at a time: doubles turned into the cells' 48-bit words and
// stored into a grid, with the same bytes as PackReal6Value cell by cell. Written
// over the lane vocabulary (lanes/lanes.h) that the including file chose.

#include "core/real6.h"

namespace real6_lanes {
namespace {

using namespace lanes;

// PackReal6Value lane by lane, for doubles that Real6 values hold: the exponent
// rebiased, the fraction's top 39 bits and the sign moved into place, and a zero of
// either sign given six zero bytes.
inline Bits DoublesToWords(Doubles values) {
  const Bits bits = AsBits(values);
  const Bits exponent = ((bits & ~DoubleSignBit) >> DoubleFractionBits) -
                        std::uint64_t{DoubleExponentBias - Real6ExponentBias};
  const Bits fraction = (bits >> (DroppedDoubleBits - 8)) & (Real6FractionMask << 8);
  const Bits sign = (bits >> (63 - (8 + Real6FractionBits))) & (Real6SignBit << 8);
  return AsBits(ZeroWhere(Equal(values, Broadcast(0.0)), AsDoubles(exponent | fraction | sign)));
}

// LaneCount consecutive cells from `cells` on.
inline void StoreCells(std::uint8_t* cells, Doubles values) {
  StoreCellWords(cells, DoublesToWords(values));
}

}  // namespace
}  // namespace real6_lanes

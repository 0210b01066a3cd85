#pragma once
// Cells of every awkward kind for the field map's per-cell work, given the frame's
// scale: raw bytes, zeros with stray bytes, negative zeros, exponent 1, the largest
// magnitudes, and values on and beside the colour steps and the clamp of the colour
// quotient. The tests and the fuzz target of the field map's forms draw their grids
// from them.

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <random>

#include "core/real6.h"
#include "display/cell_colours.h"

namespace awkward_cells {

using Random = std::mt19937_64;

inline constexpr Real6 LargestValue{{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}};

inline Real6 RawBytes(Random& random) {
  Real6 cell;
  for (std::uint8_t& byte : cell.bytes) byte = static_cast<std::uint8_t>(random());
  return cell;
}

inline Real6 WithExponent(Real6 cell, int exponent) {
  cell.bytes[0] = static_cast<std::uint8_t>(exponent);
  return cell;
}

inline Real6 WithRandomSign(Real6 cell, Random& random) {
  cell.bytes[5] = static_cast<std::uint8_t>((cell.bytes[5] & 0x7F) | (random() % 2 << 7));
  return cell;
}

// x moved by `ulps` units of its last place, or x where that leaves its binade.
inline Real6 Nudged(Real6 x, int ulps) {
  const std::uint64_t fraction = Real6Fraction(x) + ulps;
  if (Real6Exponent(x) == 0 || fraction > Real6FractionMask) return x;
  return PackReal6(Real6Word(x) >> 47 != 0, Real6Exponent(x), fraction);
}

// A value near `steps` colour steps of the scale, on it or up to `reach` ulps away;
// the largest value where the steps lie beyond it.
inline Real6 NearSteps(Random& random, Real6 scale, Extended steps, int reach) {
  const Extended value = LoadReal6(scale) * steps / ColourSpan;
  const Real6 on = value < LoadReal6(LargestValue) ? StoreReal6(value) : LargestValue;
  const int ulps = static_cast<int>(random() % (2 * reach + 1)) - reach;
  return WithRandomSign(Nudged(on, ulps), random);
}

// One kind of cell to fill a grid with, given the frame's scale.
struct CellKind {
  const char* name;
  Real6 (*make)(Random& random, Real6 scale);
};

inline const CellKind CellKinds[] = {
    {"raw bytes", [](Random& random, Real6) { return RawBytes(random); }},
    // Exponents from six binades below the scale to one above it, the fraction and
    // the sign raw.
    {"raw bytes near the scale",
     [](Random& random, Real6 scale) {
       const int exponent = Real6Exponent(scale) + 1 - static_cast<int>(random() % 8);
       return WithExponent(RawBytes(random), std::clamp(exponent, 1, 255));
     }},
    {"zero exponent byte over junk",
     [](Random& random, Real6) { return WithExponent(RawBytes(random), 0); }},
    {"zero and negative zero",
     [](Random& random, Real6) { return WithRandomSign(Real6Zero, random); }},
    {"exponent 1", [](Random& random, Real6) { return WithExponent(RawBytes(random), 1); }},
    {"the largest magnitudes",
     [](Random& random, Real6) {
       const Real6 largest =
           random() % 2 == 0 ? LargestValue : WithExponent(RawBytes(random), 0xFF);
       return WithRandomSign(largest, random);
     }},
    // Steps 0 to 255: beyond 175 only a source cell reaches, which may hold anything.
    {"on and an ulp beside every colour step",
     [](Random& random, Real6 scale) {
       return NearSteps(random, scale, Extended(static_cast<int>(random() % 256)), 1);
     }},
    {"the scale and beside it",
     [](Random& random, Real6 scale) { return NearSteps(random, scale, ColourSpan, 2); }},
    {"around the clamp of the quotient",
     [](Random& random, Real6 scale) { return NearSteps(random, scale, LargestQuotient, 3); }},
};

// Every cell of its own kind, drawn at random.
inline Real6 MixedCell(Random& random, Real6 scale) {
  return CellKinds[random() % std::size(CellKinds)].make(random, scale);
}

}  // namespace awkward_cells

// The field map's per-cell work four cells of a column at a time, for processors
// with AVX2; this file alone in the display is compiled for them and runs only after
// the processor has been asked. A lane whose colour the double twin cannot decide is
// handed to the scalar rule, so both forms give the same colours.

#include <immintrin.h>

#include <cstdint>

#include "core/real6_lanes.h"
#include "display/cell_colours.h"

namespace {

using namespace real6_lanes;

constexpr int BlockCells = 4;
constexpr int FullBlocks = GridCells / BlockCells;
// Rows 0 to 51 of a drawn column in 13 blocks; rows 50 and 51 (the next column's row
// 0) are read but not coloured. The last drawn column is followed by the undrawn
// one, so every block lies inside the grid.
constexpr int ColumnBlocks = (DrawnRows + BlockCells - 1) / BlockCells;
constexpr int LastBlockRows = DrawnRows - (ColumnBlocks - 1) * BlockCells;
static_assert(LastBlockRows == 2, "the last block of a column colours two rows");
static_assert(DrawnColumns % BlockCells == 0, "the drawn columns come in groups of four");

Doubles LoadValues(const double* values) { return _mm256_loadu_pd(values); }

double LargestLane(Doubles magnitudes) {
  alignas(32) double lanes[BlockCells];
  _mm256_store_pd(lanes, magnitudes);
  double largest = lanes[0];
  for (int lane = 1; lane < BlockCells; ++lane)
    largest = lanes[lane] > largest ? lanes[lane] : largest;
  return largest;
}

// The four colour lanes of a block, for lanes whose quotient is decided: 80 + m in
// red for p >= 0 or in green for p < 0, over a blue of 80.
__m128i DecidedColours(Doubles p, Doubles truncated) {
  const __m128i m = _mm256_cvttpd_epi32(truncated);
  const __m128i n =
      _mm_and_si128(_mm_add_epi32(m, _mm_set1_epi32(ColourBase)), _mm_set1_epi32(0xFF));
  const Doubles negative = _mm256_cmp_pd(p, _mm256_setzero_pd(), _CMP_LT_OQ);
  const __m128i negativeLanes = _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(
      _mm256_castpd_si256(negative), _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6)));
  const __m128i channel = _mm_blendv_epi8(n, _mm_slli_epi32(n, 8), negativeLanes);
  return _mm_or_si128(channel, _mm_set1_epi32(ColourBase << 16));
}

}  // namespace

double LargestMagnitudeAvx2(const double* values, int source0, int source1) {
  const Lanes sourceLanes0 = _mm256_set1_epi64x(source0);
  const Lanes sourceLanes1 = _mm256_set1_epi64x(source1);
  const Lanes step = Broadcast(std::uint64_t{BlockCells});
  Lanes index = _mm256_setr_epi64x(0, 1, 2, 3);
  // Four running maxima over every fourth block, so that each comparison waits for
  // the one four blocks back, not for the one before it.
  const Doubles zero = _mm256_setzero_pd();
  Doubles largest[4] = {zero, zero, zero, zero};
  auto take = [&](Doubles& into, Doubles block) {
    // A source cell counts as 0, which never beats the running maximum.
    const Lanes isSource =
        Either(_mm256_cmpeq_epi64(index, sourceLanes0), _mm256_cmpeq_epi64(index, sourceLanes1));
    into = _mm256_max_pd(into, _mm256_andnot_pd(_mm256_castsi256_pd(isSource), Magnitude(block)));
    index = _mm256_add_epi64(index, step);
  };
  int block = 0;
  for (; block + 4 <= FullBlocks; block += 4) {
    for (int k = 0; k < 4; ++k) take(largest[k], LoadValues(values + (block + k) * BlockCells));
  }
  for (; block < FullBlocks; ++block) take(largest[0], LoadValues(values + block * BlockCells));
  // The cells after the last full block, read lane by lane so that nothing beyond
  // the grid is.
  const Lanes inGrid = _mm256_cmpgt_epi64(Broadcast(std::uint64_t{GridCells % BlockCells}),
                                          _mm256_setr_epi64x(0, 1, 2, 3));
  take(largest[0], _mm256_maskload_pd(values + FullBlocks * BlockCells, inGrid));
  return LargestLane(
      _mm256_max_pd(_mm256_max_pd(largest[0], largest[1]), _mm256_max_pd(largest[2], largest[3])));
}

namespace {

// The colours of the lanes of one block that the double twin left undecided, by the
// scalar rule.
void ColourUndecidedLanes(const double* values, int column, int block, int undecided,
                          ColourScale scale, Colour* colours) {
  const int row = block * BlockCells;
  const double* p = values + column * GridRows + row;
  const int rows = block + 1 < ColumnBlocks ? BlockCells : LastBlockRows;
  Colour* out = colours + row * DrawnColumns + column;
  for (int lane = 0; lane < rows; ++lane) {
    if ((undecided & (1 << lane)) != 0)
      out[lane * DrawnColumns] = OrdinaryCellColour(p[lane], scale);
  }
}

}  // namespace

void ColourCellsAvx2(const double* values, ColourScale scale, Colour* colours) {
  const Doubles stepsPerUnit = Broadcast(scale.stepsPerUnit);
  const Doubles largestQuotient = Broadcast(LargestQuotient);
  const Doubles one = Broadcast(1.0);
  // Which lanes of each block the twin cannot decide; they are rare, and are done
  // after the loop, which so keeps its constants in registers instead of saving
  // them around a call.
  std::uint8_t undecided[DrawnColumns][ColumnBlocks];
  int anyUndecided = 0;
  // The colours of one block, four rows of column i from `row`, and which of them
  // the twin decides.
  const auto colourBlock = [&](int i, int row, int& decided) {
    const Doubles p = LoadValues(values + i * GridRows + row);
    const Doubles magnitude = Magnitude(p);
    // The same twin, error bound and tests as the scalar rule, lane by lane.
    const Doubles twin = _mm256_min_pd(_mm256_mul_pd(magnitude, stepsPerUnit), largestQuotient);
    const Doubles truncated = _mm256_round_pd(twin, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
    const Doubles error = _mm256_mul_pd(twin, Broadcast(QuotientTwinError));
    const Doubles clearBelow = _mm256_cmp_pd(_mm256_sub_pd(twin, truncated), error, _CMP_GE_OQ);
    const Doubles clearAbove =
        _mm256_cmp_pd(_mm256_sub_pd(_mm256_add_pd(truncated, one), twin), error, _CMP_GE_OQ);
    decided = _mm256_movemask_pd(_mm256_and_pd(clearBelow, clearAbove));
    return DecidedColours(p, truncated);
  };
  // Four neighbouring columns at a time: their four blocks of the same rows are
  // turned from columns into rows of four colours each, as the colours are kept.
  for (int block = 0; block < ColumnBlocks; ++block) {
    const int row = block * BlockCells;
    const bool lastBlock = block + 1 == ColumnBlocks;
    const int rows = lastBlock ? LastBlockRows : BlockCells;
    const int decidedLanes = (1 << rows) - 1;
    for (int i = 0; i < DrawnColumns; i += BlockCells) {
      __m128i columns[BlockCells];
      for (int c = 0; c < BlockCells; ++c) {
        int decided = 0;
        columns[c] = colourBlock(i + c, row, decided);
        undecided[i + c][block] = static_cast<std::uint8_t>(~decided & decidedLanes);
        anyUndecided |= undecided[i + c][block];
      }
      const __m128i low01 = _mm_unpacklo_epi32(columns[0], columns[1]);
      const __m128i low23 = _mm_unpacklo_epi32(columns[2], columns[3]);
      const __m128i high01 = _mm_unpackhi_epi32(columns[0], columns[1]);
      const __m128i high23 = _mm_unpackhi_epi32(columns[2], columns[3]);
      const __m128i rowColours[BlockCells] = {
          _mm_unpacklo_epi64(low01, low23), _mm_unpackhi_epi64(low01, low23),
          _mm_unpacklo_epi64(high01, high23), _mm_unpackhi_epi64(high01, high23)};
      Colour* out = colours + row * DrawnColumns + i;
      for (int r = 0; r < rows; ++r)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + r * DrawnColumns), rowColours[r]);
    }
  }
  if (anyUndecided == 0) return;
  for (int i = 0; i < DrawnColumns; ++i) {
    for (int block = 0; block < ColumnBlocks; ++block) {
      if (undecided[i][block] != 0)
        ColourUndecidedLanes(values, i, block, undecided[i][block], scale, colours);
    }
  }
}

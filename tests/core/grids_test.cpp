/*
 * Checks the storage of the three grids: allocation in order, a retry after a failure, release,
 * the agreement of cells with the step's doubles, and the byte layout. A scripted allocator logs
 * each request and fails at a chosen one, so the tests can tell which grids were asked for.
 */
#include "core/grids.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/failures.h"
#include "core/real6.h"

namespace {

// Hands out grids until the n-th request (1-based), which fails.
GridAllocator FailingAt(int failingRequest, std::vector<int>& requests) {
  // The log is held by reference and must outlive the allocator. Allocators sharing one log go on
  // with its numbering, and a failingRequest of 0 never fails, as the count is at least 1 when it
  // is compared.
  return [failingRequest, &requests]() -> std::unique_ptr<FieldGrid> {
    requests.push_back(static_cast<int>(requests.size()) + 1);
    if (static_cast<int>(requests.size()) == failingRequest) throw OutOfMemory();
    return std::make_unique<FieldGrid>();
  };
}

TEST(Grids, AreEmptyUntilAllocated) {
  Grids grids;
  EXPECT_FALSE(grids.AllAllocated());
  AllocateGrids(grids);
  EXPECT_TRUE(grids.AllAllocated());
  EXPECT_NE(&grids[AccelGrid], &grids[RateGrid]);
  EXPECT_NE(&grids[RateGrid], &grids[PressureGrid]);
}

TEST(Grids, AFailingAllocationKeepsTheGridsAllocatedBeforeIt) {
  for (int failing = 1; failing <= 3; ++failing) {
    std::vector<int> requests;
    Grids grids;
    try {
      AllocateGrids(grids, FailingAt(failing, requests));
      ADD_FAILURE() << "allocation " << failing << " should fail";
    } catch (const OutOfMemory& failure) {
      EXPECT_STREQ(failure.what(), "Out of memory");
    }
    EXPECT_EQ(static_cast<int>(requests.size()), failing) << "nothing after the failure";
    // With the second request failing, grid 0 exists and grids 1 and 2 are still null.
    for (int index = 0; index < 3; ++index)
      EXPECT_EQ(grids.blocks[index] != nullptr, index < failing - 1)
          << "grid " << index << " after failure " << failing;
  }
}

TEST(Grids, AllocatingAgainFillsOnlyTheMissingGrids) {
  std::vector<int> requests;
  Grids grids;
  EXPECT_THROW(AllocateGrids(grids, FailingAt(2, requests)), OutOfMemory);
  FieldGrid* accel = grids.blocks[AccelGrid].get();
  AllocateGrids(grids, FailingAt(0, requests));
  EXPECT_TRUE(grids.AllAllocated());
  EXPECT_EQ(grids.blocks[AccelGrid].get(), accel);
  // Two requests in the first call, one granted and one refused, then one for each of the two
  // missing grids.
  EXPECT_EQ(requests.size(), 4u);
}

TEST(Grids, ReleaseLeavesNoReferenceToAReleasedBlock) {
  Grids grids;
  AllocateGrids(grids);
  ReleaseGrids(grids);
  for (const auto& block : grids.blocks) EXPECT_EQ(block, nullptr);
}

// The step's values of the acceleration and rate grids stand for the cells once it
// has them; any access through the brackets sees those values, and a write there
// is what the step takes next.
TEST(Grids, HeldValuesAndCellsAgreeWhicheverWasWrittenLast) {
  for (const GridIndex held : {AccelGrid, RateGrid}) {
    Grids grids;
    AllocateGrids(grids);
    for (auto& column : grids[held]) column.fill(StoreReal6(1.5));
    // The values lie in the same order as the cells, so index 2 * GridRows + 7 is column 2, row 7.
    // All the numbers used here fit a Real6 exactly, so no rounding blurs the comparisons.
    double* values = grids.ValuesForStep(held);
    EXPECT_EQ(values[0], 1.5) << held << ": the step reads the cells it has not seen";
    values[2 * GridRows + 7] = -0.25;
    EXPECT_EQ(std::as_const(grids)[held][2][7], StoreReal6(-0.25)) << held << ": read";
    EXPECT_EQ(std::as_const(grids)[held][2][8], StoreReal6(1.5)) << held;
    // The pointer is asked for again after the cells were reached through the brackets; the test
    // does not rely on the earlier one still being current.
    values = grids.ValuesForStep(held);
    values[3] = 4.0;
    EXPECT_EQ(grids[held][0][3], StoreReal6(4.0)) << held << ": reached to write";
    grids[held][0][4] = StoreReal6(8.0);
    values = grids.ValuesForStep(held);
    EXPECT_EQ(values[3], 4.0) << held;
    EXPECT_EQ(values[4], 8.0) << held << ": the step takes what was written";
  }
}

TEST(Grids, EachGridIsOneBlockWithTheRowVaryingFastest) {
  Grids grids;
  AllocateGrids(grids);
  const FieldGrid& grid = grids[PressureGrid];
  const auto* base = reinterpret_cast<const std::uint8_t*>(&grid);
  EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(&grid[0][1]) - base, 6);
  EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(&grid[1][0]) - base, 51 * 6);
  // The last cell has index 100 * 51 + 50 = 5150, which is 101 * 51 - 1, so no padding lies
  // between columns.
  EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(&grid[100][50]) - base, (101 * 51 - 1) * 6);
}

}  // namespace

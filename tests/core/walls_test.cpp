/*
 * Checks where the tube's walls stand: two rows of cells over columns 15 to 45, on rows that
 * SetWallRows keeps in the state and that count only while a width is selected. Select changes the
 * selection and the rows as a pair, and the tests then probe single cells or count them all.
 */
#include "core/walls.h"

#include <gtest/gtest.h>

namespace {

class WallsTest : public testing::Test {
 protected:
  void Select(int item) {
    controls.tubeWidthSelection = item;
    SetWallRows(simulation.state, item);
  }
  bool Wall(int i, int j) {
    return IsWall(simulation, static_cast<std::int16_t>(i), static_cast<std::int16_t>(j));
  }
  // Looks 5 cells beyond each edge as well, so a wall reported outside the grid would raise the
  // total above 62.
  int WallCells() {
    int count = 0;
    for (int i = -5; i < GridColumns + 5; ++i)
      for (int j = -5; j < GridRows + 5; ++j) count += Wall(i, j);
    return count;
  }

  // Declared before the simulation, which is constructed from it and follows later changes of the
  // selection.
  ControlValues controls;
  Simulation simulation{controls};
};

TEST_F(WallsTest, StartSelectionHasTheWidestTubeInPlace) {
  EXPECT_TRUE(Wall(15, 10));
  EXPECT_TRUE(Wall(45, 14));
  EXPECT_TRUE(Wall(30, 14));
  EXPECT_FALSE(Wall(14, 10));
  EXPECT_FALSE(Wall(46, 10));
  EXPECT_FALSE(Wall(30, 12));
  EXPECT_FALSE(Wall(30, 11));
  EXPECT_EQ(WallCells(), 62) << "two rows of 31";
}

TEST_F(WallsTest, EachWidthPutsItsWallsOnItsRows) {
  struct Row {
    int item;
    int low;
    int high;
  };
  // The open rows between the walls number high - low - 1, for example 13 - 10 - 1 = 2 for width
  // 2.
  for (const Row row : {Row{1, 11, 13}, Row{2, 10, 13}, Row{3, 10, 14}}) {
    Select(row.item);
    EXPECT_EQ(simulation.state.WallRowLow, row.low);
    EXPECT_EQ(simulation.state.WallRowHigh, row.high);
    for (int j = 9; j <= 15; ++j)
      EXPECT_EQ(Wall(30, j), j == row.low || j == row.high) << "width " << row.item << " row " << j;
    EXPECT_EQ(WallCells(), 62);
  }
}

TEST_F(WallsTest, WidthZeroRemovesTheTubeAndKeepsTheRowsForTheNextWidth) {
  // Width 1 first moves the rows off the starting 10 and 14, so that width 0 resetting them would
  // show.
  Select(1);
  Select(0);
  EXPECT_EQ(simulation.state.WallRowLow, 11);
  EXPECT_EQ(simulation.state.WallRowHigh, 13);
  EXPECT_EQ(WallCells(), 0);
  Select(2);
  EXPECT_EQ(simulation.state.WallRowLow, 10);
  EXPECT_EQ(simulation.state.WallRowHigh, 13);
  Select(0);
  Select(2);
  EXPECT_TRUE(Wall(30, 10));
  EXPECT_TRUE(Wall(30, 13));
}

TEST_F(WallsTest, AnyOtherSelectionLeavesTheRowsUnchanged) {
  for (const int item : {-1, 4, 100}) {
    SetWallRows(simulation.state, item);
    EXPECT_EQ(simulation.state.WallRowLow, 10);
    EXPECT_EQ(simulation.state.WallRowHigh, 14);
  }
}

TEST_F(WallsTest, AcceptsAnyCoordinates) {
  EXPECT_FALSE(Wall(-32768, 10));
  EXPECT_FALSE(Wall(32767, 14));
  EXPECT_FALSE(Wall(30, -32768));
}

}  // namespace

// The occupied boxes the box plot draws, worked by hand on a 3 x 2 x 1 grid of 10-unit
// cells: every cell holding a point once, in z, y, x order, a point beyond the grid in its
// nearest cell as the counting takes it, and a turned grid.

#include <gtest/gtest.h>

#include "ui/mesh/box_plot_view.h"

namespace {

TBoxCount Grid(const TMatrix3d& rotation)
{
  TBoxCount box;
  box.bsize = 10;
  box.count = 4;
  box.origin = {0, 0, 0};
  box.rotMatrix = rotation;
  box.gridLength = {3, 2, 1};
  return box;
}

const TMatrix3d Identity{1, 0, 0, 0, 1, 0, 0, 0, 1};

TEST(BoxPlotBoxes, EachOccupiedCellOnceInGridOrder)
{
  const TVd3Array points{{25, 15, 2}, {1, 1, 0}, {15, 1, 9}, {15, 5, 3}, {-3, 30, 0}};
  const std::vector<vectord3> centres = OccupiedBoxCentres(points, Grid(Identity));
  EXPECT_EQ(centres, (std::vector<vectord3>{{5, 5, 5}, {15, 5, 5}, {5, 15, 5}, {25, 15, 5}}));
}

TEST(BoxPlotBoxes, PointsAreTakenIntoTheGridsTurnedFrame)
{
  // Points are row vectors times the matrix: this quarter turn takes (x, y) to (y, -x), so
  // (-5, 12) lands at (12, 5), cell (1, 0), and (-15, 22) at (22, 15), cell (2, 1).
  const TMatrix3d quarter{0, -1, 0, 1, 0, 0, 0, 0, 1};
  const TVd3Array points{{-5, 12, 1}, {-15, 22, 1}};
  EXPECT_EQ(OccupiedBoxCentres(points, Grid(quarter)),
            (std::vector<vectord3>{{15, 5, 5}, {25, 15, 5}}));
}

TEST(BoxPlotBoxes, NothingForASizeNotCounted)
{
  TBoxCount box = Grid(Identity);
  box.count = -1;
  EXPECT_TRUE(OccupiedBoxCentres({{1, 1, 1}}, box).empty());
  box.count = 0;
  EXPECT_TRUE(OccupiedBoxCentres({{1, 1, 1}}, box).empty());
}

}  // namespace

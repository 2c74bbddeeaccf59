#include "math/geometry/containment.h"

#include <cmath>

#include <gtest/gtest.h>

TEST(Containment, PointInPolygonEvenOdd)
{
  const TVd2Array square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  EXPECT_TRUE(PointInPolygon2D(square, 0.5, 0.5));
  EXPECT_FALSE(PointInPolygon2D(square, 0.5, 1.5));
  EXPECT_FALSE(PointInPolygon2D(square, 1.5, 0.5));
  EXPECT_FALSE(PointInPolygon2D({}, 0.5, 0.5));
  // A ray through a vertex at its height is counted once: the apex of a diamond.
  const TVd2Array diamond{{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  EXPECT_TRUE(PointInPolygon2D(diamond, -0.5, 0.0));
  EXPECT_FALSE(PointInPolygon2D(diamond, -1.5, 0.0));
  // Even-odd: the inner square of a self-overlapping outline is outside.
  const TVd2Array twice{{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}, {4, 0}, {4, 4}, {0, 4}};
  EXPECT_FALSE(PointInPolygon2D(twice, 2, 2));
}

TEST(Containment, PointInOrientedBox)
{
  const double h = std::sqrt(0.5);
  const vectord3 u{h, h, 0}, v{-h, h, 0}, w{0, 0, 1}, corner{1, 1, 1};
  vectord3 local;
  // Inside: 1 along u, 0.5 along v, 2 along w from the corner.
  const vectord3 p{1 + h - 0.5 * h, 1 + h + 0.5 * h, 3};
  EXPECT_TRUE(PointInOrientedBoxLocal(u, v, w, corner, 2, 1, 3, p, local));
  EXPECT_NEAR(local[0], 1, 1e-15);
  EXPECT_NEAR(local[1], 0.5, 1e-15);
  EXPECT_NEAR(local[2], 2, 1e-15);
  // On a face counts as inside; beyond it not, and local is still written.
  EXPECT_TRUE(PointInOrientedBox({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}, 2, 2, 2, {2, 1, 1}));
  EXPECT_FALSE(PointInOrientedBoxLocal({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}, 2, 2, 2,
                                       {2.5, 1, 1}, local));
  EXPECT_EQ(local, (vectord3{2.5, 1, 1}));
}

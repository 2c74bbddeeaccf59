/*
 * Checks the generator of evenly spread unit directions and the reordering that puts widely
 * separated ones first. The first points are compared with values worked out by hand. The ordering
 * is compared with a direct search, which must agree exactly because reordering only moves
 * entries.
 */
#include "math/geometry/sphere_directions.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

TEST(SphereDirections, HammersleyValues)
{
  TV3Array d;
  SphereDirections(1, d);
  ASSERT_EQ(d.size(), 1u);
  // The single direction has s = 0, so z = 2s - 1 = -1 and the circle around the axis has radius
  // 0.
  EXPECT_EQ(d[0][0], 0.0f);
  EXPECT_EQ(d[0][1], 0.0f);
  EXPECT_EQ(d[0][2], -1.0f);

  SphereDirections(4, d);
  ASSERT_EQ(d.size(), 4u);
  // s takes the values 0, 1/2, 1/4, 3/4, the binary digits of i mirrored, and z = 2s - 1.
  const float z[] = {-1.0f, 0.0f, -0.5f, 0.5f};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(d[i][2], z[i]);
  // i = 1: phi = 2 pi * 1.5/4, r = 1.
  EXPECT_NEAR(d[1][0], std::cos(0.75 * M_PI), 1e-7);
  EXPECT_NEAR(d[1][1], std::sin(0.75 * M_PI), 1e-7);

  // A shorter array grows to the requested count, but a longer one is not cut and its entries past
  // the count stay as they were.
  TV3Array longer(10, vector3{9, 9, 9});
  SphereDirections(64, longer);
  ASSERT_EQ(longer.size(), 64u);
  TV3Array kept(70, vector3{9, 9, 9});
  SphereDirections(64, kept);
  ASSERT_EQ(kept.size(), 70u);
  EXPECT_EQ(kept[69], (vector3{9, 9, 9}));
  double zsum = 0;
  for (int i = 0; i < 64; ++i) {
    EXPECT_NEAR(std::hypot(kept[i][0], kept[i][1], kept[i][2]), 1.0, 1e-6);
    zsum += kept[i][2];
  }
  EXPECT_NEAR(zsum / 64, -1.0 / 64, 1e-6);  // z = 2s - 1 with s = i/64 in some order
}

TEST(SphereDirections, GreedySpreadOrder)
{
  TV3Array d{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}};
  OrderDirectionsMaxSpread(d);
  // (-1, 0, 0) is farthest from the first and is swapped into place 1, sending (0, 1, 0) to place
  // 3. The rest tie at a quarter turn, and a tie goes to the lowest index.
  const TV3Array expected{{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, -1, 0}, {0, 0, -1}};
  EXPECT_EQ(d, expected);
  TV3Array one{{0, 0, 1}};
  OrderDirectionsMaxSpread(one);
  EXPECT_EQ(one[0], (vector3{0, 0, 1}));
  TV3Array none;
  OrderDirectionsMaxSpread(none);
  EXPECT_TRUE(none.empty());
}

// The greedy order taken the plain way: each candidate against every direction placed.
TEST(SphereDirections, GreedySpreadOrderMatchesTheDirectSearchOnHammersleyDirections)
{
  TV3Array directions;
  SphereDirections(300, directions);
  TV3Array expected = directions;
  // Entry 0 stays where it is and starts the order.
  for (size_t i = 1; i < expected.size(); ++i) {
    double best = 0.0;
    size_t bestIndex = i;
    for (size_t j = i; j < expected.size(); ++j) {
      // Any start above pi works, since acos returns at most pi.
      double smallest = 10.0;
      for (size_t k = 0; k < i; ++k) {
        const double dot = double(expected[j][0]) * expected[k][0] +
                           double(expected[j][1]) * expected[k][1] +
                           double(expected[j][2]) * expected[k][2];
        // Rounded unit vectors can have a dot product slightly above 1, for which acos gives NaN,
        // hence the clamp.
        smallest = std::min(smallest, std::acos(std::clamp(dot, -1.0, 1.0)));
      }
      // The strict comparison keeps the first of equal candidates, the same tie rule as above.
      if (smallest > best) best = smallest, bestIndex = j;
    }
    std::swap(expected[i], expected[bestIndex]);
  }
  OrderDirectionsMaxSpread(directions);
  EXPECT_EQ(directions, expected);
}

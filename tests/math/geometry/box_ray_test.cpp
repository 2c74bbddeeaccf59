#include "math/geometry/box_ray.h"

#include <cmath>

#include <gtest/gtest.h>

TEST(BoxRay, RayTriangleHitsMissesAndParallel)
{
  const vectord3 v0{0, 0, 0}, v1{1, 0, 0}, v2{0, 1, 0};
  TRulerIntersection hit;
  ASSERT_EQ(RayTriangleIntersect({0.25, 0.25, 2}, {0, 0, -1}, v0, v1, v2, hit), 0);
  EXPECT_EQ(hit.coords, (vectord3{0.25, 0.25, 0}));
  EXPECT_EQ(hit.distance, 2.0);
  // The triangle behind the origin: a hit with a negative distance.
  ASSERT_EQ(RayTriangleIntersect({0.25, 0.25, 2}, {0, 0, 2}, v0, v1, v2, hit), 0);
  EXPECT_EQ(hit.distance, -2.0);
  // Through a vertex: u at its bound.
  ASSERT_EQ(RayTriangleIntersect({1, 0, 1}, {0, 0, -1}, v0, v1, v2, hit), 0);
  EXPECT_EQ(hit.coords, (vectord3{1, 0, 0}));
  EXPECT_EQ(RayTriangleIntersect({0.8, 0.8, 1}, {0, 0, -1}, v0, v1, v2, hit), -1);
  EXPECT_EQ(RayTriangleIntersect({-0.1, 0.5, 1}, {0, 0, -1}, v0, v1, v2, hit), -1);
  EXPECT_EQ(RayTriangleIntersect({-1, 0.2, 0}, {1, 0, 0}, v0, v1, v2, hit), -1);  // in the plane
}

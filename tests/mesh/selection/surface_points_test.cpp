// Points seeded uniformly on a mesh and relaxed by repulsion: area proportions, the
// active group, refusals, and the steps of one point.

#include <cmath>
#include <stdexcept>

#include <gtest/gtest.h>

#include "mesh/model/mesh_settings.h"
#include "mesh/support/mesh_fixtures.h"

namespace {

// Two triangles in z = 0 of areas 1 (x < 0) and 3 (x > 0), not touching.
void BuildAreas(TMeshSurface& m)
{
  BuildMesh(m, {{-2, 0, 0}, {-1, 0, 0}, {-2, 2, 0}, {0, 0, 0}, {3, 0, 0}, {0, 2, 0}}, {{0, 1, 2}, {3, 4, 5}});
}

// The square [0, 4]^2 in z = 0 as two triangles.
void BuildSquare(TMeshSurface& m)
{
  BuildMesh(m, {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, {{0, 1, 2}, {0, 2, 3}});
}

}  // namespace

TEST(SurfacePoints, SeedingIsUniformInArea)
{
  ActiveSelectionScope active(1);
  TMeshSurface m;
  BuildAreas(m);
  TVd3Array pts(4000);
  ASSERT_TRUE(m.DistributePointsRandom(pts, 4000));
  int first = 0;
  for (const vectord3& p : pts) {
    EXPECT_EQ(p[2], 0);
    first += p[0] < 0;
    if (p[0] < 0) {
      EXPECT_LE(p[1], 2 * (-1 - p[0]) + 1e-6);  // inside the small triangle
    }
  }
  EXPECT_NEAR(first, 1000, 120);  // a quarter, within about four standard deviations
  // with the active group present, only its triangles take part
  m.groupingTris[0] = 1;
  ASSERT_TRUE(m.DistributePointsRandom(pts, 100));
  for (int i = 0; i < 100; ++i) EXPECT_LT(pts[i][0], 0);
}

TEST(SurfacePoints, SeedingRefusesNoAreaAndShortLists)
{
  TMeshSurface flat;
  BuildMesh(flat, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {{0, 1, 2}}, false);
  TVd3Array pts(3, vectord3{7, 7, 7});
  EXPECT_FALSE(flat.DistributePointsRandom(pts, 3));
  EXPECT_EQ(pts, TVd3Array(3, vectord3{7, 7, 7}));
  TMeshSurface empty;
  EXPECT_FALSE(empty.DistributePointsRandom(pts, 3));
  TMeshSurface square;
  BuildSquare(square);
  EXPECT_THROW(square.DistributePointsRandom(pts, 4), std::out_of_range);
  EXPECT_EQ(pts, TVd3Array(3, vectord3{7, 7, 7}));
}

TEST(SurfacePoints, SeedingWeighsASliverByItsExactArea)
{
  // edges (4097, 4096) and (4098, 4097): cross product 4097^2 - 4096 * 4098 = 1, area 0.5,
  // which a Single cross product rounds to 0
  TMeshSurface sliver;
  BuildMesh(sliver, {{0, 0, 0}, {4097, 4096, 0}, {4098, 4097, 0}}, {{0, 1, 2}});
  TVd3Array pts(5);
  ASSERT_TRUE(sliver.DistributePointsRandom(pts, 5));
  for (const vectord3& p : pts) {
    EXPECT_GE(p[0], 0);
    EXPECT_LE(p[0], 4098);
    EXPECT_NEAR(p[1] - p[0] * 4096.0 / 4097.0, 0, 1.0);  // along the sliver
  }
}

TEST(SurfacePoints, RepulsionSpreadsPointsOnTheSurface)
{
  ActiveSelectionScope active(1);
  TMeshSurface square;
  BuildSquare(square);
  // R = 1.3 sqrt(16 / 2) = 3.68: two close points push apart, then land on the plane
  TVd3Array pair{{1.9, 2, 0.5}, {2.1, 2, 0}};
  const double push = square.SlidePointsByRepulsion(pair, 0);
  EXPECT_GT(push, 0);
  EXPECT_LT(pair[0][0], 1.9);
  EXPECT_EQ(pair[0][2], 0);
  // far apart or with damping 1 nothing moves but the projection
  TVd3Array far{{0.1, 0.1, 1}, {3.9, 3.9, 0}};
  EXPECT_EQ(square.SlidePointsByRepulsion(far, 0), 0);
  EXPECT_EQ(far[0], (vectord3{0.1f, 0.1f, 0}));
  TVd3Array damped{{1.9, 2, 0}, {2.1, 2, 0}};
  EXPECT_EQ(square.SlidePointsByRepulsion(damped, 1), 0);
  EXPECT_EQ(damped[0], (vectord3{1.9f, 2, 0}));
  // coinciding points exert no force
  TVd3Array same{{2, 2, 0}, {2, 2, 0}};
  EXPECT_EQ(square.SlidePointsByRepulsion(same, 0), 0);
}

TEST(SurfacePoints, OneStepAwayAndTowards)
{
  TMeshSurface square;
  BuildSquare(square);
  vectord3 p{2, 2, 0};
  square.SlidePointByRepulsionAttraction(vectord3{0, 0, 0}, vectord3{2, 2, 0}, 2, p);
  EXPECT_EQ(p, (vectord3{2, 2, 0}));
  square.SlidePointByRepulsionAttraction(vectord3{2, 2, 0}, vectord3{0, 0, 0}, 1, p);
  EXPECT_EQ(p, (vectord3{2, 2, 0}));
  // midway between repelPt (1, 2) and attractPt (3, 2): L = 4, a step of 0.2 towards x
  square.SlidePointByRepulsionAttraction(vectord3{1, 2, 0}, vectord3{3, 2, 0}, 3, p);
  EXPECT_NEAR(p[0], 2.2, 1e-6);
  EXPECT_NEAR(p[1], 2, 1e-6);
  // a group other than the active one: the restricted projection finds nothing and the
  // point stays where the step took it
  ActiveSelectionScope active(1);
  square.groupingTris = {2, 2};
  vectord3 q{2, 2, 1};
  square.SlidePointByRepulsionAttraction(vectord3{2, 2, 0}, vectord3{}, 1, q);
  EXPECT_NEAR(q[2], 1.1, 1e-12);
}

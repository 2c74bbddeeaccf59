// Steps and walks along the crest of a Gaussian ridge z = 40 exp(-y^2 / 800) running
// along the x-axis: the crest is y = 0, where the curvature across it is largest.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "math/geometry/matrix_ops.h"
#include "math/geometry/vector_ops.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/support/mesh_fixtures.h"

namespace {

double Ridge(double y)
{
  return 40 * std::exp(-y * y / 800);
}

// x from 0 to 300, y from -60 to 60, quads of 2.5 units split in two, faces up.
void BuildRidge(TMeshSurface& m)
{
  BuildHeightField(m, 121, 49, 0, -60, 2.5, Ridge);
}

TEST(RidgeWalk, StepLandsOnTheCrestWithItsDirections)
{
  TMeshSurface ridge;
  BuildRidge(ridge);
  vectord3 pos{}, dir1{}, dir2{};
  double kmin = 0, kmax = 0;
  ASSERT_TRUE(ridge.StepAlongCrest({100, 6, Ridge(6)}, {1, 0, 0}, 20, 40, pos, dir1, dir2, kmin, kmax));
  EXPECT_NEAR(pos[1], 0, 1.5);  // within a grid step of the crest
  EXPECT_NEAR(pos[2], Ridge(pos[1]), 0.1);
  EXPECT_GT(pos[0], 110);
  // Along the ridge and forward; across it; curvature across the crest 40 / 400 per
  // unit = 1 per mm (convex), none along it.
  EXPECT_GT(dir1[0], 0.99);
  EXPECT_GT(std::abs(dir2[1]), 0.99);
  EXPECT_NEAR(kmax, 1.0, 0.1);
  EXPECT_NEAR(kmin, 0, 0.1);
  // The cross-section and the tick are drawn.
  EXPECT_TRUE(ridge.showIsolines);
  EXPECT_GT(ridge.isoLineSegments.size(), 2u);
  // A step that meets no surface across its heading changes nothing.
  TMeshSurface empty;
  vectord3 untouched{1, 2, 3};
  EXPECT_FALSE(empty.StepAlongCrest({0, 0, 0}, {1, 0, 0}, 20, 40, untouched, dir1, dir2, kmin, kmax));
  EXPECT_EQ(untouched, (vectord3{1, 2, 3}));
}

TEST(RidgeWalk, StepWithoutCurvaturesTakesTheFirstCrossing)
{
  // One triangle: no corner has the three neighbours a curvature fit needs, so every
  // crossing of the section x = 3 scores (0, 0) and the first one, at (3, 0) or (3, 7)
  // as the section runs, is taken, with zero directions.
  TMeshSurface tri;
  BuildMesh(tri, {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}}, {{0, 1, 2}});
  vectord3 pos{}, dir1{1, 1, 1}, dir2{1, 1, 1};
  double kmin = 5, kmax = 5;
  ASSERT_TRUE(tri.StepAlongCrest({1, 2, 0}, {1, 0, 0}, 2, 20, pos, dir1, dir2, kmin, kmax));
  EXPECT_NEAR(pos[0], 3, 1e-6);
  EXPECT_NEAR(std::min(std::fabs(pos[1]), std::fabs(pos[1] - 7)), 0, 1e-6) << pos[1];
  EXPECT_EQ(kmin, 0);
  EXPECT_EQ(kmax, 0);
  EXPECT_EQ(dir1, (vectord3{0, 0, 0}));
  EXPECT_EQ(dir2, (vectord3{0, 0, 0}));
}

TEST(RidgeWalk, WalkFollowsTheCrestWithinItsLengthAndScores)
{
  TMeshSurface ridge;
  BuildRidge(ridge);
  // Scores from the mean curvature: tanh(2 H), largest on the crest.
  ASSERT_TRUE(ridge.ComputeCurvatureAdjacentNormalCubic(0, {0, 0, 0}, nullptr, 0, 0));
  TVd3Array walk;
  ridge.WalkUntilCurvature({20, 8, Ridge(8)}, {1, 0, 0}, 20, 40, 0.5, 1.0, 150, walk);
  // 150 units in steps of about 20: 7 steps, the one past the length not taken.
  ASSERT_GE(walk.size(), 7u);
  ASSERT_LE(walk.size(), 9u);
  EXPECT_EQ(walk[0], (vectord3{20, 8, Ridge(8)}));
  for (size_t k = 1; k < walk.size(); ++k) {
    EXPECT_NEAR(walk[k][1], 0, 1.5) << k;
    EXPECT_GT(walk[k][0], walk[k - 1][0]) << k;
  }
  // The last cross-section stays shown, in place of the earlier ones.
  EXPECT_TRUE(ridge.showIsolines);
  EXPECT_LT(ridge.isoLineSegments.size(), 60u);
  // A window above every score stops at once; without a length limit the walk ends at the
  // border of the grid (no cross-section ahead) or after 99 steps.
  ridge.WalkUntilCurvature({20, 8, Ridge(8)}, {1, 0, 0}, 20, 40, 1.5, 2.0, 150, walk);
  EXPECT_EQ(walk.size(), 1u);
  ridge.WalkUntilCurvature({20, 0, Ridge(0)}, {1, 0, 0}, 20, 40, -1, 1, 0, walk);
  EXPECT_LE(walk.size(), 100u);
  EXPECT_GT(walk.back()[0], 260);
}

TEST(RidgeWalk, ShownCrossSectionsLieOnAPlacedMesh)
{
  // The ridge placed 100 higher: the step and the walk take world positions, and what they
  // show lies on the surface in the mesh's own frame, where the isolines are drawn.
  TMeshSurface ridge;
  BuildRidge(ridge);
  ridge.theMatrix = MatrixTranslate4x4D(MatrixIdentity4x4D(), 0, 0, 100, true);
  const auto onSurface = [&ridge](const char* what) {
    ASSERT_FALSE(ridge.isoLinePoints.empty()) << what;
    for (const vector3& p : ridge.isoLinePoints) EXPECT_NEAR(p[2], Ridge(p[1]), 1.0) << what;
  };
  vectord3 pos{}, dir1{}, dir2{};
  double kmin = 0, kmax = 0;
  ASSERT_TRUE(ridge.StepAlongCrest({100, 6, Ridge(6) + 100}, {1, 0, 0}, 20, 40, pos, dir1, dir2, kmin, kmax));
  EXPECT_NEAR(pos[2], Ridge(pos[1]) + 100, 0.1) << "the new position is world";
  onSurface("step");  // the direction tick starts on the crest and runs along it
  ASSERT_TRUE(ridge.ComputeCurvatureAdjacentNormalCubic(0, {0, 0, 0}, nullptr, 0, 0));
  TVd3Array walk;
  ridge.WalkUntilCurvature({20, 8, Ridge(8) + 100}, {1, 0, 0}, 20, 40, 0.5, 1.0, 150, walk);
  ASSERT_GE(walk.size(), 7u);
  EXPECT_NEAR(walk.back()[2], 140, 0.5);
  onSurface("walk");
}

}  // namespace

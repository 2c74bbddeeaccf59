// The point-cloud record: defaults, bounding and clip boxes, freezing the matrix,
// cropping, centroid and inertia, the thin-plate-spline warp and captured views.

#include <cmath>

#include <gtest/gtest.h>

#include "math/geometry/matrix_ops.h"
#include "math/linalg/thin_plate_spline.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/pointcloud/point_cloud.h"

namespace {

TPtCloudVertex NormalVertex(float x, float y, float z, float nx = 0, float ny = 0, float nz = 0)
{
  TPtCloudVertex v{};
  v.x = x;
  v.y = y;
  v.z = z;
  v.nx = nx;
  v.ny = ny;
  v.nz = nz;
  return v;
}

TEST(PointCloudRecord, NewCloudHasTheDefaults)
{
  DefaultObjectColorIndex = 2;
  TPointCloud c;
  EXPECT_EQ(c.name, "Pt. Cloud 1");
  EXPECT_EQ(c.PtSize, 1);
  EXPECT_TRUE(c.lighting);
  EXPECT_FALSE(c.showNormals || c.useMarker || c.vertexColor);
  EXPECT_TRUE(c.isExternal);
  EXPECT_TRUE(c.vertices.empty());
  EXPECT_EQ(c.color().rgbtRed, DefaultObjectColors[2].rgbtRed);
  EXPECT_EQ(c.color().rgbtBlue, DefaultObjectColors[2].rgbtBlue);
  DefaultObjectColorIndex = 0;
}

TEST(PointCloudRecord, ResizingKeepsThePointsAndAddsPointsWithoutAttribute)
{
  TPointCloud c;
  c.vertices = {NormalVertex(1, 2, 3, 0, 0, 1)};
  c.vertices[0].attr = 5;
  c.vertices[0].r = 200;
  c.SetVerticesLength(3);
  ASSERT_EQ(c.vertices.size(), 3u);
  EXPECT_EQ(c.vertices[0].attr, 5);
  EXPECT_EQ(c.vertices[0].r, 200);
  EXPECT_EQ(c.vertices[0].z, 3);
  for (size_t i = 1; i < 3; ++i) {
    const TPtCloudVertex& v = c.vertices[i];
    EXPECT_TRUE(std::isnan(v.attr));
    EXPECT_FALSE(v.visible);
    EXPECT_EQ(v.x + v.y + v.z + v.nx + v.ny + v.nz, 0);
    EXPECT_EQ(v.r + v.g + v.b, 0);
  }
  c.SetVerticesLength(1);
  ASSERT_EQ(c.vertices.size(), 1u);
  EXPECT_EQ(c.vertices[0].attr, 5);
}

TEST(PointCloudRecord, EmptyCloudKeepsItsBoxesAndHasANaNCentroid)
{
  TPointCloud c;
  c.clip = {{{1, 2, 3}, {4, 5, 6}}};
  c.boundingCoords = c.clip;
  c.CalculateBoundingCoords();
  c.CropToClipped();
  EXPECT_EQ(c.clip[1][2], 6);
  EXPECT_EQ(c.boundingCoords[0][0], 1);
  EXPECT_TRUE(c.vertices.empty());
  EXPECT_TRUE(std::isnan(c.CentroidScaled({1, 1, 1})[0]));
}

TEST(PointCloudRecord, ClipBoxIsFittedIntoTheBoundingBoxAxisByAxis)
{
  struct Case {
    TClipAr clip, expected;
  };
  // Points span (0..10, 0..20, 0..30).
  const Case cases[] = {
      {{{{0, 0, 0}, {0, 0, 0}}}, {{{0, 0, 0}, {10, 20, 30}}}},  // never set: the whole box
      {{{{2, -5, 3}, {8, 25, 4}}}, {{{2, 0, 3}, {8, 20, 4}}}},  // outside parts clamped
      {{{{6, 1, 50}, {4, 2, 60}}}, {{{6, 1, 0}, {10, 2, 30}}}},  // max below min, min beyond max
  };
  for (const Case& k : cases) {
    TPointCloud c;
    c.vertices = {NormalVertex(0, 20, 0), NormalVertex(10, 0, 30), NormalVertex(5, 5, 5)};
    c.clip = k.clip;
    c.CalculateBoundingCoords();
    EXPECT_EQ(c.boundingCoords, (TClipAr{{{0, 0, 0}, {10, 20, 30}}}));
    EXPECT_EQ(c.clip, k.expected);
  }
}

TEST(PointCloudRecord, CropKeepsThePointsInsideBoundsIncludedInOrder)
{
  TPointCloud c;
  c.vertices = {NormalVertex(0, 0, 0), NormalVertex(5, 1, 1), NormalVertex(2, 1, 1),
                NormalVertex(9, 9, 9), NormalVertex(5, 1, 2)};
  c.CalculateBoundingCoords();
  c.clip = {{{2, 1, 1}, {5, 1, 2}}};
  c.CropToClipped();
  ASSERT_EQ(c.vertices.size(), 3u);
  EXPECT_EQ(c.vertices[0].x, 5);
  EXPECT_EQ(c.vertices[1].x, 2);
  EXPECT_EQ(c.vertices[2].z, 2);
  EXPECT_EQ(c.clip, c.boundingCoords);
  EXPECT_EQ(c.boundingCoords, (TClipAr{{{2, 1, 1}, {5, 1, 2}}}));
}

TEST(PointCloudRecord, FreezingKeepsNormalsPerpendicularAndOfUnitLength)
{
  // A mirroring, non-uniform scale with a turn and a shift.
  TMatrix4d m = MatrixIdentity4x4D();
  m[0] = -2;
  m[5] = 0.5;
  m[10] = 3;
  m = MatrixMultiply4x4D(m, MatrixRotationAxis4x4D(0.7, 0, 0, 1));
  m[12] = 10;
  m[13] = -4;
  // Points on the plane x + y + z = 1 with its normal, and one without a normal.
  TPointCloud c;
  c.vertices = {NormalVertex(1, 0, 0, 1, 1, 1), NormalVertex(0, 1, 0, 1, 1, 1),
                NormalVertex(0, 0, 1, 1, 1, 1), NormalVertex(0, 0, 0)};
  c.theMatrix = m;
  c.WarpPrepare();
  c.FreezeTransform();
  EXPECT_TRUE(c.originalVertices.empty());
  EXPECT_FALSE(c.WarpPrepared);
  EXPECT_EQ(c.theMatrix, MatrixIdentity4x4D());
  const TPtCloudVertex& a = c.vertices[0];
  const double n[3] = {a.nx, a.ny, a.nz};
  EXPECT_NEAR(n[0] * n[0] + n[1] * n[1] + n[2] * n[2], 1.0, 1e-6);
  for (size_t k : {1, 2}) {
    const TPtCloudVertex& b = c.vertices[k];
    const double d[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
    EXPECT_NEAR(d[0] * n[0] + d[1] * n[1] + d[2] * n[2], 0.0, 1e-5);
  }
  EXPECT_FLOAT_EQ(c.vertices[3].x, 10);  // the origin lands on the translation
  EXPECT_FLOAT_EQ(c.vertices[3].y, -4);
  EXPECT_EQ(c.vertices[3].nx, 0);
  EXPECT_EQ(c.vertices[3].nz, 0);
  EXPECT_TRUE(c.DirtyLink);
}

TEST(PointCloudRecord, InertiaAndPrincipalAxesOfAHandWorkedCloud)
{
  // Four unit masses at (+-1, 0, 0) and (0, +-2, 0) about their centre (5, 5, 5).
  TPointCloud c;
  c.vertices = {NormalVertex(6, 5, 5), NormalVertex(4, 5, 5), NormalVertex(5, 7, 5),
                NormalVertex(5, 3, 5)};
  c.theMatrix = MatrixIdentity4x4D();
  c.CalcDynamicsVariables();
  EXPECT_NEAR(c.CG[0], 5, 1e-12);
  EXPECT_NEAR(c.CG[1], 5, 1e-12);
  // Ixx = sum(y^2 + z^2) = 8, Iyy = 2, Izz = 10, no products.
  EXPECT_NEAR(c.InertiaTensor[0], 8, 1e-9);
  EXPECT_NEAR(c.InertiaTensor[4], 2, 1e-9);
  EXPECT_NEAR(c.InertiaTensor[8], 10, 1e-9);
  EXPECT_NEAR(c.InertiaTensor[1], 0, 1e-9);
  EXPECT_NEAR(c.invInertiaTensor[0], 1.0 / 8, 1e-9);
  EXPECT_NEAR(c.eigenValues[0], 2, 1e-9);
  EXPECT_NEAR(c.eigenValues[2], 10, 1e-9);
  EXPECT_NEAR(std::fabs(c.eigenVectors[0][1]), 1, 1e-9);  // the smallest turns about y
  // Scaled: x doubled, about the origin.
  const TMatrix3d t = c.CalcInertiaTensorScaled({2, 1, 1}, {0, 0, 0});
  EXPECT_NEAR(t[1], -(12 * 5 + 8 * 5 + 10 * 7 + 10 * 3), 1e-9);
  EXPECT_NEAR(c.CentroidScaled({2, 1, 3})[2], 15, 1e-12);
}

TEST(PointCloudRecord, WarpAlwaysStartsFromThePreparedPositions)
{
  // An affine spline: three landmarks moved by (+10, 0, 0) plus a fourth off the plane.
  const T2DRealArray source{{0, 0, 0}, {100, 0, 0}, {0, 100, 0}, {0, 0, 100}};
  T2DRealArray target = source;
  for (auto& p : target) p[0] += 10;
  T2DRealArray W, L;
  ASSERT_EQ(TPSBuildMatrix(3, source, target, W, L), 0);
  TPointCloud c;
  c.vertices = {NormalVertex(20, 30, 40, 0, 0, 1)};
  c.theMatrix = MatrixIdentity4x4D();
  c.WarpTPS(source, W, 1.0);
  EXPECT_EQ(c.vertices[0].x, 20);  // warping off: nothing moves
  c.WarpingEnabled = true;
  c.WarpTPS(source, W, 0.0);
  EXPECT_FLOAT_EQ(c.vertices[0].x, 20);
  c.WarpTPS(source, W, 0.5);
  EXPECT_NEAR(c.vertices[0].x, 25, 1e-4);
  c.WarpTPS(source, W, 1.0);
  EXPECT_NEAR(c.vertices[0].x, 30, 1e-4);
  EXPECT_FLOAT_EQ(c.vertices[0].y, 30);
  EXPECT_EQ(c.vertices[0].nz, 1);
  EXPECT_NEAR(c.boundingCoords[0][0], 30, 1e-4);
}

TEST(PointCloudRecord, CapturedViewsKeepVisibilityAndPointSize)
{
  TPointCloud c;
  c.RestoreCapturedView(3);  // never saved: nothing changes
  EXPECT_TRUE(c.visible());
  c.PtSize = 4;
  c.SaveCapturedView(3);
  c.SetVisible(false);
  c.PtSize = 9;
  c.RestoreCapturedView(3);
  EXPECT_TRUE(c.visible());
  EXPECT_EQ(c.PtSize, 4);
  EXPECT_THROW(c.SaveCapturedView(9), std::out_of_range);
  EXPECT_THROW(c.RestoreCapturedView(0), std::out_of_range);
}

}  // namespace

// Ray against the display slices, gradient normals and tangents, and the closest point of
// the isosurface, checked against closed forms: a linear ramp and a sphere whose values
// fall linearly with the distance from its centre.
#include <cmath>

#include <gtest/gtest.h>

#include "document/patient/surface_projector.h"
#include "volume/volume_samples.h"

namespace {

// Voxel (i, j, k) sits at world (2i + 10, 2j + 20, 2k + 30).
TMatrix4d ScaleAndShift()
{
  return {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 10, 20, 30, 1};
}

vectord3 ToWorld(double i, double j, double k)
{
  return {2 * i + 10, 2 * j + 20, 2 * k + 30};
}

}  // namespace

TEST(SliceRay, CountsSignsAndDiagonals)
{
  auto v = MakeVolume(10, 12, 14, [](int, int, int) { return 0; });
  v->theMatrix = ScaleAndShift();
  v->sliceVisibility = {true, true, true};
  v->sliceTrackPositions = {4, 5, 6};
  TRulerIntersectionArray hits;
  // Along z through the middle: parallel to the x and y slices.
  ASSERT_EQ(v->TriRayIntersectionsOrthoSlices(ToWorld(5, 6, 20), {0, 0, 1}, hits), 1);
  const vectord3 expected = ToWorld(5, 6, 5.5);
  for (int a = 0; a < 3; ++a) EXPECT_NEAR(hits[0].coords[a], expected[a], 1e-9);
  EXPECT_NEAR(hits[0].distance, -(20 - 5.5) * 2, 1e-9);  // behind the origin
  // Through the diagonal A-C of the z slice (from (0,0) to (10,12)): one hit, not two.
  ASSERT_EQ(v->TriRayIntersectionsOrthoSlices(ToWorld(5, 6, 0), {0, 0, 1}, hits), 1);
  EXPECT_NEAR(hits[0].distance, 11, 1e-9);
  // A diagonal ray meets all three, in the order x, y, z.
  ASSERT_EQ(v->TriRayIntersectionsOrthoSlices(ToWorld(0, 0, 0), {1, 1, 1}, hits), 3);
  EXPECT_NEAR(hits[0].coords[0], ToWorld(3.5, 0, 0)[0], 1e-9);
  EXPECT_NEAR(hits[1].coords[1], ToWorld(0, 4.5, 0)[1], 1e-9);
  EXPECT_NEAR(hits[2].coords[2], ToWorld(0, 0, 5.5)[2], 1e-9);
  EXPECT_NEAR(hits[2].distance, std::sqrt(3.0) * 5.5 * 2, 1e-9);
  // Hidden slices and rays beside the clip box give nothing.
  v->sliceVisibility = {false, false, true};
  EXPECT_EQ(v->TriRayIntersectionsOrthoSlices(ToWorld(0, 0, 0), {1, 1, 1}, hits), 1);
  v->clip = {{{0, 0, 0}, {3, 3, 14}}};
  EXPECT_EQ(v->TriRayIntersectionsOrthoSlices(ToWorld(5, 6, 0), {0, 0, 1}, hits), 0);
  EXPECT_TRUE(hits.empty());
}

TEST(IsosurfaceNormal, RampAndLimits)
{
  auto v = MakeVolume(8, 8, 8, [](int x, int, int) { return 100 + x; });
  vectord3 n;
  for (double p : {1.0, 2.5, 4.75, 5.99}) {
    ASSERT_TRUE(v->NormalAtPt(p, 3.3, 2.2, n)) << p;
    EXPECT_NEAR(n[0], 2, 1e-5);
    EXPECT_NEAR(n[1], 0, 1e-5);
    EXPECT_NEAR(n[2], 0, 1e-5);
  }
  EXPECT_FALSE(v->NormalAtPt(0.5, 3, 3, n));  // x0 = 0: the neighbourhood leaves the grid
  EXPECT_FALSE(v->NormalAtPt(6.0, 3, 3, n));  // x0 = xnum - 2
  v->clip = {{{3, 0, 0}, {8, 8, 8}}};
  EXPECT_FALSE(v->NormalAtPt(2.5, 3, 3, n));  // outside the clip box
  v->theMatrix[0] = 0;
  EXPECT_FALSE(v->NormalAtPt(4, 3, 3, n));  // zero voxel size
}

TEST(IsosurfaceNormal, InterpolatesBetweenCorners)
{
  // V = x^2: central difference at x is 4x, blended linearly between cells' corners.
  auto v = MakeVolume(8, 8, 8, [](int x, int, int) { return x * x; });
  vectord3 n;
  ASSERT_TRUE(v->NormalAtPt(2.25, 3, 3, n));
  EXPECT_NEAR(n[0], 0.75 * 8 + 0.25 * 12, 1e-5);
}

TEST(IsosurfaceTangent, PerpendicularUnitVectors)
{
  auto v = MakeVolume(8, 8, 8, [](int, int, int z) { return 50 * z; });
  v->theMatrix = ScaleAndShift();
  vectord3 vn, wn;
  const vectord3 p = ToWorld(3.5, 3.5, 3.5);
  ASSERT_TRUE(v->TangentAtPt(p[0], p[1], p[2], vn, wn));
  // n = (0, 0, 100): e = x, wn = n x e along +y, vn = n x wn along -x.
  EXPECT_NEAR(wn[0], 0, 1e-6);
  EXPECT_NEAR(wn[1], 1, 1e-6);
  EXPECT_NEAR(wn[2], 0, 1e-6);
  EXPECT_NEAR(vn[0], -1, 1e-6);
  EXPECT_NEAR(vn[1], 0, 1e-6);
  EXPECT_NEAR(vn[2], 0, 1e-6);
  const vectord3 edge = ToWorld(0.5, 3, 3);
  EXPECT_FALSE(v->TangentAtPt(edge[0], edge[1], edge[2], vn, wn));
  EXPECT_EQ(vn, (vectord3{0, 0, 0}));
  EXPECT_EQ(wn, (vectord3{0, 0, 0}));
}

TEST(IsosurfaceClosest, SphereFromInsideAndOutside)
{
  const double cx = 12.3, cy = 11.7, cz = 12.1, radius = 8;
  // Values fall by 100 per voxel of distance: the level 1200 is the sphere of radius 8.
  auto v = MakeVolume(26, 26, 26, [&](int x, int y, int z) {
    const double d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy) + (z - cz) * (z - cz));
    return std::clamp(2000 - 100 * d, 0.0, 4000.0);
  });
  v->theMatrix = ScaleAndShift();
  v->volThresholds = {1200, 1700};
  struct Case {
    vectord3 q;  // voxel coordinates
    int isoRender;
    double r;
  };
  for (const Case& c : {Case{{14, 12, 12}, 0, radius}, Case{{9.2, 14.1, 8.6}, 0, radius},
                        Case{{22.5, 12.4, 13}, 0, radius}, Case{{2.1, 1.5, 3}, 0, radius},
                        Case{{12.3, 11.7, 18}, 1, 3}}) {
    const vectord3 w = ToWorld(c.q[0], c.q[1], c.q[2]);
    v->isoRender = c.isoRender;
    TRulerIntersection found;
    ASSERT_TRUE(v->ClosestToPt(w[0], w[1], w[2], found));
    // Back in voxel coordinates: the point lies on the sphere, and no farther from the
    // query than the sphere's nearest point. Near-flat stretches of the triangulated
    // sphere let it slide sideways, so the position itself is not compared; the chords
    // of the radius-3 sphere lie up to a tenth of a voxel inside it.
    const vectord3 f{(found.coords[0] - 10) / 2, (found.coords[1] - 20) / 2,
                     (found.coords[2] - 30) / 2};
    const double fromCentre = std::sqrt((f[0] - cx) * (f[0] - cx) + (f[1] - cy) * (f[1] - cy) +
                                        (f[2] - cz) * (f[2] - cz));
    EXPECT_NEAR(fromCentre, c.r, 0.1) << c.q[0];
    const double toQuery =
        std::sqrt((f[0] - c.q[0]) * (f[0] - c.q[0]) + (f[1] - c.q[1]) * (f[1] - c.q[1]) +
                  (f[2] - c.q[2]) * (f[2] - c.q[2]));
    const double dx = c.q[0] - cx, dy = c.q[1] - cy, dz = c.q[2] - cz;
    EXPECT_NEAR(toQuery, std::fabs(std::sqrt(dx * dx + dy * dy + dz * dz) - c.r), 0.1) << c.q[0];
  }
}

TEST(IsosurfaceClosest, NoSurfaceOrOutside)
{
  auto v = MakeVolume(10, 10, 10, [](int, int, int) { return 5; });
  v->volThresholds = {100, 200};
  TRulerIntersection found;
  found.coords = {-1, -1, -1};
  EXPECT_FALSE(v->ClosestToPt(4, 4, 4, found));
  auto step = MakeVolume(10, 10, 10, [](int x, int, int) { return x > 4 ? 500 : 0; });
  step->volThresholds = {100, 200};
  EXPECT_FALSE(step->ClosestToPt(-3, 4, 4, found));  // start outside the grid
  EXPECT_EQ(found.coords, (vectord3{-1, -1, -1}));
  ASSERT_TRUE(step->ClosestToPt(1.5, 4.5, 4.5, found));
  // Level 100 between x = 4 (0) and x = 5 (500): at x = 4.2.
  EXPECT_NEAR(found.coords[0], 4.2, 1e-5);
  EXPECT_NEAR(found.coords[1], 4.5, 1e-5);
  EXPECT_NEAR(found.coords[2], 4.5, 1e-5);
  step->theMatrix[5] = 0;
  EXPECT_FALSE(step->ClosestToPt(1.5, 4.5, 4.5, found));
}

// Tracings find the volume as an isosurface projector: its answers are the record's own
// closest point and tangents, and a failed query leaves the outputs as they were.
TEST(IsosurfaceProjector, TheVolumeAnswersAsItsOwnQueries)
{
  auto v = MakeVolume(10, 10, 10, [](int x, int, int) { return x > 4 ? 500 : 0; });
  v->volThresholds = {100, 200};
  TIsosurfaceProjector* surface = IsosurfaceProjectorOf(v.get());
  ASSERT_NE(surface, nullptr);
  vectord3 found{-1, -1, -1};
  ASSERT_TRUE(surface->ClosestToPt({1.5, 4.5, 4.5}, found));
  EXPECT_NEAR(found[0], 4.2, 1e-5);
  EXPECT_NEAR(found[1], 4.5, 1e-5);
  EXPECT_NEAR(found[2], 4.5, 1e-5);
  found = {-1, -1, -1};
  EXPECT_FALSE(surface->ClosestToPt({-3, 4, 4}, found));
  EXPECT_EQ(found, (vectord3{-1, -1, -1}));

  auto layers = MakeVolume(8, 8, 8, [](int, int, int z) { return 50 * z; });
  surface = IsosurfaceProjectorOf(layers.get());
  vectord3 vn{9, 9, 9}, wn{9, 9, 9};
  ASSERT_TRUE(surface->TangentAtPt({3.5, 3.5, 3.5}, vn, wn));
  EXPECT_NEAR(vn[0], -1, 1e-6);
  EXPECT_NEAR(wn[1], 1, 1e-6);
  vn = wn = {9, 9, 9};
  EXPECT_FALSE(surface->TangentAtPt({0.5, 3, 3}, vn, wn));
  EXPECT_EQ(vn, (vectord3{9, 9, 9}));
  EXPECT_EQ(wn, (vectord3{9, 9, 9}));
}

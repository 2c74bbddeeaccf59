// The sampled path and its frames, the box and plane matrices, projection and ray hits.
#include <cmath>
#include <fstream>
#include <numbers>

#include <gtest/gtest.h>

#include "document/elements/xray_point.h"
#include "math/geometry/matrix_ops.h"
#include "volume/slices/vol_slice.h"

namespace {

// Checks the geometry of TVolSlice against numbers worked by hand and, for the spline, against a
// reference file. Control points and roll angles go in; CalcPointsFrames turns them into
// pathDetailed, whose samples carry a position t, coordinates and the frame Bvec, Nvec, Tvec. The
// matrices read these samples, so a test that edits the points or angles directly recomputes them
// before looking at results. A new slice already has a straight path of 2000 units along z.
constexpr double Pi = std::numbers::pi;

void ExpectVec(const vector3& v, double x, double y, double z, double tol = 1e-5)
{
  EXPECT_NEAR(v[0], x, tol);
  EXPECT_NEAR(v[1], y, tol);
  EXPECT_NEAR(v[2], z, tol);
}

void ExpectPt(const vectord3& v, double x, double y, double z, double tol = 1e-4)
{
  EXPECT_NEAR(v[0], x, tol);
  EXPECT_NEAR(v[1], y, tol);
  EXPECT_NEAR(v[2], z, tol);
}

// Replaces the control points, which the slice owns, so pointers to the former ones die here.
// pathUps gets one zero angle per point to keep both lists the same length, and the samples are
// stale until CalcPointsFrames has run.
void SetPath(TVolSlice& s, const std::vector<vectord3>& pts)
{
  s.pathPts.clear();
  s.pathUps.assign(pts.size(), 0.0f);
  for (const vectord3& p : pts) {
    s.pathPts.push_back(std::make_unique<TXRPoint>());
    s.pathPts.back()->SetXYZ(p[0], p[1], p[2]);
  }
  s.CalcPointsFrames();
}

TEST(VolSlicePath, NewSliceHasIdentityFramesAlongZ)
{
  TVolSlice s;
  // 1000 steps of 2 units cover the 2000 units, and both ends are samples, hence 1001.
  ASSERT_EQ(s.pathDetailed.size(), 1001u);
  EXPECT_EQ(s.pathLength, 2000);
  EXPECT_EQ(s.pathDetailed.front().t, 0);
  EXPECT_EQ(s.pathDetailed.back().t, 1);
  EXPECT_FLOAT_EQ(s.pathDetailed[500].t, 0.5f);
  for (const auto& p : s.pathDetailed) {
    ExpectVec(p.Bvec, 1, 0, 0);
    ExpectVec(p.Nvec, 0, 1, 0);
    ExpectVec(p.Tvec, 0, 0, 1);
  }
  const TMatrix4d half = s.MatrixAtInterpolatedPos(0.5f);
  ExpectPt(MatrixTransformPoint3D({0, 0, 0}, half), 0, 0, 1000);
  ExpectPt(MatrixTransformPoint3D({1, 2, 3}, half), 1, 2, 1003);
  // The middle of the 256-pixel box, pixel 128 on each axis, falls on the path's start.
  ExpectPt(MatrixTransformPoint3D({128, 128, 128}, s.ImageMatrix()), 0, 0, 0);
  // A position or index outside the path gives the identity and is not clamped to an end.
  EXPECT_EQ(s.MatrixAtInterpolatedPos(1.5f), MatrixIdentity4x4D());
  EXPECT_EQ(s.MatrixAtDetailedIdx(-1), MatrixIdentity4x4D());
  EXPECT_EQ(s.MatrixAtDetailedIdx(1001), MatrixIdentity4x4D());
  // Sample 500 has t = 0.5, yet the lookup answers with the sample before it. Beyond the end it
  // clamps to the last index, unlike the matrices above.
  EXPECT_EQ(s.IdxAtPosition(0.5f), 499);
  EXPECT_EQ(s.IdxAtPosition(2.0f), 1000);
}

TEST(VolSlicePath, FirstFrameFollowsGlobalAngleAndTangent)
{
  TVolSlice s;
  s.globalAngle = static_cast<float>(Pi / 2);
  s.CalcPointsFrames();
  // A quarter turn about +z takes Nvec from +y to -x and Bvec from +x to +y.
  ExpectVec(s.pathDetailed[0].Nvec, -1, 0, 0);
  ExpectVec(s.pathDetailed[0].Bvec, 0, 1, 0);

  TVolSlice x;
  SetPath(x, {{0, 0, 0}, {100, 0, 0}});
  ExpectVec(x.pathDetailed[0].Nvec, 0, 1, 0);
  // Bvec is Nvec x Tvec: (0, 1, 0) x (1, 0, 0) = (0, 0, -1).
  ExpectVec(x.pathDetailed[0].Bvec, 0, 0, -1);
}

TEST(VolSlicePath, ControlPointAnglesRollTheFrameGradually)
{
  TVolSlice s;
  // Angles are in radians, one per control point. Spread over 1000 steps, a quarter turn is about
  // 0.00157 a step, so the tolerance of 2e-3 below admits one step's share.
  s.pathUps = {0, static_cast<float>(Pi / 2)};
  s.CalcPointsFrames();
  const vector3 n0 = s.pathDetailed.front().Nvec;
  const vector3 nMid = s.pathDetailed[500].Nvec;
  const vector3 nEnd = s.pathDetailed.back().Nvec;
  // The first sample lies in the first interval and takes its share of the roll too.
  ExpectVec(n0, 0, 1, 0, 2e-3);
  // Turned by about a quarter turn about +z at the end, an eighth in the middle.
  ExpectVec(nEnd, -1, 0, 0, 2e-3);
  // Rolled by a about +z, Nvec is (-sin a, cos a, 0), so this atan2 recovers a.
  EXPECT_NEAR(std::atan2(-nMid[0], nMid[1]), Pi / 4, 2e-3);
}

TEST(VolSlicePath, SamplesLieOnTheNaturalSplineOfScipy)
{
  std::ifstream in(std::string(MORVANE_TEST_DATA) + "/volume/slices/path_spline.txt");
  ASSERT_TRUE(in) << "fixture missing";
  // The fixture holds a comment line, a count with the control points, then a count with the
  // expected samples.
  std::string comment;
  std::getline(in, comment);
  size_t n;
  in >> n;
  std::vector<vectord3> control(n);
  for (auto& p : control) in >> p[0] >> p[1] >> p[2];
  size_t m;
  in >> m;
  std::vector<vectord3> expected(m);
  for (auto& p : expected) in >> p[0] >> p[1] >> p[2];
  // A short or malformed fixture leaves the stream failed, which stops the test before zeros pass
  // for expected points.
  ASSERT_TRUE(in);

  TVolSlice s;
  SetPath(s, control);
  // Must hold before the loop, which indexes both lists with the same i.
  ASSERT_EQ(s.pathDetailed.size(), m);
  // pathLength is compared with the sum of the straight chords between samples, not with the exact
  // arc length of the spline.
  double length = 0;
  for (size_t i = 0; i < m; ++i) {
    for (size_t a = 0; a < 3; ++a) EXPECT_NEAR(s.pathDetailed[i].coords[a], expected[i][a], 2e-4);
    if (i > 0) {
      double d2 = 0;
      for (size_t a = 0; a < 3; ++a) d2 += std::pow(expected[i][a] - expected[i - 1][a], 2);
      length += std::sqrt(d2);
    }
  }
  EXPECT_NEAR(s.pathLength, length, 1e-3);
  // The frames stay orthonormal and right-handed along a bending path.
  for (const auto& p : s.pathDetailed) {
    const double dot = p.Nvec[0] * p.Tvec[0] + p.Nvec[1] * p.Tvec[1] + p.Nvec[2] * p.Tvec[2];
    EXPECT_NEAR(dot, 0, 1e-5);
    // Nvec x Tvec must give Bvec; a left-handed frame would show the opposite sign.
    const vector3 c{p.Nvec[1] * p.Tvec[2] - p.Nvec[2] * p.Tvec[1],
                    p.Nvec[2] * p.Tvec[0] - p.Nvec[0] * p.Tvec[2],
                    p.Nvec[0] * p.Tvec[1] - p.Nvec[1] * p.Tvec[0]};
    ExpectVec(p.Bvec, c[0], c[1], c[2], 1e-5);
  }
}

// Coincident control points give no path: the matrices answer with the frame-less
// identity and nothing reads beyond the empty samples.
TEST(VolSlicePath, ZeroLengthPathHasNoSamples)
{
  TVolSlice s;
  SetPath(s, {{5, 5, 5}, {5, 5, 5}});
  EXPECT_TRUE(s.pathDetailed.empty());
  EXPECT_EQ(s.pathLength, 0);
  EXPECT_EQ(s.PanoramicColumns(), 0);
  EXPECT_EQ(s.MatrixAtInterpolatedPos(0.5f), MatrixIdentity4x4D());
  EXPECT_EQ(s.IdxAtPosition(0.5f), -1);
  // With no samples to place points on, the two control points stay as they were.
  s.DistributePoints(4);
  EXPECT_EQ(s.pathPts.size(), 2u);
}

TEST(VolSlicePath, DistributePointsSpacesThemAlongTheCurve)
{
  TVolSlice s;
  s.DistributePoints(5);
  ASSERT_EQ(s.pathPts.size(), 5u);
  // New points sit on samples 2 units apart. The fourth is one sample past the even 1500, and the
  // exact comparison pins that.
  const double z[5] = {0, 500, 1000, 1502, 2000};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(s.pathPts[i]->GetZ(), z[i]) << i;
  EXPECT_EQ(s.pathUps, (std::vector<float>(5, 0.0f)));
  // Requests for fewer than two points change nothing.
  s.DistributePoints(1);
  EXPECT_EQ(s.pathPts.size(), 5u);
  s.DistributePoints(0);
  EXPECT_EQ(s.pathPts.size(), 5u);
  EXPECT_EQ(s.pathPts[3]->GetZ(), 1502);

  TVolSlice shortPath;
  SetPath(shortPath, {{0, 0, 0}, {0, 0, 4}});
  ASSERT_EQ(shortPath.pathDetailed.size(), 5u);
  // The request is capped at the number of samples: 50 asked, 5 made.
  shortPath.DistributePoints(50);
  EXPECT_EQ(shortPath.pathPts.size(), 5u);
}

TEST(VolSlicePlanes, SliceMatricesPlaceThePlanesInTheBox)
{
  TVolSlice s;
  s.sliceOffsets[2] = 1;
  // The corner pixel is 128 pixels of 2.5 units from the centre, so -320; offsets 1 and -1 move
  // the plane half the depth, 128 * 2.5 = 320, either way.
  ExpectPt(MatrixTransformPoint3D({0, 0, 0}, s.SliceMatrix(2)), -320, -320, 320);
  s.sliceOffsets[2] = -1;
  ExpectPt(MatrixTransformPoint3D({0, 0, 0}, s.SliceMatrix(2)), -320, -320, -320);
  const TMatrix4d m0 = s.SliceMatrix(0);
  const vectord3 o = MatrixTransformPoint3D({0, 0, 0}, m0);
  ExpectPt(o, 0, -320, -320);
  // On plane 0 image columns run along z and rows along y.
  ExpectPt(MatrixTransformPoint3D({1, 0, 0}, m0), o[0], o[1], o[2] + 2.5);
  ExpectPt(MatrixTransformPoint3D({0, 1, 0}, m0), o[0], o[1] + 2.5, o[2]);
  const TMatrix4d m1 = s.SliceMatrix(1);
  const vectord3 o1 = MatrixTransformPoint3D({0, 0, 0}, m1);
  // On plane 1 rows run along z, and the image's third axis points along -y.
  ExpectPt(MatrixTransformPoint3D({0, 1, 0}, m1), o1[0], o1[1], o1[2] + 2.5);
  ExpectPt(MatrixTransformPoint3D({0, 0, 1}, m1), o1[0], o1[1] - 2.5, o1[2]);
  // The strip has no plane of its own: the path frame at the box position, scaled.
  s.pathPosition = 0.5f;
  // Half of the path is z = 1000; pixel (1, 2, 3) times 2.5 adds (2.5, 5, 7.5).
  ExpectPt(MatrixTransformPoint3D({1, 2, 3}, s.SliceMatrix(3)), 2.5, 5, 1007.5);
}

TEST(VolSlicePlanes, ProjectionMovesAlongThePlaneNormal)
{
  TVolSlice s;
  s.activeSlice = {true, true, false, false};
  vectord3 p;
  // 7 names no plane, and the point lands on plane 1, the later of the two active ones. With 0 it
  // lands on plane 0, so x becomes 0 and the rest stays.
  s.ProjectPtOnPlane(10, 20, 30, 7, p);
  ExpectPt(p, 10, 0, 30);
  s.ProjectPtOnPlane(10, 20, 30, 0, p);
  ExpectPt(p, 0, 20, 30);
}

TEST(VolSlicePlanes, RayMeetsEachVisiblePlaneOnce)
{
  TVolSlice s;
  s.sliceVisibility = {true, true, true, false};
  TRulerIntersectionArray hits;
  // The three planes cross at the origin, so the hits coincide. The direction has length sqrt(3),
  // yet the distance is in units of length: sqrt(300), not the ray parameter 10.
  ASSERT_EQ(s.TriRayIntersections({-10, -10, -10}, {1, 1, 1}, hits), 3);
  for (const auto& h : hits) {
    ExpectPt(h.coords, 0, 0, 0);
    EXPECT_NEAR(h.distance, std::sqrt(300.0), 1e-6);
  }
  // Behind the start the distance is negative; a ray inside plane 2 misses it.
  ASSERT_EQ(s.TriRayIntersections({10, 10, 10}, {1, 1, 1}, hits), 3);
  EXPECT_LT(hits[0].distance, 0);
  s.sliceVisibility = {false, false, true, false};
  // The array still holds three hits from the previous call; a miss must empty it.
  EXPECT_EQ(s.TriRayIntersections({0, 0, 0}, {1, 0, 0}, hits), 0);
  EXPECT_TRUE(hits.empty());
}

}  // namespace

// The sample counts of the sampling list and the starting poses of the robust alignment,
// checked by their geometry: each pose takes the source's centre onto the target's and
// turns the source about one of the sphere directions by a multiple of 60 degrees.

#include "mesh/compare/robust_start.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include <gtest/gtest.h>

#include "math/geometry/matrix_ops.h"
#include "math/geometry/sphere_directions.h"
#include "math/geometry/vector_ops.h"
#include "mesh/compare/compare_fixtures.h"
#include "mesh/model/mesh_surface.h"

namespace {

vectord3 ClipCentrePoint(const TVector4f& v)
{
  return {v[0], v[1], v[2]};
}

void ExpectSamePlace(const vectord3& a, const vectord3& b, const char* what)
{
  EXPECT_LT(VectorDistance3D(a, b), 1e-3)
      << what << ": (" << a[0] << ", " << a[1] << ", " << a[2] << ") against (" << b[0] << ", "
      << b[1] << ", " << b[2] << ")";
}

}  // namespace

TEST(RobustStart, SampleCountsFollowTheSamplingList)
{
  struct Case {
    int item;  // "1%", "5%", "10%", "25%", "50%", "100%", "100", "200", ... "5000"
    int32_t vertices, expected;
  };
  const Case cases[] = {
      {11, 1200, 1200},  // "5000" takes every vertex of a smaller mesh
      {3, 1200, 300},  // "25%"
      {0, 250, 2},  // 2.5 rounds half to even
      {0, 350, 4},  // 3.5 likewise
      {5, 7, 7},  // "100%"
      {6, 1200, 100},  // "100"
      {9, 999, 999},  // "1000" of fewer
  };
  for (const Case& c : cases)
    EXPECT_EQ(AlignSampleCount(c.item, c.vertices), c.expected)
        << "item " << c.item << " of " << c.vertices;
}

TEST(RobustStart, PosesTurnAboutSphereDirectionsThroughTheCentres)
{
  TMeshSurface source, target;
  LoadCompareMesh(source, "blob");
  target.CopyDataFrom(source);
  source.theMatrix = MatrixTranslate4x4D(MatrixRotationAxis4x4D(0.4, 0, 0, 1), 5, -3, 2, true);
  target.theMatrix = MatrixTranslate4x4D(MatrixIdentity4x4D(), 40, 10, -20, true);
  const int32_t n = 3;
  const std::vector<TMatrix4d> poses = RobustStartPoses(source, target, n);
  ASSERT_EQ(poses.size(), size_t(4 * n + 1));
  EXPECT_EQ(poses[0], source.theMatrix);

  const vectord3 cs = ClipCentrePoint(source.ObjectClipCenter(true));
  const vectord3 ct = ClipCentrePoint(target.ObjectClipCenter(true));
  const TMatrix4d toLocal = MatrixInverse4x4D(source.theMatrix);
  // Where a world point of the source as it stands lies after the pose.
  const auto moved = [&toLocal](const vectord3& world, const TMatrix4d& pose) {
    return MatrixTransformPoint3D(MatrixTransformPoint3D(world, toLocal), pose);
  };
  TV3Array directions;
  SphereDirections(n, directions);
  ASSERT_EQ(directions.size(), size_t(n));
  for (int32_t i = 0; i < n; ++i) {
    const vectord3 d =
        VectorNormalize3D(vectord3{directions[i][0], directions[i][1], directions[i][2]});
    const vectord3 side = VectorNormalize3D(
        VectorCross3D(d, std::fabs(d[0]) < 0.9 ? vectord3{1, 0, 0} : vectord3{0, 1, 0}));
    for (int k = 0; k < 4; ++k) {
      SCOPED_TRACE("direction " + std::to_string(i) + ", turn " + std::to_string(k));
      const TMatrix4d& pose = poses[size_t(4 * i + k + 1)];
      ExpectSamePlace(moved(cs, pose), ct, "the centre");
      ExpectSamePlace(moved(VectorAdd3D(cs, VectorScale3D(d, 10)), pose),
                      VectorAdd3D(ct, VectorScale3D(d, 10)), "a point on the axis");
      const vectord3 w = VectorSub3D(moved(VectorAdd3D(cs, VectorScale3D(side, 10)), pose), ct);
      EXPECT_NEAR(VectorLength3D(w), 10, 1e-3);
      EXPECT_NEAR(VectorDot3D(w, d), 0, 1e-3);
      const double turned = std::acos(std::clamp(VectorDot3D(w, side) / 10, -1.0, 1.0));
      EXPECT_NEAR(turned, k * std::numbers::pi / 3, 1e-4);
    }
  }
}

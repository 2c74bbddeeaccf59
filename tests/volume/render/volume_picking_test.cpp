// Rays through the ball of tests/tools/volume_render_references.py cross its 1000 level,
// the sphere of radius 13 about voxel (19.3, 20.1, 19.7), within half a voxel of it.
#include <cmath>
#include <fstream>
#include <random>

#include <gtest/gtest.h>

#include "math/geometry/matrix_ops.h"
#include "volume/record/raw_volume.h"

namespace {

// Returns null when the voxels cannot be arranged into bricks, so each test asserts the pointer
// first. The sizes are set before that call because it is handed only the raw bytes.
std::unique_ptr<TRawVolume> BallVolume()
{
  std::string path = MORVANE_TEST_DATA;
  path.append("/volume/render/ball.raw");
  std::ifstream in(path, std::ios::binary);
  const std::string voxels((std::istreambuf_iterator<char>(in)), {});
  auto v = std::make_unique<TRawVolume>();
  v->xnum = v->ynum = v->znum = 40;
  if (v->RestructureToBricksMetaBricks(voxels, 0, 2, nullptr) != EC_NoError) return nullptr;
  // With the identity matrix one world unit is one voxel, so the tolerances below read directly as
  // voxels.
  v->theMatrix = MatrixIdentity4x4D();
  v->CalculateBoundingCoords();
  v->winMin = 0;
  v->winMax = 2000;
  v->CalcWin16LookUp();
  v->CalculateHistogramForTransferFunct(nullptr);
  // Surface 0 is the sphere of radius 13 that the distances are checked against; surface 1 is
  // there for the tests that select one surface or both.
  v->volThresholds = {1000, 1900};
  return v;
}

// World centre of the ball: voxel centres sit half a voxel into their cells.
constexpr double Cx = 19.8, Cy = 20.6, Cz = 20.2, Radius = 13.0;

double FromCentre(const vectord3& p)
{
  return std::sqrt(std::pow(p[0] - Cx, 2) + std::pow(p[1] - Cy, 2) + std::pow(p[2] - Cz, 2));
}

}  // namespace

TEST(VolumePicking, RaysCrossTheSphereWithinHalfAVoxel)
{
  auto v = BallVolume();
  ASSERT_TRUE(v);
  // The fixed seed repeats the same rays on each run, so a failing index can be reproduced.
  std::mt19937 random(7);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  double worst = 0;
  for (int i = 0; i < 200; ++i) {
    // From a point outside the box towards a point within 6 voxels of the centre.
    vectord3 dir{unit(random), unit(random), unit(random)};
    if (i < 3) dir = {double(i == 0), double(i == 1), double(i == 2)};  // axis-aligned rays too
    const double len = std::sqrt(dir[0] * dir[0] + dir[1] * dir[1] + dir[2] * dir[2]);
    // The offset is up to 6 along each axis, so the target is at most 6 * sqrt(3) = 10.4 from the
    // centre. That is inside the radius of 13, so each ray must cross the sphere exactly twice.
    const vectord3 target{Cx + 6 * unit(random), Cy + 6 * unit(random), Cz + 6 * unit(random)};
    // Stepping back 60 leaves the start at least 49.6 from the centre, beyond the farthest corner
    // of the box at about 35.2.
    const vectord3 start{target[0] - 60 * dir[0] / len, target[1] - 60 * dir[1] / len,
                         target[2] - 60 * dir[2] / len};
    TRulerIntersectionArray found;
    ASSERT_TRUE(v->TriRayAllIsoIntersections(start, dir, false, 0, found));
    // A crossing exactly on a face shared by two cells is found in both.
    size_t distinct = 0;
    // Counts a hit only if it is more than 1e-4 from the one before it. This relies on duplicates
    // being neighbours in the list.
    for (size_t k = 0; k < found.size(); ++k)
      distinct += k == 0 || std::fabs(found[k].distance - found[k - 1].distance) > 1e-4;
    ASSERT_EQ(distinct, 2u) << i;
    for (const TRulerIntersection& hit : found) {
      worst = std::max(worst, std::fabs(FromCentre(hit.coords) - Radius));
      const double d =
          std::sqrt(std::pow(hit.coords[0] - start[0], 2) + std::pow(hit.coords[1] - start[1], 2) +
                    std::pow(hit.coords[2] - start[2], 2));
      // The direction passed in is not of unit length, so this also proves that distance is in
      // world units and not in multiples of dir.
      EXPECT_NEAR(hit.distance, d, 1e-6);
    }
    for (size_t k = 1; k < found.size(); ++k)
      EXPECT_LE(found[k - 1].distance, found[k].distance + 1e-3) << "in ray order";
  }
  EXPECT_LT(worst, 0.5);
}

TEST(VolumePicking, SurfaceSelectionAndMisses)
{
  auto v = BallVolume();
  ASSERT_TRUE(v);
  const vectord3 start{Cx, Cy, -50}, dir{0, 0, 1};
  // The three entries placed here beforehand show that a successful call replaces the list even
  // when it finds nothing.
  TRulerIntersectionArray found(3);
  ASSERT_TRUE(v->TriRayAllIsoIntersections(start, dir, false, -1, found));
  EXPECT_TRUE(found.empty()) << "isoIdx -1 lists nothing";
  ASSERT_TRUE(v->TriRayAllIsoIntersections(start, dir, false, 2, found));
  EXPECT_EQ(found.size(), 4u) << "both surfaces: in and out of each";
  ASSERT_TRUE(v->TriRayAllIsoIntersections(start, dir, false, 1, found));
  EXPECT_EQ(found.size(), 2u);
  TRulerIntersectionArray untouched(1);
  // This ray misses the box, which is the case that returns false and leaves the caller's list as
  // it was. A ray that enters the box without meeting a surface returns true with an empty list.
  EXPECT_FALSE(v->TriRayAllIsoIntersections({-10, -10, -50}, {0, 0, 1}, false, 0, untouched));
  EXPECT_EQ(untouched.size(), 1u);
  // At x = y = 2 the ray is inside the 40-voxel box but passes about 25.7 from the centre, well
  // outside the radius of 13.
  ASSERT_TRUE(v->TriRayAllIsoIntersections({2, 2, -50}, {0, 0, 1}, false, 0, found));
  EXPECT_TRUE(found.empty()) << "through the box beside the ball";
  ASSERT_TRUE(v->TriRayAllIsoIntersections({Cx, Cy, Cz}, {0, 0, 1}, false, 0, found));
  ASSERT_EQ(found.size(), 1u) << "starting inside: only the way out";
  EXPECT_NEAR(found[0].distance, Radius, 0.5);
}

// The signed distance field against Open3D's distances at the voxel centres of OpenSCAD
// shapes (tests/tools/mesh_sdf_references.py; Open3D counts inside as negative, the
// fixture is flipped to positive inside), and the grid's layout and failures.

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "framework/program/long_process.h"
#include "math/geometry/vector_ops.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/solid/solid_fixtures.h"
#include "mesh/support/mesh_fixtures.h"

namespace {

struct BandVoxel {
  int32_t i, j, k;
  double dist;
};

std::vector<BandVoxel> ReadBand(const std::string& name, int32_t& divFactor,
                                std::array<int32_t, 3>& n, double& size)
{
  std::ifstream in(MORVANE_TEST_DATA "/mesh/solid/" + name + ".band.txt");
  std::string hash, word;
  in >> hash >> word >> divFactor >> word >> n[0] >> n[1] >> n[2] >> word >> size;
  std::vector<BandVoxel> band;
  BandVoxel v{};
  while (in >> v.i >> v.j >> v.k >> v.dist) band.push_back(v);
  return band;
}

class SignedDistanceField : public ::testing::TestWithParam<const char*> {};

TEST_P(SignedDistanceField, NarrowBandEqualsOpen3DAndEveryVoxelIsReached)
{
  TMeshSurface m;
  LoadSolidFixture(m, GetParam());
  int32_t divFactor = 0;
  std::array<int32_t, 3> n{};
  double size = 0;
  const std::vector<BandVoxel> band = ReadBand(GetParam(), divFactor, n, size);
  ASSERT_GT(band.size(), 1000u);

  TStaticVoxels map;
  double s = 0;
  vectord3 o{};
  ASSERT_TRUE(m.CreateSignedDistanceField(map, s, o, divFactor, 0, nullptr));
  ASSERT_EQ(map.size(), size_t(n[2]));
  ASSERT_EQ(map[0].size(), size_t(n[1]));
  ASSERT_EQ(map[0][0].size(), size_t(n[0]));
  EXPECT_NEAR(s, size, 1e-9);
  int32_t worst = 0;
  for (const BandVoxel& v : band) {
    const double ours = map[size_t(v.k)][size_t(v.j)][size_t(v.i)].dist;
    // Relative to the distance, with a floor of the voxel size for centres on the surface.
    if (std::fabs(ours - v.dist) > 1e-4 * std::max(std::fabs(v.dist), size) && ++worst < 5)
      ADD_FAILURE() << v.i << " " << v.j << " " << v.k << ": " << ours << " against " << v.dist;
  }
  EXPECT_EQ(worst, 0);
  for (const auto& plane : map)
    for (const auto& row : plane)
      for (const TStVoxel& voxel : row) ASSERT_LT(std::fabs(voxel.dist), 1e9f);
  EXPECT_LT(map[0][0][0].dist, 0);
  EXPECT_GT(map[size_t(n[2] / 2)][size_t(n[1] / 2)][size_t(n[0] / 2)].dist, 0);
}

INSTANTIATE_TEST_SUITE_P(OpenScadShapes, SignedDistanceField,
                         ::testing::Values("sdf_sphere", "sdf_cube"));

TEST(SignedDistanceFieldGrid, SizesOriginMarginAndNearestTriangle)
{
  TMeshSurface m;
  BuildBox(m, {0, 0, 0}, {8, 4, 2});
  TStaticVoxels map;
  double s = 0;
  vectord3 o{};
  // The longest side spans 8 - 3 = 5 voxels plus one voxel of room on each side.
  ASSERT_TRUE(m.CreateSignedDistanceField(map, s, o, 8, 0, nullptr));
  EXPECT_DOUBLE_EQ(s, 8.0 / 5);
  EXPECT_EQ(map[0][0].size(), 7u);
  EXPECT_EQ(map[0].size(), 3u + 2);
  EXPECT_EQ(map.size(), 2u + 2);
  EXPECT_DOUBLE_EQ(o[0], -1.6);
  // A margin of m adds Ceil(2m / s) voxels to every axis, half on each side.
  ASSERT_TRUE(m.CreateSignedDistanceField(map, s, o, 8, 1.6, nullptr));
  EXPECT_EQ(map[0][0].size(), 9u);
  EXPECT_DOUBLE_EQ(o[0], -3.2);
  // The voxel centred on the bottom face (z = 0) lies on the surface.
  ASSERT_TRUE(m.CreateSignedDistanceField(map, s, o, 11, 0, nullptr));
  EXPECT_DOUBLE_EQ(s, 1);
  const TStVoxel& onFace = map[size_t(std::lround(-o[2]))][2][3];
  EXPECT_EQ(onFace.dist, 0);
  const int32_t t = onFace.tri;
  EXPECT_TRUE(t == 0 || t == 1) << "bottom triangles are 0 and 1, got " << t;

  m.CreateStaticVoxelmap();
  EXPECT_EQ(m.theVoxelmap[0][0].size(), size_t(DynamicsCollisionResolution - 1));
}

// An open square of two triangles facing +z, margin 0.5 at voxel size 1: the centres lie
// half a voxel off the plane. Below the square is inside, above outside; beyond an open
// edge the one face there gives the side; a centre equally near both triangles takes the
// lower index, whichever geometric triangle that is. Degenerate triangles give no side.
TEST(SignedDistanceFieldGrid, OpenEdgesTiesAndDegenerateTriangles)
{
  const std::vector<vector3> corners{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
  for (const bool swapped : {false, true}) {
    TMeshSurface square;
    BuildMesh(
        square, corners,
        swapped ? std::vector<Tri>{{0, 2, 3}, {0, 1, 2}} : std::vector<Tri>{{0, 1, 2}, {0, 2, 3}});
    square.CalculateBoundingCoords();
    TStaticVoxels map;
    double s = 0;
    vectord3 o{};
    ASSERT_TRUE(square.CreateSignedDistanceField(map, s, o, 7, 0.5, nullptr));
    ASSERT_DOUBLE_EQ(s, 1);
    ASSERT_EQ(o, (vectord3{-1.5, -1.5, -1.5}));
    // Voxel (i, j, k) is centred at (i - 1.5, j - 1.5, k - 1.5).
    const auto at = [&map](size_t i, size_t j, size_t k) { return map[k][j][i]; };
    EXPECT_FLOAT_EQ(at(4, 2, 1).dist, 0.5f) << "under the face";
    EXPECT_FLOAT_EQ(at(4, 2, 2).dist, -0.5f) << "over the face";
    EXPECT_EQ(at(4, 2, 1).tri, swapped ? 1 : 0);
    EXPECT_FLOAT_EQ(at(6, 3, 1).dist, float(std::sqrt(0.5))) << "beyond the open edge x = 4, under";
    EXPECT_FLOAT_EQ(at(6, 3, 2).dist, -float(std::sqrt(0.5))) << "beyond the open edge x = 4, over";
    EXPECT_FLOAT_EQ(at(4, 4, 1).dist, 0.5f) << "under the shared diagonal";
    EXPECT_EQ(at(4, 4, 1).tri, 0) << "the lower index of the two equally near triangles";
  }

  TMeshSurface flat;
  BuildMesh(flat, {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}}, {{0, 1, 2}});
  flat.CalculateBoundingCoords();
  TStaticVoxels map;
  double s = 0;
  vectord3 o{};
  ASSERT_TRUE(flat.CreateSignedDistanceField(map, s, o, 7, 0.5, nullptr));
  // (0.5, 0.5, 0.5) is 0.71 from the segment, within the band: no side, so 0.
  EXPECT_EQ(map[2][2][2].dist, 0.0f);
  EXPECT_LT(map[0][0][0].dist, 0);
}

// A tall thin pyramid: its apex and side edges are so sharp that the normal of a single face
// next to them points the wrong way for some voxels nearest to them, so only the
// pseudo-normals of the corner and the edges give every voxel of the band its side. The side
// of every voxel is checked against the four face planes of the convex pyramid, at two
// resolutions (the coarser puts band voxels by the edges, the finer also by the apex).
TEST(SignedDistanceFieldGrid, SharpCornersAndEdgesTakeTheirSideFromPseudoNormals)
{
  const std::vector<vector3> corners{{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {0.5f, 0.5f, 12}};
  const std::vector<Tri> faces{{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {2, 0, 3}};
  TMeshSurface spike;
  BuildMesh(spike, corners, faces);
  spike.CalculateBoundingCoords();
  // Outward plane of each face: unit normal and offset.
  std::vector<std::pair<vectord3, double>> planes;
  for (const Tri& f : faces) {
    const auto at = [&](size_t k) {
      const vector3& c = corners[size_t(f[k])];
      return vectord3{c[0], c[1], c[2]};
    };
    const vectord3 a = at(0);
    const vectord3 n =
        VectorNormalize3D(VectorCross3D(VectorSub3D(at(1), a), VectorSub3D(at(2), a)));
    planes.push_back({n, VectorDot3D(n, a)});
  }
  for (const int32_t divFactor : {40, 100}) {
    TStaticVoxels map;
    double s = 0;
    vectord3 o{};
    ASSERT_TRUE(spike.CreateSignedDistanceField(map, s, o, divFactor, 1, nullptr));
    int32_t nearSharpFeatures = 0, wrong = 0;
    for (size_t k = 0; k < map.size(); ++k)
      for (size_t j = 0; j < map[k].size(); ++j)
        for (size_t i = 0; i < map[k][j].size(); ++i) {
          const vectord3 c{o[0] + double(i) * s, o[1] + double(j) * s, o[2] + double(k) * s};
          double ahead = -1e300;  // the largest signed distance to a face plane
          int32_t planesAhead = 0;
          for (const auto& [n, d] : planes) {
            const double a = VectorDot3D(n, c) - d;
            ahead = std::max(ahead, a);
            planesAhead += a > 0;
          }
          if (std::fabs(ahead) < 1e-6) continue;
          const float dist = map[k][j][i].dist;
          // Ahead of two or more planes, the nearest point is on an edge or a corner.
          if (planesAhead >= 2 && std::fabs(dist) <= s * std::sqrt(3.0) / 2) ++nearSharpFeatures;
          if ((ahead > 0) != (dist < 0) && ++wrong < 5)
            ADD_FAILURE() << "divFactor " << divFactor << ", voxel " << i << " " << j << " " << k
                          << ": " << dist << (ahead > 0 ? " outside" : " inside");
        }
    EXPECT_EQ(wrong, 0) << "divFactor " << divFactor;
    EXPECT_GT(nearSharpFeatures, 50) << "divFactor " << divFactor;
  }
}

TEST(SignedDistanceFieldGrid, RefusesWhatHasNoFieldAndStops)
{
  TStaticVoxels map(2);
  double s = 1;
  vectord3 o{1, 1, 1};
  TMeshSurface empty;
  EXPECT_FALSE(empty.CreateSignedDistanceField(map, s, o, 50, 0, nullptr));
  EXPECT_TRUE(map.empty());
  EXPECT_EQ(s, 0);
  TMeshSurface flat;
  BuildBox(flat, {1, 1, 1}, {1, 1, 1});
  EXPECT_FALSE(flat.CreateSignedDistanceField(map, s, o, 50, 0, nullptr));
  TMeshSurface box;
  BuildBox(box, {0, 0, 0}, {1, 1, 1});
  EXPECT_FALSE(box.CreateSignedDistanceField(map, s, o, 3, 0, nullptr));
  LongProcessStop = true;
  EXPECT_FALSE(box.CreateSignedDistanceField(map, s, o, 50, 0, nullptr));
  LongProcessStop = false;
  EXPECT_TRUE(map.empty());
}

}  // namespace

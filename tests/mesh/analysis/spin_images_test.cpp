// Spin images against a hand-worked case, and the coarse alignment by them of a moved copy
// of the lumpy blob (tests/data/mesh/compare) back onto it.
#include <cmath>

#include <gtest/gtest.h>

#include "math/geometry/matrix_ops.h"
#include "math/geometry/rotation_builders.h"
#include "math/geometry/sphere_directions.h"
#include "mesh/model/mesh_surface.h"

namespace {

void PlacePoints(TMeshSurface& m, const std::vector<vector3>& pts)
{
  m.SetVerticesLength(int32_t(pts.size()));
  for (size_t i = 0; i < pts.size(); ++i) {
    m.vertices[i].x = pts[i][0];
    m.vertices[i].y = pts[i][1];
    m.vertices[i].z = pts[i][2];
  }
}

// Axis along z through the origin, radius 4, length 8, 3 radial x 5 axial nodes:
//   (0,0,0)  on the axis, half way: node [0][2] takes all of it;
//   (1,0,1)  t = 2.5, s = 0.5: a quarter to each of [0][2], [1][2], [0][3], [1][3];
//   (0,3,-4) t = 0, s = 1.5: half to [1][0], half to [2][0];
//   (0,4,0) at the radius and (0,0,4) at the top end fall outside.
// Three vertices count: every sum divided by 3.
TEST(SpinImages, HandWorkedImageInWorldCoordinates)
{
  TMeshSurface m;
  PlacePoints(m, {{0, 0, 0}, {1, 0, 1}, {0, 3, -4}, {0, 4, 0}, {0, 0, 4}});
  T2DDoubleArray expected(3, std::vector<double>(5, 0.0));
  expected[0][2] = 1.25 / 3;
  expected[1][2] = expected[0][3] = expected[1][3] = 0.25 / 3;
  expected[1][0] = expected[2][0] = 0.5 / 3;
  // The same image with the mesh moved and the axis moved with it.
  for (const vectord3 shift : {vectord3{0, 0, 0}, vectord3{10, 20, 30}}) {
    m.theMatrix = MatrixIdentity4x4D();
    for (int c = 0; c < 3; ++c) m.theMatrix[size_t(12 + c)] = shift[size_t(c)];
    T2DDoubleArray spin{{7}};
    m.CalcSpinImage(shift, {0, 0, 1}, 4, 8, 3, 5, spin);
    ASSERT_EQ(spin.size(), 3u);
    for (size_t r = 0; r < 3; ++r) {
      ASSERT_EQ(spin[r].size(), 5u);
      for (size_t l = 0; l < 5; ++l) EXPECT_NEAR(spin[r][l], expected[r][l], 1e-12) << r << " " << l;
    }
  }
  // Two by two nodes: every contributing vertex is split over all four, summing to 1.
  T2DDoubleArray spin;
  m.theMatrix = MatrixIdentity4x4D();
  m.CalcSpinImage({0, 0, 0}, {0, 0, 1}, 4, 8, 2, 2, spin);
  EXPECT_NEAR(spin[0][0] + spin[0][1] + spin[1][0] + spin[1][1], 1, 1e-12);
  EXPECT_GT(spin[1][1], 0);
  // Nothing inside: all zeros.
  m.CalcSpinImage({100, 0, 0}, {0, 0, 1}, 4, 8, 2, 2, spin);
  for (const auto& row : spin)
    for (double bin : row) EXPECT_EQ(bin, 0);
}

class SpinAlignment : public ::testing::Test {
protected:
  void SetUp() override
  {
    const std::string blob = MORVANE_TEST_DATA "/mesh/compare/blob.off";
    ASSERT_EQ(reference_.LoadFromFile(blob, nullptr, true).errorCode, EC_NoError);
    // The blob is nearly round; stretched unevenly on each side it has no symmetry, so
    // that its spin images tell its directions apart.
    for (TMeshVertex& v : reference_.vertices) {
      v.x *= v.x > 0 ? 2.2f : 1.0f;
      v.y *= v.y > 0 ? 1.6f : 0.8f;
      v.z *= v.z > 0 ? 1.2f : 0.6f;
    }
    moving_.CopyDataFrom(reference_);
  }
  // Largest distance between a reference vertex and its copy moved by M after theMatrix.
  double WorstMiss(const TMatrix4d& M) const
  {
    const TMatrix4d total = MatrixMultiply4x4D(moving_.theMatrix, M);
    double worst = 0;
    for (const TMeshVertex& v : reference_.vertices) {
      const vectord3 p = MatrixTransformPoint3D({v.x, v.y, v.z}, total);
      worst = std::max(worst, std::hypot(p[0] - v.x, p[1] - v.y, p[2] - v.z));
    }
    return worst;
  }
  double Radius() const
  {
    vectord3 c{};
    reference_.VerticesAverage(c, false, true);
    return reference_.CentroidRadius(c, true);
  }
  TMeshSurface reference_, moving_;
};

TEST_F(SpinAlignment, SamePoseGivesTheIdentity)
{
  TV3Array sphere;
  SphereDirections(100, sphere);
  TVd3Array refDirs;
  for (size_t i : {3u, 17u, 42u, 77u})
    refDirs.push_back({sphere[i][0], sphere[i][1], sphere[i][2]});
  for (const bool outlier : {false, true}) {
    TMatrix4d M{};
    moving_.MeshAlignBySpinImages(reference_, refDirs, M, outlier);
    const TMatrix4d I = MatrixIdentity4x4D();
    for (size_t k = 0; k < 16; ++k) EXPECT_NEAR(M[k], I[k], 1e-5) << k;
  }
}

TEST_F(SpinAlignment, MovedCopyIsBroughtBackCoarsely)
{
  // Turned by 35 degrees about a slanted axis and shifted.
  moving_.theMatrix = MatrixRotationAboutLine4x4D({0, 0, 0, 1}, {1, 2, 0.5f, 0}, 35 * M_PI / 180, true);
  moving_.theMatrix[12] = 30;
  moving_.theMatrix[13] = -12;
  moving_.theMatrix[14] = 7;
  const double before = WorstMiss(MatrixIdentity4x4D());
  TMatrix4d M{};
  moving_.MeshAlignBySpinImages3x3(reference_, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, M, true);
  // Matching among 100 directions leaves a turn of a few degrees at most.
  EXPECT_LT(WorstMiss(M), 0.25 * Radius());
  EXPECT_LT(WorstMiss(M), 0.2 * before);
}

TEST_F(SpinAlignment, OneDirectionWithOutliersMovesCentroidOntoCentroid)
{
  for (int c = 0; c < 3; ++c) moving_.theMatrix[size_t(12 + c)] = 5.0 * (c + 1);
  TMatrix4d M{};
  moving_.MeshAlignBySpinImages(reference_, {{0, 0, 1}}, M, true);
  const TMatrix4d I = MatrixIdentity4x4D();
  for (size_t k = 0; k < 12; ++k) EXPECT_NEAR(M[k], I[k], 1e-12) << k;
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(M[size_t(12 + c)], -5.0 * (c + 1), 1e-4) << c;
}

TEST_F(SpinAlignment, EmptyMeshGivesTheIdentity)
{
  TMeshSurface empty;
  TMatrix4d M{};
  empty.MeshAlignBySpinImages(reference_, {{0, 0, 1}}, M, false);
  EXPECT_EQ(M, MatrixIdentity4x4D());
  reference_.MeshAlignBySpinImages3x3(empty, {{0, 0, 1}}, M, true);
  EXPECT_EQ(M, MatrixIdentity4x4D());
}

}  // namespace

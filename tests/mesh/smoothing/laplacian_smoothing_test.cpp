// Uniform Laplacian smoothing of positions: one pass against VTK's smoothing filter on the
// same neighbours, the volume Taubin's steps keep beside Open3D's, the steps, border and
// selection rules worked by hand, and the refusals and Stop that leave the mesh as it was.

#include <cmath>
#include <fstream>

#include <gtest/gtest.h>

#include "mesh/smoothing/smoothing_fixtures.h"

namespace {

double TaubinFigure(const std::string& key)
{
  std::ifstream in(std::string(MORVANE_TEST_DATA) + "/mesh/smoothing/taubin_volume.txt");
  std::string name;
  double value;
  while (in >> name >> value)
    if (name == key) return value;
  throw std::runtime_error("missing figure " + key);
}

// vtkSmoothPolyDataFilter with relaxation 0.9 f moves every vertex of a closed mesh as our
// first (shrinking) pass does; on the open cap VTK holds the border, as "Do not smooth
// border vertices" does.
TEST(LaplacianSmoothing, OnePassEqualsVtksSmoothingFilter)
{
  for (const char* name : {"noisy_sphere", "noisy_cap"}) {
    TMeshSurface m, vtk;
    ReadSmoothingFixture(m, std::string(name) + ".off");
    ReadSmoothingFixture(vtk, std::string(name) + "_vtk_pass.off");
    TLongProcessStruct s = SmoothParams(1, 0.2f, true, false, false);
    m.SmoothMesh(s);
    EXPECT_EQ(s.returnType, rtOK);
    double worst = 0;
    for (int32_t v = 0; v < int32_t(m.vertices.size()); ++v)
      for (int c = 0; c < 3; ++c)
        worst = std::max(worst, double(std::fabs(Pos(m, v)[c] - Pos(vtk, v)[c])));
    // Positions near 100 in Single: a few units in the last place.
    EXPECT_LT(worst, 5e-5) << name;
  }
}

// Ten of Open3D's Taubin iterations (20 steps) change the noisy sphere's volume by 0.42 %,
// ten of its Laplacian iterations by -7.9 %. Our 20 alternating passes of step "Medium"
// keep it at least as well; 20 aggressive passes shrink it like a Laplacian.
TEST(LaplacianSmoothing, AlternatingStepsKeepTheVolumeAsOpen3dsTaubinDoes)
{
  const double before = TaubinFigure("volume_before");
  const double open3d = std::fabs(TaubinFigure("open3d_taubin_10") / before - 1);
  for (bool aggressive : {false, true}) {
    TMeshSurface m;
    ReadSmoothingFixture(m, "noisy_sphere_fine.off");
    EXPECT_NEAR(m.MeshVolume() * 1000, before, 1e-6 * before);
    TLongProcessStruct s = SmoothParams(20, 0.2f, true, aggressive, false);
    m.SmoothMesh(s);
    const double change = m.MeshVolume() * 1000 / before - 1;
    if (aggressive)
      EXPECT_LT(change, -0.01) << change;
    else
      EXPECT_LE(std::fabs(change), open3d) << change;
  }
}

// The centre of a 3 x 3 grid raised to z = 1 has six neighbours at z = 0 around its own
// (x, y). Step 0.9 f = 0.45 takes it to 0.55; the inflating step -0.5 then to
// 0.55 + 0.5 x 0.55 = 0.825. Aggressive: 0.55 x 0.55 = 0.3025.
TEST(LaplacianSmoothing, StepsAlternateAndTheBorderStaysWhenAsked)
{
  const struct {
    int32_t passes;
    bool aggressive;
    float z;
  } cases[] = {{1, false, 0.55f}, {2, false, 0.825f}, {2, true, 0.3025f}, {0, false, 1.0f}};
  for (const auto& c : cases) {
    TMeshSurface m;
    BuildGrid(m, 2);
    m.vertices[4].z = 1;
    TLongProcessStruct s = SmoothParams(c.passes, 0.5f, true, c.aggressive, false);
    m.SmoothMesh(s);
    EXPECT_NEAR(m.vertices[4].z, c.z, 1e-6) << c.passes << c.aggressive;
    EXPECT_FLOAT_EQ(m.vertices[4].x, 1);
    for (int32_t v : {0, 1, 2, 3, 5, 6, 7, 8})
      EXPECT_EQ(Pos(m, v), (vector3{float(v % 3), float(v / 3), 0}));
  }
  // Border vertices free: corner 2 has neighbours 1 and 5 only; it moves inwards by 0.45
  // of the way to their mean (1.5, 0.5).
  TMeshSurface m;
  BuildGrid(m, 2);
  TLongProcessStruct s = SmoothParams(1, 0.5f, false, false, false);
  m.SmoothMesh(s);
  EXPECT_NEAR(m.vertices[2].x, 2 - 0.45 * 0.5, 1e-6);
  EXPECT_NEAR(m.vertices[2].y, 0 + 0.45 * 0.5, 1e-6);
}

// Selection: a vertex moves when one of its triangles is in the active group; with an
// empty group the whole mesh is smoothed.
TEST(LaplacianSmoothing, OnlyVerticesOfSelectedTrianglesMove)
{
  ActiveGroup group(3);
  for (int32_t selectedTriangle : {-1, 0, 7}) {
    TMeshSurface m;
    BuildGrid(m, 2);
    m.vertices[4].z = 1;
    m.vertices[8].z = 1;
    if (selectedTriangle >= 0) m.groupingTris[size_t(selectedTriangle)] = 3;
    TLongProcessStruct s = SmoothParams(1, 0.5f, false, false, true);
    m.SmoothMesh(s);
    // Triangle 0 is (0, 1, 4); triangle 7 is (4, 8, 7).
    EXPECT_NE(m.vertices[4].z, 1) << selectedTriangle;
    EXPECT_EQ(m.vertices[8].z != 1, selectedTriangle != 0) << selectedTriangle;
    EXPECT_EQ(m.vertices[6].x != 0, selectedTriangle == -1) << selectedTriangle;
  }
}

// Along the normals only the normal part of the step is taken: the raised centre with
// normal +z goes down and does not slide sideways; with a sideways normal it only slides;
// with none it stays.
TEST(LaplacianSmoothing, AlongTheNormalsOnlyTheNormalPartMoves)
{
  // The centre at (1.2, 1, 1) sees its ring's mean at (1, 1, 0).
  const struct {
    vector3 normal;
    float x, z;
  } cases[] = {{{0, 0, 1}, 1.2f, 0.5f},
               {{0, 0, 2}, 1.2f, 0.5f},
               {{1, 0, 0}, 1.1f, 1.0f},
               {{0, 0, 0}, 1.2f, 1.0f}};
  for (const auto& c : cases) {
    TMeshSurface m;
    BuildGrid(m, 2);
    m.vertices[4].z = 1;
    m.vertices[4].x = 1.2f;
    m.vertices[4].nx = c.normal[0], m.vertices[4].ny = c.normal[1], m.vertices[4].nz = c.normal[2];
    TLongProcessStruct s = SmoothParams(1, 0.5f, true, true, false);
    m.SmoothMeshAlongNormals(s);
    EXPECT_NEAR(m.vertices[4].z, c.z, 1e-6) << c.normal[0] << c.normal[2];
    EXPECT_NEAR(m.vertices[4].x, c.x, 1e-6);
  }
}

// A mesh of 22,500 vertices goes over several cores: the result is that of the vertices
// taken in order, every pass from the positions the last one left.
TEST(LaplacianSmoothing, SharingThePassOverTheCoresChangesNothing)
{
  TMeshSurface m;
  BuildGrid(m, 149);
  for (TMeshVertex& v : m.vertices) v.z = 3 * std::sin(0.7f * v.x) * std::cos(0.3f * v.y);
  std::vector<vector3> expected(m.vertices.size());
  for (size_t v = 0; v < expected.size(); ++v) expected[v] = Pos(m, int32_t(v));
  for (float t : {0.18f, -0.2f, 0.18f}) {
    std::vector<vector3> next = expected;
    for (int32_t v = 0; v < int32_t(expected.size()); ++v) {
      T1DIntegerArray ring;
      bool open;
      m.GetRingNeighbourhood(v, ring, open);
      if (open) continue;
      float sum[3] = {0, 0, 0};
      for (int32_t w : ring)
        for (int c = 0; c < 3; ++c) sum[c] += expected[size_t(w)][c];
      const double inverse = float(1.0 / double(ring.size()));
      for (int c = 0; c < 3; ++c)
        next[size_t(v)][c] =
            float(expected[size_t(v)][c] + (sum[c] * inverse - expected[size_t(v)][c]) * t);
    }
    expected = next;
  }
  TLongProcessStruct s = SmoothParams(3, 0.2f, true, false, false);
  m.SmoothMesh(s);
  for (int32_t v = 0; v < int32_t(expected.size()); ++v)
    ASSERT_EQ(Pos(m, v), expected[size_t(v)]) << v;
}

// Stop, edges of three triangles: the mesh stays exactly as it was and the block says why.
TEST(LaplacianSmoothing, StoppedOrRefusedRunsLeaveTheMeshAsItWas)
{
  TMeshSurface m, before;
  ReadSmoothingFixture(m, "noisy_sphere.off");
  ReadSmoothingFixture(before, "noisy_sphere.off");
  LongProcessStop = true;
  for (void (TMeshSurface::*run)(TLongProcessStruct&) :
       {&TMeshSurface::SmoothMesh, &TMeshSurface::SmoothMeshAlongNormals}) {
    TLongProcessStruct s = SmoothParams(10, 0.5f, true, false, false);
    (m.*run)(s);
    EXPECT_EQ(s.returnType, rtFatal);
    EXPECT_EQ(s.errorCode, EC_UserCancelled);
    EXPECT_TRUE(SameVertices(m, before));
  }
  LongProcessStop = false;

  // Three triangles on the edge 0-1.
  TMeshSurface fin, finBefore;
  for (TMeshSurface* f : {&fin, &finBefore})
    BuildMesh(*f, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0.5f, 0.5f, 0.5f}},
              {{0, 1, 2}, {1, 0, 3}, {0, 1, 4}, {2, 1, 5}});
  TLongProcessStruct s = SmoothParams(1, 0.5f, false, false, false);
  fin.SmoothMesh(s);
  EXPECT_EQ(s.errorCode, EC_InvalidBoundary);
  EXPECT_TRUE(SameVertices(fin, finBefore));
}

}  // namespace

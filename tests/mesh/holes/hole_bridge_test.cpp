// Bridging two holes by refinement, joining a second mesh along facing holes, and the
// union of two meshes it appends with.

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "math/geometry/closest_point.h"
#include "math/geometry/matrix_ops.h"
#include "mesh/holes/hole_fixtures.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/spatial/kd_tree_tri.h"

namespace {

// A tube of n sides and radius 1 from z0 to z1 in `rows` rows, open at both ends.
void BuildTube(TMeshSurface& m, int32_t n, float z0, float z1, int32_t rows = 1)
{
  std::vector<vector3> pts;
  for (int32_t r = 0; r <= rows; ++r)
    for (int32_t k = 0; k < n; ++k)
      pts.push_back({float(std::cos(2 * M_PI * k / n)), float(std::sin(2 * M_PI * k / n)),
                     r == rows ? z1 : z0 + (z1 - z0) * float(r) / float(rows)});
  std::vector<Tri> tris;
  for (int32_t r = 0; r < rows; ++r)
    for (int32_t k = 0; k < n; ++k) {
      const int32_t a = r * n + k, b = r * n + (k + 1) % n;
      tris.push_back({a, b, b + n});
      tris.push_back({a, b + n, a + n});
    }
  BuildMesh(m, pts, tris);
}

bool TwinsAgree(const TMeshSurface& m)
{
  for (size_t h = 0; h < m.edges.size(); ++h) {
    const int32_t t = m.edges[h].e;
    if (t >= 0 && (size_t(t) >= m.edges.size() || m.edges[size_t(t)].e != int32_t(h))) return false;
  }
  return true;
}

// A strip of 6 squares from y = yBorder to y = yFar in z = 0, facing +z. Vertex k of its
// row at yBorder lies at x = (k + 3) mod 7, so vertex 0 is the row's middle.
void BuildZipStrip(TMeshSurface& m, float yBorder, float yFar)
{
  std::vector<vector3> pts;
  for (int32_t k = 0; k <= 6; ++k) pts.push_back({float((k + 3) % 7), yBorder, 0});
  for (int32_t x = 0; x <= 6; ++x) pts.push_back({float(x), yFar, 0});
  const auto border = [](int32_t x) { return (x + 4) % 7; };  // index of (x, yBorder)
  std::vector<Tri> tris;
  for (int32_t x = 0; x < 6; ++x) {
    const int32_t a = border(x), b = border(x + 1), c = 7 + x, d = 8 + x;
    if (yFar < yBorder)
      tris.insert(tris.end(), {{c, d, b}, {c, b, a}});
    else
      tris.insert(tris.end(), {{a, b, d}, {a, d, c}});
  }
  BuildMesh(m, pts, tris);
}

TEST(MeshUnion, AppendsTheCopyInThisMeshsFrameAndFlipsAMirroredOne)
{
  TMeshSurface a, b;
  BuildCube(a);
  BuildCube(b);
  b.theMatrix = MatrixTranslate4x4D(MatrixIdentity4x4D(), 5, 0, 0, true);
  b.groupingTris[0] = 3;
  a.UnionMesh(b);
  ASSERT_EQ(a.vertices.size(), 16u);
  ASSERT_EQ(a.TriangleCount(), 24);
  EXPECT_EQ(a.vertices[8].x, 5.0f) << "b's vertex 0 at its world place";
  EXPECT_EQ(a.groupingTris[12], 3);
  EXPECT_EQ(OpenHalfEdges(a), 0);
  EXPECT_TRUE(TwinsAgree(a));
  EXPECT_NEAR(a.MeshVolume(), 2 * 0.001, 1e-9);
  EXPECT_EQ(b.vertices.size(), 8u) << "the source stays";

  // A mirrored copy is turned inside out by its matrix; flipped, it faces out again.
  TMeshSurface c, mirrored;
  BuildCube(c);
  BuildCube(mirrored);
  mirrored.theMatrix = MatrixIdentity4x4D();
  mirrored.theMatrix[0] = -1;
  c.UnionMesh(mirrored);
  EXPECT_TRUE(TwinsAgree(c));
  EXPECT_NEAR(c.MeshVolume(), 2 * 0.001, 1e-9);

  const size_t before = c.vertices.size();
  c.UnionMesh(c);
  EXPECT_EQ(c.vertices.size(), before) << "a mesh with itself does nothing";
}

// Two tubes one above the other, their facing loops already matched vertex for vertex: the
// loops are welded at once, the first loop's vertices go, the second's stay where they are.
TEST(HoleBridge, MatchingLoopsAreWeldedAtOnce)
{
  TMeshSurface tubes, upper;
  BuildTube(tubes, 16, 0, 1);
  BuildTube(upper, 16, 1.3f, 2.3f);
  tubes.UnionMesh(upper);
  ASSERT_EQ(tubes.DetectHoles(0), 4);
  tubes.groupingTris[0] = 5;
  EXPECT_TRUE(tubes.BridgeHolesRefine(1, 2, false));
  EXPECT_EQ(tubes.vertices.size(), 48u);
  EXPECT_EQ(OpenHalfEdges(tubes), 32) << "only the two far ends stay open";
  EXPECT_TRUE(TwinsAgree(tubes));
  EXPECT_EQ(tubes.DetectHoles(0), 2);
  EXPECT_EQ(tubes.groupingTris[0], 5) << "the groups are kept";
  for (const TMeshVertex& v : tubes.vertices) EXPECT_NE(v.z, 1.0f) << "the first loop went";
  int32_t stayed = 0;
  for (const TMeshVertex& v : tubes.vertices) stayed += v.z == 1.3f;
  EXPECT_EQ(stayed, 16);
}

// Two vertices of the second loop change places (away from the first loop's start): the
// nearest partners of the first loop then step back by one along the second loop, and each
// backward step repeats the previous partner instead, so the loops do not match and the
// passes pull the second loop off its place rather than weld it crosswise at once.
TEST(HoleBridge, AMatchingThatStepsBackAlongTheSecondLoopIsNotWeldedAtOnce)
{
  TMeshSurface tubes, upper;
  BuildTube(tubes, 16, 0, 1);
  BuildTube(upper, 16, 1.3f, 2.3f);
  std::swap(upper.vertices[4].x, upper.vertices[5].x);
  std::swap(upper.vertices[4].y, upper.vertices[5].y);
  tubes.UnionMesh(upper);
  ASSERT_EQ(tubes.DetectHoles(0), 4);
  tubes.BridgeHolesRefine(1, 2, false);
  EXPECT_TRUE(TwinsAgree(tubes));
  int32_t stayed = 0;
  for (const TMeshVertex& v : tubes.vertices) stayed += v.z == 1.3f;
  EXPECT_EQ(stayed, 0) << "every vertex of the second loop was pulled";
}

TEST(HoleBridge, EqualOrStaleHolesAreRefused)
{
  TMeshSurface tubes, upper;
  BuildTube(tubes, 8, 0, 1);
  BuildTube(upper, 8, 1.3f, 2.3f);
  tubes.UnionMesh(upper);
  tubes.DetectHoles(0);
  TMeshSurface copy;
  copy.CopyDataFrom(tubes);
  EXPECT_FALSE(tubes.BridgeHolesRefine(1, 1, false));
  EXPECT_FALSE(tubes.BridgeHolesRefine(1, 4, false));
  ASSERT_TRUE(tubes.CloseHolesStitch(2, false, 0));
  copy.CopyDataFrom(tubes);
  EXPECT_FALSE(tubes.BridgeHolesRefine(1, 2, false)) << "hole 2 was filled since";
  EXPECT_TRUE(SameGeometry(tubes, copy));
}

// Loops that do not match at first (the upper tube turned by half a side) are pulled
// together and refined until they match and are welded; the user's groups elsewhere
// survive the passes.
TEST(HoleBridge, PassesPullTheLoopsTogetherAndKeepTheUsersGroups)
{
  TMeshSurface tubes, upper;
  BuildTube(tubes, 12, 0, 1, 4);
  BuildTube(upper, 12, 1.5f, 2.5f);
  for (TMeshVertex& v : upper.vertices) {
    const double a = std::atan2(v.y, v.x) + M_PI / 12;
    v.x = float(std::cos(a)), v.y = float(std::sin(a));
  }
  tubes.UnionMesh(upper);
  ASSERT_EQ(tubes.DetectHoles(0), 4);
  tubes.groupingTris[0] = 1;
  tubes.groupingTris[1] = 7;
  EXPECT_TRUE(tubes.BridgeHolesRefine(1, 2, false)) << "the passes end in a weld";
  EXPECT_TRUE(TwinsAgree(tubes));
  EXPECT_TRUE(tubes.meshHoles.empty());
  EXPECT_EQ(OpenHalfEdges(tubes), 24) << "only the two far ends of 12 sides stay open";
  EXPECT_EQ(tubes.groupingTris[0], 1) << "a triangle of the far row keeps the user's group 1";
  EXPECT_EQ(tubes.groupingTris[1], 7);
}

// The stitched bridge of a triangular tube: one open triangle on every side of the first
// end, its apex the vertex of the other end straight above the side's first vertex.
TEST(HoleBridge, StitchHangsOneOpenTriangleOnEverySideOfTheFirstHole)
{
  TMeshSurface m;
  BuildTube(m, 3, 0, 1);
  ASSERT_EQ(m.DetectHoles(0), 2);
  const TMeshEdgeArray before = m.edges;
  for (const auto& [i, j] : {std::pair{0, 0}, std::pair{-1, 1}, std::pair{0, 2}}) {
    EXPECT_FALSE(m.BridgeHolesStitch(i, j, true));
    EXPECT_EQ(m.edges.size(), before.size()) << i << " " << j;
  }
  const T1DIntegerArray A = m.meshHoles[0];
  EXPECT_FALSE(m.BridgeHolesStitch(0, 1, true));
  ASSERT_EQ(m.TriangleCount(), 9);
  EXPECT_EQ(m.vertices.size(), 6u);
  EXPECT_TRUE(TwinsAgree(m));
  EXPECT_EQ(m.meshHoles.size(), 2u);
  for (size_t i = 0; i < 3; ++i) {
    const size_t h = before.size() + 3 * i;
    const int32_t a = A[i], b = A[(i + 1) % 3];
    // Vertex k of one end lies straight below or above vertex k +- 3 of the other.
    const int32_t apex = a < 3 ? a + 3 : a - 3;
    EXPECT_EQ(m.edges[h].v, a);
    EXPECT_EQ(m.edges[h + 1].v, b);
    EXPECT_EQ(m.edges[h + 2].v, apex);
    for (size_t k = h; k < h + 3; ++k) EXPECT_EQ(m.edges[k].e, TwinOpen);
  }
  for (size_t h = 0; h < before.size(); ++h) EXPECT_EQ(m.edges[h].e, before[h].e);
}

// Two tubes of 8 sides (sides 0.77 long) whose facing ends lie 0.05 apart: within a
// threshold of 1 both zips sew the whole gap with one triangle per border side (16), which
// closes the tube between its far ends; below the gap's width the meshes are only joined.
// An other mesh whose triangles are selected in group 1 is still told apart as the copy.
TEST(HoleZipMeshes, TheZipsSewFacingBordersWithinTheThreshold)
{
  for (const bool full : {false, true}) {
    for (const float threshold : {1.0f, 0.04f}) {
      for (const uint8_t copyGroup : {0, 1}) {
        TMeshSurface lower, upper;
        BuildTube(lower, 8, 0, 1);
        BuildTube(upper, 8, 1.05f, 2);
        std::fill(upper.groupingTris.begin(), upper.groupingTris.end(), copyGroup);
        const bool sewn =
            full ? lower.ZipMeshes(upper, threshold) : lower.ZipSimpleMeshes(upper, threshold);
        SCOPED_TRACE(std::string(full ? "full " : "simple ") + std::to_string(threshold) +
                     " copy group " + std::to_string(copyGroup));
        EXPECT_EQ(lower.vertices.size(), 32u);
        EXPECT_TRUE(TwinsAgree(lower));
        if (threshold > 0.1f) {
          EXPECT_TRUE(sewn);
          EXPECT_EQ(lower.TriangleCount(), 48);
          int32_t open = 0;
          for (const TMeshEdge& e : lower.edges) open += e.e < 0;
          EXPECT_EQ(open, 16) << "only the far ends stay open";
          for (size_t t = 32; t < lower.groupingTris.size(); ++t)
            EXPECT_EQ(lower.groupingTris[t], 0);
        } else {
          EXPECT_FALSE(sewn);
          EXPECT_EQ(lower.TriangleCount(), 32);
        }
        EXPECT_EQ(lower.groupingTris[0], 1);
        EXPECT_EQ(lower.groupingTris[16], 4);
        EXPECT_EQ(lower.groupingTris[31], 4);
      }
    }
  }
}

// The lower tube is this mesh, the upper one the other: their facing ends vote for each
// other and are welded into one tube open at its two far ends, whatever the draws.
TEST(HoleZipMeshes, FacingTubeEndsAreJoinedWhateverTheDraws)
{
  for (int32_t sides : {16, 64}) {
    TMeshSurface first, second;
    // Holes longer than 50 vertices vote with draws from the program's generator, which
    // the join does not reset; holes up to 50 vote with every vertex and draw nothing.
    const std::pair<TMeshSurface*, uint32_t> runs[] = {{&first, 7u}, {&second, 123456u}};
    for (const auto& [lower, seed] : runs) {
      TMeshSurface other;
      BuildTube(*lower, sides, 0, 1);
      BuildTube(other, sides, 1.3f, 2.3f);
      MeshRandSeed = seed;
      EXPECT_TRUE(lower->ZipMeshRefine(other));
      EXPECT_EQ(MeshRandSeed != seed, sides > 50) << sides << " sides";
      EXPECT_EQ(other.vertices.size(), size_t(2 * sides)) << "the other mesh stays";
    }
    EXPECT_EQ(first.vertices.size(), size_t(3 * sides));
    EXPECT_EQ(OpenHalfEdges(first), 2 * sides);
    EXPECT_TRUE(TwinsAgree(first));
    EXPECT_TRUE(SameGeometry(first, second)) << "holes of " << sides << " vote alike for any draws";
  }
}

// Two tubes of 8 and of 16 sides side by side, below two such tubes: both facing pairs of
// ends chose each other, and the pair whose hole in this mesh is longer is welded.
TEST(HoleZipMeshes, OfTwoFacingPairsTheLongerHoleIsJoined)
{
  const auto twoTubes = [](TMeshSurface& m, float z0, float z1) {
    BuildTube(m, 8, z0, z1);
    TMeshSurface wide;
    BuildTube(wide, 16, z0, z1);
    for (TMeshVertex& v : wide.vertices) v.x += 10;
    m.UnionMesh(wide);
  };
  TMeshSurface lower, upper;
  twoTubes(lower, 0, 1);
  twoTubes(upper, 1.3f, 2.3f);
  EXPECT_TRUE(lower.ZipMeshRefine(upper));
  // 48 vertices and 48 open sides in each mesh; the weld drops the 16 vertices of one loop
  // and closes both loops of 16.
  EXPECT_EQ(lower.vertices.size(), size_t(2 * 48 - 16));
  EXPECT_EQ(OpenHalfEdges(lower), 2 * 48 - 32);
  EXPECT_TRUE(TwinsAgree(lower));
}

// A sheet of 3 x 2 unit squares in z = 0 and a copy of 3 x 3 squares 0.05 above it, from
// x = 2.3 on: the copy's triangles under this sheet's border band go, and this sheet's
// corners above the inside of a copy triangle (those at x = 3) move halfway up to it.
TEST(HoleZipMeshes, TheFullZipTrimsTheOverlapAndPullsItsCornersHalfway)
{
  const auto sheet = [](TMeshSurface& m, float x0, float y0, int32_t cols, int32_t rows, float z) {
    std::vector<vector3> pts;
    for (int32_t y = 0; y <= rows; ++y)
      for (int32_t x = 0; x <= cols; ++x) pts.push_back({x0 + float(x), y0 + float(y), z});
    std::vector<Tri> tris;
    for (int32_t y = 0; y < rows; ++y)
      for (int32_t x = 0; x < cols; ++x) {
        const int32_t a = y * (cols + 1) + x;
        tris.push_back({a, a + 1, a + cols + 2});
        tris.push_back({a, a + cols + 2, a + cols + 1});
      }
    BuildMesh(m, pts, tris);
  };
  // Placed in the world by the same move, the sheets trim and pull alike in their own frame.
  int32_t unplacedCopied = -1;
  for (const bool placed : {false, true}) {
    SCOPED_TRACE(placed ? "placed" : "unplaced");
    TMeshSurface mesh, copy;
    sheet(mesh, 0, 0, 3, 2, 0);
    sheet(copy, 2.3f, -0.5f, 3, 3, 0.05f);
    if (placed)
      mesh.theMatrix = copy.theMatrix = MatrixTranslate4x4D(MatrixIdentity4x4D(), 50, 0, 0, true);
    mesh.ZipMeshes(copy, 0.2f);
    for (int32_t v = 0; v < 12; ++v) {
      const TMeshVertex& p = mesh.vertices[size_t(v)];
      EXPECT_NEAR(p.z, p.x == 3 ? 0.025 : 0.0, 1e-6) << "vertex " << v;
    }
    int32_t own = 0, copied = 0;
    for (uint8_t g : mesh.groupingTris) {
      EXPECT_TRUE(g == 0 || g == 1 || g == 4) << int32_t(g);
      own += g == 1;
      copied += g == 4;
    }
    EXPECT_EQ(own, 12) << "this sheet keeps every triangle";
    EXPECT_LT(copied, 18) << "the overlapped copy triangles are gone";
    EXPECT_GT(copied, 0);
    if (placed) {
      EXPECT_EQ(copied, unplacedCopied);
      continue;
    }
    unplacedCopied = copied;

    // The mesh keeps its triangle tree, emptied, for the distance commands that follow.
    ASSERT_TRUE(mesh.theKdTreeTri);
    EXPECT_TRUE(mesh.theKdTreeTri->nodesArray.empty());
    mesh.ConstructKdTreeTri();
    EXPECT_FALSE(mesh.theKdTreeTri->nodesArray.empty());
  }
}

// A strip of 6 squares 3 high below y = 0 and a copy above y = 0.1, the facing rows 7
// vertices each. This strip's vertex 0 is the middle of its top row, so the one start
// pair lies at x = 3. Of the four equal first triangles the first (towards the copy's
// next vertex, x = 4) is made; the simple zip then walks from its forward rung only, to
// the left end (3 sides of each row), and leaves x = 4 .. 6 open: 7 triangles. The full
// zip also walks from the backward rung and sews the whole gap: 12 triangles. Each new
// triangle covers one of the 28 border sides; the two end rungs stay open.
TEST(HoleZipMeshes, ParallelBordersAreSewnOneWayOrBothWaysFromTheStart)
{
  for (const bool full : {false, true}) {
    TMeshSurface lower, upper;
    BuildZipStrip(lower, 0, -3);
    BuildZipStrip(upper, 0.1f, 3.1f);
    ASSERT_EQ(lower.vertices[0].x, 3.0f);
    if (full)
      lower.ZipMeshes(upper, 1.2f);
    else
      lower.ZipSimpleMeshes(upper, 1.2f);
    SCOPED_TRACE(full ? "full" : "simple");
    EXPECT_TRUE(TwinsAgree(lower));
    const int32_t added = lower.TriangleCount() - 24;
    EXPECT_EQ(added, full ? 12 : 7);
    EXPECT_EQ(OpenHalfEdges(lower), 28 - added + 2);
    if (full) continue;
    int32_t reachingRight = 0;
    for (int32_t t = 24; t < lower.TriangleCount(); ++t) {
      float xMax = 0;
      for (int32_t k = 0; k < 3; ++k)
        xMax = std::max(xMax, lower.vertices[size_t(lower.edges[size_t(3 * t + k)].v)].x);
      EXPECT_LE(xMax, 4.0f) << "the gap right of the first triangle stays open";
      reachingRight += xMax > 3;
    }
    EXPECT_EQ(reachingRight, 1) << "only the first triangle lies right of the start";
  }
}

// The strips 0.5 apart, and a tiny loose triangle of the copy in the gap at x = 1.5, just
// above the plane: all its corners are border vertices. The full zip makes no triangle that
// covers one of them (closest point inside, within the threshold); the simple zip, which
// only asks for shape, sews straight over them.
TEST(HoleZipMeshes, OnlyTheFullZipRefusesTrianglesOverAnotherBorderVertex)
{
  for (const bool full : {false, true}) {
    TMeshSurface lower, upper, speck;
    BuildZipStrip(lower, 0, -3);
    BuildZipStrip(upper, 0.5f, 3.5f);
    BuildMesh(speck, {{1.45f, 0.2f, 0.01f}, {1.5f, 0.2f, 0.01f}, {1.45f, 0.25f, 0.01f}},
              {{0, 1, 2}});
    upper.UnionMesh(speck);
    if (full)
      lower.ZipMeshes(upper, 1.2f);
    else
      lower.ZipSimpleMeshes(upper, 1.2f);
    int32_t covering = 0, made = 0;
    for (int32_t t = 25; t < lower.TriangleCount(); ++t) {
      std::array<vectord3, 3> c;
      std::array<int32_t, 3> corner;
      for (int32_t k = 0; k < 3; ++k) {
        corner[size_t(k)] = lower.edges[size_t(3 * t + k)].v;
        const TMeshVertex& p = lower.vertices[size_t(corner[size_t(k)])];
        c[size_t(k)] = {p.x, p.y, p.z};
      }
      ++made;
      for (int32_t v = 28; v < 31; ++v) {
        if (std::find(corner.begin(), corner.end(), v) != corner.end()) continue;
        const TMeshVertex& p = lower.vertices[size_t(v)];
        double d2;
        int32_t region;
        vectord3 closest, bary;
        ClosestPointOnTriangle3D(p.x, p.y, p.z, c[0], c[1], c[2], d2, region, closest, bary);
        covering += region == 0 && d2 <= 1.2 * 1.2;
      }
    }
    SCOPED_TRACE(full ? "full" : "simple");
    EXPECT_GT(made, 0);
    if (full)
      EXPECT_EQ(covering, 0);
    else
      EXPECT_GT(covering, 0);
  }
}

TEST(HoleZipMeshes, AMeshWithoutHolesIsNotJoined)
{
  TMeshSurface cube, tube;
  BuildCube(cube);
  BuildTube(tube, 8, 2, 3);
  TMeshSurface copy;
  copy.CopyDataFrom(cube);
  EXPECT_FALSE(cube.ZipMeshRefine(tube));
  EXPECT_TRUE(SameGeometry(cube, copy));
  copy.CopyDataFrom(tube);
  EXPECT_FALSE(tube.ZipMeshRefine(tube)) << "a mesh with itself";
  EXPECT_TRUE(SameGeometry(tube, copy));
}

}  // namespace

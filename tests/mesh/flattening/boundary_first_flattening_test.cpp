// Boundary first flattening and its system: the cotangent Laplacian and the flattened
// coordinates against scipy (tests/tools/mesh_flattening_reference.py), conformality on a
// hemisphere, a planar disk kept congruent, and the inputs it refuses, leaving the mesh
// as it was.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <utility>

#include <gtest/gtest.h>

#include "flattening_fixtures.h"
#include "math/geometry/matrix_ops.h"
#include "mesh/flattening/flattening_system.h"

namespace {

// Checks boundary first flattening at two levels. The system tests build a mesh, hand the
// half-edges of its largest boundary to BuildFlatteningSystem and inspect the matrix, angles and
// lengths it fills in. The flattening tests run BFF_1_Flatten through one helper and compare
// coordinates, angles, areas or edge lengths with a reference or with the state before. A
// successful run overwrites the vertices in place, so anything to be compared has to be copied
// first. The last test covers the boundary queries that supply the loop of half-edges.
TVd3Array Positions(const TMeshSurface& m)
{
  TVd3Array p;
  for (const TMeshVertex& v : m.vertices) p.push_back({v.x, v.y, v.z});
  return p;
}

// The angle at o between the directions to a and b, in radians. Both sides need a length, since d
// divides; the clamp keeps a cosine that rounding pushed just past 1 inside the domain of acos.
double Angle(const vectord3& a, const vectord3& o, const vectord3& b)
{
  const vectord3 u{a[0] - o[0], a[1] - o[1], a[2] - o[2]}, w{b[0] - o[0], b[1] - o[1], b[2] - o[2]};
  const double d = std::sqrt((u[0] * u[0] + u[1] * u[1] + u[2] * u[2]) *
                             (w[0] * w[0] + w[1] * w[1] + w[2] * w[2]));
  return std::acos(std::clamp((u[0] * w[0] + u[1] * w[1] + u[2] * w[2]) / d, -1.0, 1.0));
}

// Mean absolute change of the corner angles, in degrees.
double MeanAngleChange(const TMeshSurface& m, const TVd3Array& before)
{
  const TVd3Array after = Positions(m);
  double sum = 0;
  for (size_t t = 0; t < m.edges.size(); t += 3)
    for (size_t k = 0; k < 3; ++k) {
      // Half-edges lie three to a triangle, so the modulo stays within the triangle and k = 0, 1,
      // 2 puts each of its corners at o once. Both position arrays are indexed by the same vertex
      // numbers, which holds because flattening moves vertices without renumbering them.
      const auto a = size_t(m.edges[t + k].v), o = size_t(m.edges[t + (k + 1) % 3].v),
                 b = size_t(m.edges[t + (k + 2) % 3].v);
      sum += std::abs(Angle(after[a], after[o], after[b]) - Angle(before[a], before[o], before[b]));
    }
  // One half-edge per corner, so the number of half-edges is also the number of angles summed.
  return sum / double(m.edges.size()) * 180 / M_PI;
}

double Area(const TMeshSurface& m)
{
  double area = 0;
  for (size_t t = 0; t < m.edges.size(); t += 3)
    area += m.TriangleArea(m.edges[t].v, m.edges[t + 1].v, m.edges[t + 2].v);
  return area;
}

// Each call starts from a fresh struct and returns it, because the run reports through its
// returnType and errorCode. int1 selects the preconditioner, 0 or 1 in these tests.
TLongProcessStruct Flatten(TMeshSurface& m, int32_t preconditioner = 1)
{
  TLongProcessStruct s;
  s.int1 = preconditioner;
  m.BFF_1_Flatten(s);
  return s;
}

TEST(FlatteningSystem, LaplacianEqualsScipyEntryByEntry)
{
  TMeshSurface m;
  ReadObjPatch(m);
  T1DIntegerArray boundary;
  ASSERT_EQ(m.NumberOfHoles(), 1);
  m.GetEdgesOfLargestBoundary(boundary);
  TFlatteningSystem sys;
  ASSERT_TRUE(BuildFlatteningSystem(m, Positions(m), boundary, sys));
  std::map<std::pair<int, int>, double> ours;
  const TSparseMatrixSPD& A = *sys.A;
  // Compressed columns: the entries of column c lie at p_col[c] up to, not including, p_col[c +
  // 1], with their rows in i_row. The map is keyed (row, column), the order in which the fixture
  // lists its pairs.
  for (int32_t c = 0; c < A.ncol; ++c)
    for (int32_t p = A.p_col[size_t(c)]; p < A.p_col[size_t(c) + 1]; ++p)
      ours[{A.i_row[size_t(p)], c}] = A.x_val[size_t(p)];
  std::ifstream in(FlatteningData("hemisphere_laplacian.txt"));
  int i = 0, j = 0;
  double value = 0;
  size_t entries = 0;
  std::set<std::pair<int, int>> fixture;
  while (in >> i >> j >> value) {
    ++entries;
    fixture.insert({i, j});
    const auto entry = ours.find({i, j});
    ASSERT_NE(entry, ours.end()) << i << " " << j;
    // Relative for values above 1, absolute below. The 1e-8 added to our diagonal stays well
    // inside this tolerance.
    EXPECT_NEAR(entry->second, value, 1e-6 * std::max(1.0, std::abs(value))) << i << " " << j;
  }
  // Entries whose two cotangents cancel (a cocircular pair of triangles) are dropped by
  // scipy; ours keeps them at zero.
  for (const auto& [at, v] : ours)
    if (std::abs(v) > 1e-12) {
      // The reverse direction: a nonzero entry of ours that the fixture lacks is an error too. It
      // also catches a fixture that could not be read, for which the loop above checks nothing.
      EXPECT_TRUE(fixture.count(at)) << at.first << " " << at.second;
    }
  EXPECT_LE(entries, ours.size());
  // A disk: the angle defects and the exterior angles add up to 2 pi.
  double total = 0;
  for (double K : sys.K) total += K;
  for (double k : sys.k) total += k;
  EXPECT_NEAR(total, 2 * M_PI, 1e-9);
}

bool BuildSystemOfLargestBoundary(const TMeshSurface& m, TFlatteningSystem& sys)
{
  T1DIntegerArray boundary;
  m.GetEdgesOfLargestBoundary(boundary);
  return BuildFlatteningSystem(m, Positions(m), boundary, sys);
}

// Looks an entry up by either order of its indices: they are swapped so that row <= column, the
// triangle in which the symmetric matrix is searched. A missing entry fails the test but returns
// 0, so the remaining checks still run.
double Entry(const TSparseMatrixSPD& A, int32_t row, int32_t column)
{
  if (row > column) std::swap(row, column);
  for (int32_t p = A.p_col[size_t(column)]; p < A.p_col[size_t(column) + 1]; ++p)
    if (A.i_row[size_t(p)] == row) return A.x_val[size_t(p)];
  ADD_FAILURE() << "no entry " << row << " " << column;
  return 0;
}

// One obtuse triangle worked by hand: no interior vertex, the boundary numbered against
// the direction of its open half-edges, k = pi - the corner angle, and the negative weight
// of the obtuse corner kept as it is.
TEST(FlatteningSystem, HandWorkedObtuseTriangle)
{
  TMeshSurface m;
  BuildMesh(m, {{0, 0, 0}, {4, 0, 0}, {1, 1, 0}}, {{0, 1, 2}});
  TFlatteningSystem sys;
  ASSERT_TRUE(BuildSystemOfLargestBoundary(m, sys));
  EXPECT_EQ(sys.nI, 0);
  EXPECT_EQ(sys.nB, 3);
  // index maps a vertex to its row and boundaryVertex maps a boundary position back to its vertex.
  // Swapping 0 and 2 is its own inverse, so the two lists coincide here.
  EXPECT_EQ(sys.index, (T1DIntegerArray{2, 1, 0}));
  EXPECT_EQ(sys.boundaryVertex, (T1DIntegerArray{2, 1, 0}));
  const double at0 = M_PI / 4, at1 = std::atan(1.0 / 3), at2 = M_PI - at0 - at1;
  // Position 0 is vertex 2, the obtuse corner of about 116.6 degrees, so its exterior angle is
  // about 63.4 degrees.
  EXPECT_NEAR(sys.k[0], M_PI - at2, 1e-12);
  EXPECT_NEAR(sys.k[1], M_PI - at1, 1e-12);
  EXPECT_NEAR(sys.k[2], M_PI - at0, 1e-12);
  // l[i] is the side from boundary position i to the next, wrapping round: vertex 2 to 1 is sqrt(9
  // + 1), 1 to 0 is 4, 0 to 2 is sqrt(1 + 1).
  EXPECT_NEAR(sys.l[0], std::sqrt(10.0), 1e-12);
  EXPECT_NEAR(sys.l[1], 4, 1e-12);
  EXPECT_NEAR(sys.l[2], std::sqrt(2.0), 1e-12);
  // Half the cotangents: -0.25 opposite the obtuse corner, 0.5 and 1.5 opposite the others.
  const TSparseMatrixSPD& A = *sys.A;
  // Rows 2 and 1 are vertices 0 and 1, whose side faces the obtuse corner. An off-diagonal entry
  // is minus the weight, so the weight -0.25 shows up as +0.25.
  EXPECT_NEAR(Entry(A, 2, 1), 0.25, 1e-12);
  EXPECT_NEAR(Entry(A, 1, 0), -0.5, 1e-12);
  EXPECT_NEAR(Entry(A, 0, 2), -1.5, 1e-12);
  // A diagonal entry is the sum of the weights at its vertex, here -0.25 + 1.5, plus a shift of
  // 1e-8. Without the shift every row would sum to zero and the matrix would be singular.
  EXPECT_NEAR(Entry(A, 2, 2), 1.25 + 1e-8, 1e-12);
  EXPECT_NEAR(Entry(A, 1, 1), 0.25 + 1e-8, 1e-12);
  EXPECT_NEAR(Entry(A, 0, 0), 2.0 + 1e-8, 1e-12);
}

// A planar grid: no angle defect inside, no exterior angle on the straight sides, pi/2 at
// the four corners.
TEST(FlatteningSystem, PlanarGridHasFlatInteriorAndStraightSides)
{
  TMeshSurface m;
  BuildGrid(m, 4, 3);
  TFlatteningSystem sys;
  ASSERT_TRUE(BuildSystemOfLargestBoundary(m, sys));
  // 5 x 4 = 20 vertices, of which 3 x 2 lie strictly inside and 14 on the border.
  EXPECT_EQ(sys.nI, 6);
  EXPECT_EQ(sys.nB, 14);
  for (double K : sys.K) EXPECT_NEAR(K, 0, 1e-12);
  int corners = 0;
  for (double k : sys.k) {
    if (std::abs(k - M_PI / 2) < 1e-12) ++corners;
    else EXPECT_NEAR(k, 0, 1e-12);
  }
  // Four turns of pi/2 make up the full 2 pi, as the flat interior contributes nothing.
  EXPECT_EQ(corners, 4);
  for (size_t v = 0; v < m.vertices.size(); ++v) {
    const bool inside = m.vertices[v].x > 0 && m.vertices[v].x < 4 && m.vertices[v].y > 0 &&
                        m.vertices[v].y < 3;
    // Interior vertices take the rows below nI and boundary vertices the rows from nI on.
    EXPECT_EQ(sys.index[v] < sys.nI, inside) << v;
  }
}

TEST(BoundaryFirstFlattening, GivesScipysCoordinatesWithEitherPreconditioner)
{
  std::vector<std::pair<double, double>> expected;
  std::ifstream in(FlatteningData("hemisphere_flat.txt"));
  for (double x = 0, y = 0; in >> x >> y;) expected.push_back({x, y});
  for (int32_t preconditioner : {0, 1}) {
    // Console and mesh are made anew for each preconditioner: the first run has already flattened
    // its mesh, and the line count below must cover one run only.
    RecordingServices console;
    TMeshSurface m;
    ReadObjPatch(m);
    ASSERT_EQ(m.vertices.size(), expected.size());
    const double area = Area(m);
    const TLongProcessStruct s = Flatten(m, preconditioner);
    ASSERT_EQ(s.returnType, rtOK) << preconditioner;
    for (size_t v = 0; v < expected.size(); ++v) {
      // The coordinates are compared without aligning them first, so the rotation and position of
      // the result are held to the reference as well as its shape.
      EXPECT_NEAR(m.vertices[v].x, expected[v].first, 2e-3) << v;
      EXPECT_NEAR(m.vertices[v].y, expected[v].second, 2e-3) << v;
      EXPECT_EQ(m.vertices[v].z, 0);
      EXPECT_EQ(m.vertices[v].nz, 1);
    }
    EXPECT_NEAR(Area(m), area, 1e-4 * area);
    ASSERT_EQ(console.lines.size(), 3u);
    // rfind with position 0 tests for a prefix, as the measured time after it varies. The order is
    // two solves with the interior block, then one with the whole matrix.
    EXPECT_EQ(console.lines[0].rfind("Time for solving Aii: ", 0), 0u) << console.lines[0];
    EXPECT_EQ(console.lines[1].rfind("Time for solving Aii: ", 0), 0u) << console.lines[1];
    EXPECT_EQ(console.lines[2].rfind("Time for solving A: ", 0), 0u) << console.lines[2];
  }
}

TEST(BoundaryFirstFlattening, IsConformalOnAHemisphere)
{
  RecordingServices console;
  TMeshSurface m;
  BuildHemisphere(m, 24, 96, 50);
  const TVd3Array before = Positions(m);
  const double area = Area(m);
  ASSERT_EQ(Flatten(m).returnType, rtOK);
  const double angleChange = MeanAngleChange(m, before);
  std::printf("hemisphere of %zu triangles: mean angle change %.3f degrees, area change %.2e\n",
              m.edges.size() / 3, angleChange, Area(m) / area - 1);
  // The triangles can't keep their angles exactly: those round the pole add up to less than 360
  // degrees on the hemisphere but to 360 in the plane. Hence a bound on the mean instead of
  // equality.
  EXPECT_LT(angleChange, 0.5);
  // Angles leave the overall scale open; the result is scaled to the area of the input.
  EXPECT_NEAR(Area(m), area, 1e-4 * area);
  double mx = 0, my = 0;
  for (const TMeshVertex& v : m.vertices) {
    mx += v.x;
    my += v.y;
  }
  EXPECT_NEAR(mx / double(m.vertices.size()), 0, 1e-3);
  EXPECT_NEAR(my / double(m.vertices.size()), 0, 1e-3);
}

TEST(BoundaryFirstFlattening, KeepsAPlacedPlanarDiskCongruentInTheWorldPlane)
{
  TMeshSurface m;
  BuildGrid(m, 6, 4, 3);
  const TMatrix4d placement =
      MatrixTranslate4x4D(MatrixRotationAxis4x4D(0.7, 1, 0.5, 0), 5, -2, 9, true);
  m.theMatrix = placement;
  const auto world = [&placement](const TMeshSurface& mesh) {
    TVd3Array p;
    for (const TMeshVertex& v : mesh.vertices) {
      // w = 1 lets the translation act on a point; the normal further down is passed with w = 0,
      // so that it is only rotated.
      const TVector4f q = MatrixProjectVector4S({v.x, v.y, v.z, 1.0f}, placement);
      p.push_back({q[0], q[1], q[2]});
    }
    return p;
  };
  const TVd3Array before = world(m);
  ASSERT_EQ(Flatten(m).returnType, rtOK);
  // world() applies the captured placement, so the comparison of lengths speaks for the mesh as
  // placed only if its own matrix is unchanged.
  EXPECT_EQ(m.theMatrix, placement);
  const TVd3Array after = world(m);
  for (size_t h = 0; h < m.edges.size(); ++h) {
    // The half-edge's own vertex is its head and the previous half-edge's vertex its tail. Keeping
    // the three side lengths keeps each triangle congruent.
    const auto a = size_t(m.edges[h].v), b = size_t(m.edges[size_t(MeshPrev(int32_t(h)))].v);
    const auto length = [a, b](const TVd3Array& p) {
      return std::hypot(p[a][0] - p[b][0], p[a][1] - p[b][1], p[a][2] - p[b][2]);
    };
    EXPECT_NEAR(length(after), length(before), 1e-3) << h;
  }
  for (const vectord3& p : after) EXPECT_NEAR(p[2], 0, 1e-4);
  const TVector4f n =
      MatrixTransformVector4S({m.vertices[0].nx, m.vertices[0].ny, m.vertices[0].nz, 0}, placement);
  EXPECT_NEAR(n[2], 1, 1e-5);
}

// A bent strip has no interior vertex: the interior solves have no unknowns, so the
// boundary keeps its own turning and the strip unfolds congruent into the plane. Its
// triangles fit in the unit ball, so the flattening does not scale them to get there.
TEST(BoundaryFirstFlattening, AStripWithoutInteriorVerticesUnfoldsCongruent)
{
  RecordingServices console;
  TMeshSurface m;
  // Two squares of side 0.5 folded by 90 degrees along their common edge x = 0.
  BuildMesh(
      m,
      {{-0.5f, 0, 0}, {0, 0, 0}, {0, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -0.5f}, {0, 0.5f, -0.5f}},
      {{0, 1, 2}, {0, 2, 3}, {1, 4, 5}, {1, 5, 2}});
  const TVd3Array before = Positions(m);
  ASSERT_EQ(Flatten(m).returnType, rtOK);
  const TVd3Array after = Positions(m);
  for (size_t h = 0; h < m.edges.size(); ++h) {
    const auto a = size_t(m.edges[h].v), b = size_t(m.edges[size_t(MeshPrev(int32_t(h)))].v);
    const auto length = [a, b](const TVd3Array& p) {
      return std::hypot(p[a][0] - p[b][0], p[a][1] - p[b][1], p[a][2] - p[b][2]);
    };
    EXPECT_NEAR(length(after), length(before), 1e-5) << h;
  }
  EXPECT_LT(MeanAngleChange(m, before), 1e-3);
  for (const vectord3& p : after) EXPECT_EQ(p[2], 0);
  // Unfolded, the strip is a 1 x 0.5 rectangle: its far corners 1 apart along the fold's
  // normal.
  EXPECT_NEAR(std::hypot(after[0][0] - after[4][0], after[0][1] - after[4][1]), 1, 1e-5);
}

TEST(BoundaryFirstFlattening, RefusedInputLeavesTheMeshAsItWas)
{
  struct Case {
    const char* name;
    std::vector<vector3> pts;
    std::vector<Tri> tris;
    TErrorCode code;
  };
  // The first three break the topology: no boundary, a square ring with two, and the edge 0-1 used
  // three times. The last two are proper disks in their connectivity, so only the area of triangle
  // 1 0 3 can refuse them: vertex 3 repeats vertex 0, or lies on the line through 0 and 1.
  const std::vector<Case> cases{
      {"closed",
       {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
       {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}},
       EC_InvalidBoundary},
      {"two loops",
       {{0, 0, 0}, {3, 0, 0}, {3, 3, 0}, {0, 3, 0}, {1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}},
       {{0, 1, 5}, {0, 5, 4}, {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}},
       EC_InvalidBoundary},
      {"edge of three triangles",
       {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}},
       {{0, 1, 2}, {1, 0, 3}, {0, 1, 4}},
       EC_InvalidBoundary},
      {"coincident corners",
       {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}},
       {{0, 1, 2}, {1, 0, 3}},
       EC_ZeroAreaTri},
      {"collinear corners",
       {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0, 0}},
       {{0, 1, 2}, {1, 0, 3}},
       EC_ZeroAreaTri},
  };
  for (const Case& c : cases) {
    TMeshSurface m, copy;
    BuildMesh(m, c.pts, c.tris);
    // A matrix other than the identity makes a reset visible. The copy doesn't get it, so the
    // matrix is checked on its own below.
    m.theMatrix = MatrixTranslate4x4D(MatrixIdentity4x4D(), 1, 2, 3, true);
    BuildMesh(copy, c.pts, c.tris);
    const TLongProcessStruct s = Flatten(m);
    EXPECT_EQ(s.returnType, rtFatal) << c.name;
    EXPECT_EQ(s.errorCode, c.code) << c.name;
    EXPECT_TRUE(SameGeometry(m, copy)) << c.name;
    EXPECT_EQ(m.theMatrix, MatrixTranslate4x4D(MatrixIdentity4x4D(), 1, 2, 3, true)) << c.name;
  }
}

TEST(BoundaryFirstFlattening, StoppedLeavesTheMeshAsItWas)
{
  RecordingServices console;
  TMeshSurface m, copy;
  BuildHemisphere(m, 8, 16, 20);
  BuildHemisphere(copy, 8, 16, 20);
  // Set before the run, so that a mesh that could be flattened is refused for the stop alone. The
  // flag is program-wide and has to be cleared again, or it would reach later runs in the same
  // process.
  LongProcessStop = true;
  const TLongProcessStruct s = Flatten(m);
  LongProcessStop = false;
  EXPECT_EQ(s.returnType, rtFatal);
  EXPECT_EQ(s.errorCode, ECW_UserCancelled);
  EXPECT_TRUE(SameGeometry(m, copy));
}

TEST(BoundaryLoops, CountAndLargestLoop)
{
  TMeshSurface grid;
  BuildGrid(grid, 2, 1);
  EXPECT_EQ(grid.NumberOfHoles(), 1);
  T1DIntegerArray edges;
  grid.GetEdgesOfLargestBoundary(edges);
  ASSERT_EQ(edges.size(), 6u);
  // Vertices 0 1 2 / 3 4 5; the triangles wind counter-clockwise, so their open edges
  // walk the border that way.
  T1DIntegerArray tails;
  for (size_t i = 0; i < edges.size(); ++i) {
    // The head of each edge is the tail of the next, the last one closing onto the first, so the
    // edges come in walking order.
    EXPECT_EQ(grid.edges[size_t(edges[i])].v,
              grid.edges[size_t(MeshPrev(edges[(i + 1) % edges.size()]))].v);
    tails.push_back(grid.edges[size_t(MeshPrev(edges[i]))].v);
  }
  // The loop may start at any edge; rotating the smallest vertex to the front fixes the start but
  // keeps the direction, which is still tested.
  std::rotate(tails.begin(), std::min_element(tails.begin(), tails.end()), tails.end());
  EXPECT_EQ(tails, (T1DIntegerArray{0, 1, 2, 5, 4, 3}));
  T1DIntegerArray loop;
  grid.GetLargestHole(loop);
  EXPECT_EQ(loop, tails);
  TMeshSurface closed;
  BuildTetrahedron(closed);
  EXPECT_EQ(closed.NumberOfHoles(), 0);
  // edges and loop still hold the grid's results, so finding them empty shows that the queries
  // clear their output when there is no boundary.
  closed.GetEdgesOfLargestBoundary(edges);
  EXPECT_TRUE(edges.empty());
  closed.GetLargestHole(loop);
  EXPECT_TRUE(loop.empty());
}

}  // namespace

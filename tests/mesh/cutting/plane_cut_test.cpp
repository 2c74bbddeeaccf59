// Splitting by a plane, cropping to the clip box (straight, capped, jagged) and slicing:
// hand-worked counts and volumes on a cube, an octahedron and a ring.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "math/geometry/matrix_ops.h"
#include "mesh/cutting/plane_caps.h"
#include "mesh/cutting/plane_split.h"
#include "mesh/io/mesh_file_common.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/support/mesh_fixtures.h"

namespace {

int32_t Tail(const TMeshSurface& m, size_t h)
{
  return m.edges[size_t(MeshPrev(int32_t(h)))].v;
}

// Every twin points back and runs the other way; every vertex leaves by a half-edge of its own.
void ExpectConsistent(const TMeshSurface& m)
{
  for (size_t h = 0; h < m.edges.size(); ++h) {
    const int32_t g = m.edges[h].e;
    if (g < 0) continue;
    ASSERT_EQ(m.edges[size_t(g)].e, int32_t(h));
    EXPECT_EQ(m.edges[size_t(g)].v, Tail(m, h));
    EXPECT_EQ(Tail(m, size_t(g)), m.edges[h].v);
  }
  for (size_t v = 0; v < m.vertices.size(); ++v) {
    const int32_t e = m.vertices[v].e;
    ASSERT_GE(e, 0);
    EXPECT_EQ(Tail(m, size_t(e)), int32_t(v));
  }
}

int32_t Marked(const TMeshSurface& m)
{
  int32_t n = 0;
  for (uint8_t g : m.groupingTris) n += (g & 32) != 0;
  return n;
}

std::vector<bool> MarkedTriangles(const TMeshSurface& m)
{
  std::vector<bool> marked(m.groupingTris.size());
  for (size_t t = 0; t < marked.size(); ++t) marked[t] = (m.groupingTris[t] & 32) != 0;
  return marked;
}

void SetClip(TMeshSurface& m, const vectord3& lo, const vectord3& hi)
{
  m.CalculateBoundingCoords();
  m.clip = {lo, hi};
}

// |x| + |y| + |z| <= 1, volume 4/3, wound outwards.
void BuildUnitOctahedron(TMeshSurface& m)
{
  BuildMesh(m, {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}},
            {{0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {3, 0, 4}, {1, 0, 5}, {2, 1, 5}, {3, 2, 5}, {0, 3, 5}});
}

// A closed ring of n sides about the z axis, radii outer and inner, z from 0 to 1, wound
// outwards, appended to pts and tris.
void AddRing(std::vector<vector3>& pts, std::vector<Tri>& tris, int32_t n, float outer,
             float inner)
{
  const auto base = int32_t(pts.size());
  for (int32_t i = 0; i < n; ++i) {
    const double a = 2 * M_PI * i / n;
    for (float r : {outer, inner})
      for (float z : {0.0f, 1.0f})
        pts.push_back({float(r * std::cos(a)), float(r * std::sin(a)), z});
  }
  // Corner k of segment i: outer bottom 0, outer top 1, inner bottom 2, inner top 3.
  const auto at = [n, base](int32_t i, int32_t k) { return base + 4 * (i % n) + k; };
  const auto quad = [&tris](int32_t a, int32_t b, int32_t c, int32_t d) {
    tris.push_back({a, b, c});
    tris.push_back({a, c, d});
  };
  for (int32_t i = 0; i < n; ++i) {
    quad(at(i, 0), at(i + 1, 0), at(i + 1, 1), at(i, 1));  // outer wall
    quad(at(i, 2), at(i, 3), at(i + 1, 3), at(i + 1, 2));  // inner wall
    quad(at(i, 1), at(i + 1, 1), at(i + 1, 3), at(i, 3));  // top
    quad(at(i, 0), at(i, 2), at(i + 1, 2), at(i + 1, 0));  // bottom
  }
}

// A closed ring of n sides: radii 1 and 2, z from 0 to 1, wound outwards.
void BuildRing(TMeshSurface& m, int32_t n)
{
  std::vector<vector3> pts;
  std::vector<Tri> tris;
  AddRing(pts, tris, n, 2, 1);
  BuildMesh(m, pts, tris);
}

// A closed rod of n sides about the z axis, radius r, z from 0 to 1, its ends fans about
// their centres, wound outwards, appended to pts and tris.
void AddRod(std::vector<vector3>& pts, std::vector<Tri>& tris, int32_t n, float r)
{
  const auto base = int32_t(pts.size());
  for (int32_t i = 0; i < n; ++i) {
    const double a = 2 * M_PI * i / n;
    for (float z : {0.0f, 1.0f}) pts.push_back({float(r * std::cos(a)), float(r * std::sin(a)), z});
  }
  const int32_t bottom = int32_t(pts.size()), top = bottom + 1;
  pts.push_back({0, 0, 0});
  pts.push_back({0, 0, 1});
  const auto at = [n, base](int32_t i, int32_t k) { return base + 2 * (i % n) + k; };
  for (int32_t i = 0; i < n; ++i) {
    tris.push_back({at(i, 0), at(i + 1, 0), at(i + 1, 1)});
    tris.push_back({at(i, 0), at(i + 1, 1), at(i, 1)});
    tris.push_back({at(i, 1), at(i + 1, 1), top});
    tris.push_back({at(i + 1, 0), at(i, 0), bottom});
  }
}

}  // namespace

TEST(PlaneSplit, CubeAcrossItsMiddle)
{
  TMeshSurface m;
  BuildCube(m);
  SplitByPlaneDroppingFront(m, 0, 0, 2, 0.3, -7, 0.5);
  // The top face, wholly in front, goes first. Four vertical edges and four side diagonals
  // cross: 8 new vertices, and each of the 8 side triangles becomes three.
  EXPECT_EQ(m.vertices.size(), 16u);
  EXPECT_EQ(m.TriangleCount(), 26);
  ExpectConsistent(m);
  EXPECT_EQ(OpenHalfEdges(m), 4);  // the sides' top edges
  for (size_t v = 8; v < 16; ++v) EXPECT_EQ(m.vertices[v].z, 0.5f);
  for (size_t t = 0; t < m.groupingTris.size(); ++t) {
    bool above = false, below = false;
    for (size_t k = 0; k < 3; ++k) {
      const float z = m.vertices[size_t(m.edges[3 * t + k].v)].z;
      above = above || z > 0.5f;
      below = below || z < 0.5f;
    }
    EXPECT_FALSE(above && below);
    EXPECT_EQ((m.groupingTris[t] & 32) != 0, above);
  }
  EXPECT_EQ(Marked(m), 12);
  // Left: the bottom and the lower halves of the sides, open along z = 0.5.
  ASSERT_TRUE(m.DeleteTriangles(MarkedTriangles(m)));
  EXPECT_EQ(m.vertices.size(), 12u);
  EXPECT_EQ(m.TriangleCount(), 14);
  ExpectConsistent(m);
  EXPECT_EQ(OpenHalfEdges(m), 8);
  EXPECT_NEAR(SummedTriangleArea(m), 3, 1e-6);
}

// Planes that cut no edge add nothing: the triangles wholly in front go, those with a
// corner in front are marked.
TEST(PlaneSplit, PlanesThatCutNoEdge)
{
  struct Case {
    vectord3 n, p;
    int32_t triangles, marked;
  };
  const Case cases[] = {
      {{0, 0, 1}, {0, 0, 0}, 10, 8},  // through the bottom face: the top goes, the sides are marked
      {{0, 0, -1}, {0, 0, 0}, 12, 0},  // the same plane seen from below: nothing in front
      {{0, 0, 1}, {0, 0, 2}, 12, 0},   // beyond the cube
      {{0, 0, 1}, {0, 0, -1}, 0, 0},   // the whole cube in front
      {{1e-7, 0, 0}, {0.5, 0, 0}, 12, 0},  // squared normal below 1e-12: nothing at all
  };
  for (const Case& c : cases) {
    TMeshSurface m;
    BuildCube(m);
    SplitByPlaneDroppingFront(m, c.n[0], c.n[1], c.n[2], c.p[0], c.p[1], c.p[2]);
    EXPECT_EQ(m.TriangleCount(), c.triangles) << c.n[2] << " " << c.p[2];
    EXPECT_EQ(Marked(m), c.marked) << c.n[2] << " " << c.p[2];
  }
}

// The plain split deletes nothing: the cube stays closed, with the same volume, and the
// marks follow the sides exactly, also for planes that cut no edge.
TEST(PlaneSplit, PlainSplitOnlyCutsAndMarks)
{
  TMeshSurface m;
  BuildCube(m);
  m.SplitByPlane(0, 0, 2, 0.3, -7, 0.5);
  // Four vertical edges and four side diagonals cross: 8 new vertices, two triangles each.
  EXPECT_EQ(m.vertices.size(), 16u);
  EXPECT_EQ(m.TriangleCount(), 28);
  ExpectConsistent(m);
  EXPECT_EQ(OpenHalfEdges(m), 0);
  EXPECT_NEAR(SignedVolume(m), 1, 1e-12);
  for (size_t t = 0; t < m.groupingTris.size(); ++t) {
    bool above = false;
    for (int k = 0; k < 3; ++k) above |= m.vertices[size_t(m.edges[3 * t + k].v)].z > 0.5f;
    EXPECT_EQ((m.groupingTris[t] & 32) != 0, above) << t;
  }
  struct Case {
    vectord3 n, p;
    int32_t marked;
  };
  const Case cases[] = {
      {{0, 0, 1}, {0, 0, 0}, 10},  // through the bottom face: all but its two triangles
      {{0, 0, -1}, {0, 0, 0}, 0},  // the same plane seen from below: nothing in front
      {{0, 0, 1}, {0, 0, -1}, 12},  // the whole cube in front
      {{1e-7, 0, 0}, {0.5, 0, 0}, 0},  // squared normal below 1e-12: nothing at all
  };
  for (const Case& c : cases) {
    TMeshSurface cube;
    BuildCube(cube);
    cube.SplitByPlane(c.n[0], c.n[1], c.n[2], c.p[0], c.p[1], c.p[2]);
    EXPECT_EQ(cube.TriangleCount(), 12);
    EXPECT_EQ(Marked(cube), c.marked) << c.n[2] << " " << c.p[2];
  }
}

// Open edges are cut on their own: one new triangle each; a corner on the plane and the
// opposite edge crossing makes two triangles of one.
TEST(PlaneSplit, OpenEdgesAndCornersOnThePlane)
{
  TMeshSurface m;
  BuildMesh(m, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
  m.groupingTris[0] = 3;
  SplitByPlaneDroppingFront(m, 1, 0, 0, 0.25, 0, 0);
  EXPECT_EQ(m.TriangleCount(), 3);
  EXPECT_EQ(m.vertices.size(), 5u);
  ExpectConsistent(m);
  EXPECT_EQ(OpenHalfEdges(m), 5);
  for (uint8_t g : m.groupingTris) EXPECT_EQ(g & 31, 3);
  EXPECT_EQ(Marked(m), 1);  // only the corner piece at (1, 0, 0) lies in front
  for (const TMeshEdge& e : m.edges) EXPECT_EQ(e.t, 0);

  TMeshSurface corner;
  BuildMesh(corner, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
  SplitByPlaneDroppingFront(corner, 1, -1, 0, 0, 0, 0);
  EXPECT_EQ(corner.TriangleCount(), 2);
  EXPECT_EQ(corner.vertices.size(), 4u);
  EXPECT_EQ(corner.vertices[3].x, 0.5f);
  EXPECT_EQ(corner.vertices[3].y, 0.5f);
}

// Three triangles on the edge from 0 to 1, the third holding it as a non-manifold extra
// half-edge (twin -2); every other edge is open. The plane x = 0.5 crosses that edge and
// the three edges from vertex 1.
TEST(PlaneSplit, ExtraHalfEdgeIsCutOnItsOwnAndNewVerticesBlendTheEnds)
{
  TMeshSurface m;
  BuildMesh(m, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}},
            {{0, 1, 2}, {1, 0, 3}, {1, 0, 4}}, false);
  // Half-edge 0 runs 2 -> 0 and 1 runs 0 -> 1 in the first triangle; 3 runs 3 -> 1 and 4
  // runs 1 -> 0 in the second; 7 runs 1 -> 0 in the third.
  m.edges[1].e = 4, m.edges[4].e = 1, m.edges[7].e = -2;
  for (int32_t v : {0, 1, 2, 3, 4}) m.vertices[size_t(v)].e = -1;
  for (int32_t h = 0; h < 9; ++h)
    if (m.vertices[size_t(Tail(m, size_t(h)))].e < 0) m.vertices[size_t(Tail(m, size_t(h)))].e = h;
  m.vertices[0].r = 0, m.vertices[1].r = 255;
  m.vertices[0].g = 0, m.vertices[1].g = 1;
  m.vertices[0].nx = 1, m.vertices[0].ny = 0, m.vertices[0].nz = 0;
  m.vertices[1].nx = 0, m.vertices[1].ny = 1, m.vertices[1].nz = 0;
  m.SplitByPlane(1, 0, 0, 0.5, 0, 0);
  // The shared pair one vertex and two triangles, the extra half-edge and the three open
  // edges one vertex and one triangle each.
  EXPECT_EQ(m.vertices.size(), 10u);
  EXPECT_EQ(m.TriangleCount(), 9);
  ExpectConsistent(m);
  EXPECT_EQ(OpenHalfEdges(m), 3 * 2 + 2 + 3);
  for (const TMeshEdge& e : m.edges)
    EXPECT_NE(e.e, -2) << "both pieces of the extra half-edge are open";
  int32_t onTheCutEdge = 0;
  for (size_t v = 5; v < 10; ++v) {
    const TMeshVertex& x = m.vertices[v];
    EXPECT_EQ(x.x, 0.5f);
    if (x.y != 0 || x.z != 0) continue;
    ++onTheCutEdge;
    EXPECT_EQ(x.r, 128) << "127.5 rounds to the even neighbour";
    EXPECT_EQ(x.g, 0) << "0.5 rounds to the even neighbour";
    EXPECT_NEAR(x.nx, std::sqrt(0.5), 1e-6);
    EXPECT_NEAR(x.ny, std::sqrt(0.5), 1e-6);
    EXPECT_EQ(x.nz, 0);
  }
  EXPECT_EQ(onTheCutEdge, 2)
      << "the twin pair shares one new vertex, the extra half-edge has its own";
  EXPECT_EQ(Marked(m), 3) << "the pieces at vertex 1";
}

TEST(CropToClip, StraightKeepsTheBoxAndOpensTheMesh)
{
  TMeshSurface m;
  BuildCube(m);
  SetClip(m, {0, 0, 0}, {1, 1, 0.5});
  EXPECT_TRUE(m.CropToClipped());
  for (const TMeshEdge& e : m.edges) EXPECT_LE(m.vertices[size_t(e.v)].z, 0.5f);
  EXPECT_EQ(OpenHalfEdges(m), 8);
  ExpectConsistent(m);
  EXPECT_EQ(m.boundingCoords[1][2], 0.5);
  EXPECT_EQ(m.clip, m.boundingCoords);
  for (uint8_t g : m.groupingTris) EXPECT_EQ(g & 32, 0);
}

// The unit cube cut at z = 0.5 with caps is the closed half cube of volume 0.5; two faces
// leave a quarter; the caps go to the active group.
TEST(CropToClip, CappedCubeIsClosed)
{
  struct Case {
    vectord3 hi;
    double volume;
  };
  for (const Case& c : {Case{{1, 1, 0.5}, 0.5}, Case{{0.5, 1, 0.5}, 0.25},
                        Case{{0.25, 0.75, 0.5}, 0.09375}}) {
    TMeshSurface m;
    BuildCube(m);
    SetClip(m, {0, 0, 0}, c.hi);
    EXPECT_TRUE(m.CropToClippedCapped());
    EXPECT_EQ(OpenHalfEdges(m), 0);
    ExpectConsistent(m);
    EXPECT_NEAR(SignedVolume(m), c.volume, 1e-7);
    EXPECT_NEAR(m.MeshVolume(), c.volume * 0.001, 1e-10);
    bool capped = false;
    for (uint8_t g : m.groupingTris) {
      EXPECT_TRUE(g == 0 || g == ActiveSelection);
      capped = capped || g == ActiveSelection;
    }
    EXPECT_TRUE(capped);
  }
}

// The caps of one face join the active group when asked, else group 0, and none keeps the
// cap mark: the cube cut at z = 0.5 has an opening of eight points (four cut sides, four
// cut diagonals), closed by six caps; the rest is the closed half cube.
TEST(CropToClip, CapsJoinTheActiveGroupOnlyWhenAsked)
{
  const int32_t savedGroup = ActiveSelection;
  ActiveSelection = 3;
  for (const bool toActive : {true, false}) {
    TMeshSurface m;
    BuildCube(m);
    m.SplitByPlane(0, 0, 1, 0, 0, 0.5);
    const size_t before = m.groupingTris.size();
    m.CapPlaneCut(0, toActive);
    ASSERT_EQ(m.groupingTris.size(), before + 6) << toActive;
    for (size_t t = before; t < m.groupingTris.size(); ++t)
      EXPECT_EQ(m.groupingTris[t], toActive ? 3 : 0) << t;
    ASSERT_TRUE(m.DeleteTriangles(MarkedTriangles(m)));
    EXPECT_EQ(OpenHalfEdges(m), 0);
    ExpectConsistent(m);
    EXPECT_NEAR(SignedVolume(m), 0.5, 1e-7);
  }
  ActiveSelection = savedGroup;
}

// A face through vertices adds none: the octahedron's equator becomes the cap.
TEST(CropToClip, CappedThroughVertices)
{
  TMeshSurface m;
  BuildUnitOctahedron(m);
  SetClip(m, {-1, -1, -1}, {1, 1, 0});
  m.CropToClippedCapped();
  EXPECT_EQ(m.vertices.size(), 5u);
  EXPECT_EQ(m.TriangleCount(), 6);
  EXPECT_EQ(OpenHalfEdges(m), 0);
  EXPECT_NEAR(SignedVolume(m), 2.0 / 3, 1e-12);
}

// A ring cut across gives an outline with a hole: the hole is bridged and the cap is a ring.
TEST(CropToClip, CappedRingBridgesItsHole)
{
  const int32_t n = 24;
  TMeshSurface m;
  BuildRing(m, n);
  const double full = SignedVolume(m);
  EXPECT_NEAR(full, n / 2.0 * std::sin(2 * M_PI / n) * 3, 1e-5);
  SetClip(m, {-2, -2, 0}, {2, 2, 0.25});
  m.CropToClippedCapped();
  EXPECT_EQ(OpenHalfEdges(m), 0);
  ExpectConsistent(m);
  EXPECT_NEAR(SignedVolume(m), full / 4, 1e-5);
  int32_t caps = 0;
  for (uint8_t g : m.groupingTris) caps += g == ActiveSelection;
  EXPECT_EQ(caps, 4 * n);  // n + n points and two bridge edges: 2n triangles on each side
  // The edges between two caps are flipped to the Delaunay angle test: the angles facing
  // each such edge sum to at most pi.
  const auto opposite = [&m](size_t h) {
    const auto p = [&m](size_t k) {
      const TMeshVertex& v = m.vertices[size_t(m.edges[k].v)];
      return vectord3{v.x, v.y, v.z};
    };
    const vectord3 a = p(size_t(MeshPrev(int32_t(h)))), b = p(h), c = p(size_t(MeshNext(int32_t(h))));
    const vectord3 u{a[0] - c[0], a[1] - c[1], a[2] - c[2]}, w{b[0] - c[0], b[1] - c[1], b[2] - c[2]};
    return std::acos((u[0] * w[0] + u[1] * w[1] + u[2] * w[2]) /
                     std::sqrt((u[0] * u[0] + u[1] * u[1] + u[2] * u[2]) * (w[0] * w[0] + w[1] * w[1] + w[2] * w[2])));
  };
  for (size_t h = 0; h < m.edges.size(); ++h) {
    const int32_t g = m.edges[h].e;
    if (m.groupingTris[h / 3] == ActiveSelection &&
        m.groupingTris[size_t(g) / 3] == ActiveSelection) {
      EXPECT_LE(opposite(h) + opposite(size_t(g)), M_PI + 1e-9);
    }
  }
}

// Loops nest by what lies directly inside them: a rod inside a ring has a cap of its own
// while the ring's inner outline is the hole of the ring's outer one, and in two rings one
// inside the other the inner ring's hole belongs to the inner ring, not to the outer
// outline that also holds it. A wall of n quads cut across gives a loop of 2 n points (its
// sides and its diagonals), so each ring's cap is 4 n triangles and the rod's 2 n - 2.
TEST(CropToClip, CappedLoopsNestByWhatLiesDirectlyInside)
{
  const int32_t n = 16;
  struct Case {
    const char* what;
    float innerOuter, innerInner;  // the inner body: a ring, or a rod when innerInner is 0
    int32_t caps;
  } cases[] = {{"rod inside a ring", 1, 0, 4 * n + 2 * n - 2},
               {"ring inside a ring", 2, 1, 8 * n}};
  for (const Case& c : cases) {
    std::vector<vector3> pts;
    std::vector<Tri> tris;
    AddRing(pts, tris, n, 5, 4);
    if (c.innerInner == 0)
      AddRod(pts, tris, n, c.innerOuter);
    else
      AddRing(pts, tris, n, c.innerOuter, c.innerInner);
    TMeshSurface m;
    BuildMesh(m, pts, tris);
    ASSERT_EQ(OpenHalfEdges(m), 0) << c.what;
    const double full = SignedVolume(m);
    SetClip(m, {-6, -6, -1}, {6, 6, 0.25});
    m.CropToClippedCapped();
    EXPECT_EQ(OpenHalfEdges(m), 0) << c.what;
    ExpectConsistent(m);
    EXPECT_NEAR(SignedVolume(m), full / 4, 1e-4) << c.what;
    int32_t caps = 0;
    for (uint8_t g : m.groupingTris) caps += g == ActiveSelection;
    EXPECT_EQ(caps, c.caps) << c.what;
  }
}

// A wall with open edges cut across: the opening runs from border to border and is left
// without a cap and without a message.
TEST(CropToClip, AnOpeningThatReachesTheBorderIsNotCapped)
{
  TMeshSurface m;
  BuildMesh(m, {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}, {{0, 1, 2}, {0, 2, 3}});
  RecordingServices console;
  SetClip(m, {-1, -1, -1}, {2, 2, 0.5});
  m.CropToClippedCapped();
  EXPECT_GT(m.TriangleCount(), 0);
  for (uint8_t g : m.groupingTris) EXPECT_NE(g, ActiveSelection);
  for (const TMeshEdge& e : m.edges) EXPECT_LE(m.vertices[size_t(e.v)].z, 0.5f);
  for (const std::string& line : console.lines) EXPECT_EQ(line.find("Error capping"), std::string::npos);
}

// Openings in the plane z = 0, one per outline (clockwise seen from +z): each a wall
// rising from the outline to z = 1, open along its top, standing on a fan of cut-marked
// triangles about a centre below, as a cut leaves it. The outline points are the vertices
// in order, outline after outline.
void BuildOpenings(TMeshSurface& m, const std::vector<std::vector<vectord2>>& outlines)
{
  std::vector<vector3> pts;
  std::vector<Tri> tris;
  std::vector<int32_t> fans;
  for (const auto& outline : outlines)
    for (const vectord2& q : outline) pts.push_back({float(q[0]), float(q[1]), 0});
  auto at = int32_t(0);
  for (const auto& outline : outlines) {
    const auto n = int32_t(outline.size());
    const auto top = int32_t(pts.size()), centre = top + n;
    for (const vectord2& q : outline) pts.push_back({float(q[0]), float(q[1]), 1});
    pts.push_back({0, 0, -1});
    for (int32_t i = 0; i < n; ++i) {
      const int32_t j = (i + 1) % n;
      tris.push_back({at + i, at + j, top + j});
      tris.push_back({at + i, top + j, top + i});
      fans.push_back(int32_t(tris.size()));
      tris.push_back({centre, at + j, at + i});
    }
    at += n;
  }
  BuildMesh(m, pts, tris);
  for (int32_t t : fans) m.groupingTris[size_t(t)] = 32;
}

// An outline is closed by ears until three points are left; one without an ear (this
// crossing hexagon: five corners turn the wrong way, and the triangle of the sixth, at
// (24, 0), holds (22, -1)) is reported once by its place among the outlines and stays
// open, while the outlines around it are still capped. A spike, or a point on top of its
// neighbour, is a degenerate ear of quality 0 and goes first.
TEST(CapPlaneCut, ClipsDegenerateEarsFirstAndReportsAnOutlineWithoutEars)
{
  const std::vector<vectord2> square{{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  const std::vector<vectord2> earless{{20, -4}, {22, -1}, {19, 3}, {16, 4}, {24, 0}, {19, -3}};
  // The spike at (14, 1) between two points at (12, 1).
  const std::vector<vectord2> spiked{{10, 0}, {10, 2}, {12, 2}, {12, 1}, {14, 1}, {12, 1}, {12, 0}};
  const ActiveSelectionScope group(3);
  TMeshSurface m;
  BuildOpenings(m, {square, earless, spiked});
  const auto oldTriangles = int32_t(m.groupingTris.size());
  RecordingServices console;
  CapPlaneCut(m, 0, true);
  ASSERT_EQ(console.lines, std::vector<std::string>{"Error capping 1"});
  EXPECT_EQ(console.priorities[0], 1);
  int32_t caps = 0;
  for (uint8_t g : m.groupingTris) caps += g == 3;
  EXPECT_EQ(caps, (4 - 2) + (7 - 2));
  // The spiked outline's first cap is the spike with the two points beside it.
  const int32_t spikedFirst = 4 + 6;
  const size_t first = 3 * size_t(oldTriangles + 2);
  std::vector<int32_t> corners{m.edges[first].v, m.edges[first + 1].v, m.edges[first + 2].v};
  std::sort(corners.begin(), corners.end());
  EXPECT_EQ(corners, (std::vector<int32_t>{spikedFirst + 3, spikedFirst + 4, spikedFirst + 5}));
}

TEST(CropToClip, JaggedRemovesWholeTriangles)
{
  struct Case {
    float z;
    int32_t left;
  };
  for (const Case& c : {Case{1.000005f, 1}, Case{1.00002f, 0}}) {
    TMeshSurface m;
    BuildMesh(m, {{0, 0, 0}, {1, 0, 0}, {0, 1, c.z}}, {{0, 1, 2}});
    SetClip(m, {0, 0, 0}, {1, 1, 1});
    m.CropToClippedJagged();
    EXPECT_EQ(m.TriangleCount(), c.left) << c.z;
  }
  TMeshSurface m;
  BuildCube(m);
  SetClip(m, {0, 0, 0}, {1, 1, 0.5});
  m.CropToClippedJagged();
  EXPECT_EQ(m.TriangleCount(), 2);  // only the bottom face lies wholly inside
}

// Both sides of one slice plane: the halves meet along it and add up to the whole.
TEST(SliceByPlane, TwoHalvesMeetAlongThePlane)
{
  // The slice frame: its z = 0 plane is the world plane x = 0.25, normal (1, 0, 0).
  TMatrix4d slice = MatrixRotationAxis4x4D(M_PI / 2, 0, 1, 0);
  slice = MatrixTranslate4x4D(slice, 0.25, 0, 0, true);
  TMeshSurface a, b;
  BuildCube(a);
  BuildCube(b);
  a.Slice(slice, false);
  b.Slice(slice, true);
  double area = 0;
  for (TMeshSurface* m : {&a, &b}) {
    ExpectConsistent(*m);
    EXPECT_EQ(OpenHalfEdges(*m), 8);
    // The opening is listed as the one hole: the four cut cube edges and four diagonals.
    ASSERT_EQ(m->meshHoles.size(), 1u);
    EXPECT_EQ(m->meshHolesInfo[0].size, 8);
    area += m->MeshArea();
  }
  EXPECT_NEAR(area, 6 * 0.01, 1e-9);
  EXPECT_TRUE((a.boundingCoords[1][0] <= 0.25 && b.boundingCoords[0][0] >= 0.25) ||
              (b.boundingCoords[1][0] <= 0.25 && a.boundingCoords[0][0] >= 0.25));

  // A triangle that carried the cut mark before the slice goes with the cut part, on
  // whichever side it lies: a face lying wholly on the kept side loses that triangle.
  TMeshSurface marked;
  BuildCube(marked);
  const double keptX =
      a.boundingCoords[1][0] <= 0.25 ? marked.boundingCoords[0][0] : marked.boundingCoords[1][0];
  size_t onKeptFace = marked.groupingTris.size();
  for (size_t t = 0; t < marked.groupingTris.size() && onKeptFace == marked.groupingTris.size();
       ++t) {
    bool all = true;
    for (size_t k = 0; k < 3; ++k)
      all = all && marked.vertices[size_t(marked.edges[3 * t + k].v)].x == keptX;
    if (all) onKeptFace = t;
  }
  ASSERT_LT(onKeptFace, marked.groupingTris.size());
  marked.groupingTris[onKeptFace] |= 32;
  marked.Slice(slice, false);
  EXPECT_EQ(marked.TriangleCount(), a.TriangleCount() - 1);
}

// Whole triangles reaching more than 0.0001 behind the plane go, the rest stays uncut.
TEST(DeleteByPlane, RemovesWholeTrianglesBehindThePlane)
{
  struct Case {
    vectord3 normal;
    float lowest;
    int32_t left;
  };
  for (const Case& c : {Case{{0, 0, 2}, -0.00005f, 1}, Case{{0, 0, 2}, -0.0002f, 0},
                        Case{{0, 0, -1}, -0.00005f, 0}, Case{{0, 0, 0}, -5, 1}}) {
    TMeshSurface m;
    BuildMesh(m, {{0, 0, 1}, {1, 0, 1}, {0, 1, c.lowest}}, {{0, 1, 2}});
    m.DeleteByPlane(c.normal[0], c.normal[1], c.normal[2], 0, 0, 0);
    EXPECT_EQ(m.TriangleCount(), c.left) << c.normal[2] << " " << c.lowest;
    EXPECT_EQ(m.vertices.size(), 3u - 3u * (c.left == 0));
  }
  TMeshSurface m;
  BuildCube(m);
  EXPECT_TRUE(m.SegmentsIntersectedBySlicePlane(MatrixIdentity4x4D()).empty());
}

// A step (2 x 1 x 0.5 below, 1 x 1 x 0.5 above it) cut along the plane of its lower top:
// kept below, that top stays and the cap closes the upper block's section beside it; kept
// above, that top goes with the block it bounds and the upper block alone is closed, its
// area 4 as worked by hand.
TEST(CropToClip, CappedAlongAFacePlane)
{
  struct Case {
    vectord3 lo, hi;
    double volume, area;
  } cases[] = {{{0, 0, 0}, {2, 1, 0.5}, 1, 7},
               {{0, 0, 0}, {2, 1, 0.75}, 1.25, 8},
               {{0, 0, 0.5}, {2, 1, 1}, 0.5, 4}};
  for (const Case& c : cases) {
    TMeshSurface m;
    ASSERT_TRUE(m.CreateFromTriSoup(ReadOffSoup("cutting/step.off")));
    ASSERT_NEAR(SignedVolume(m), 1.5, 1e-12);
    SetClip(m, c.lo, c.hi);
    m.CropToClippedCapped();
    EXPECT_EQ(OpenHalfEdges(m), 0) << c.hi[2];
    ExpectConsistent(m);
    EXPECT_NEAR(SignedVolume(m), c.volume, 1e-7) << c.hi[2];
    EXPECT_NEAR(SummedTriangleArea(m), c.area, 1e-7) << c.hi[2];
  }
}

// A PLY file of tests/data/mesh/solid read as the user reads it, its units taken as the
// program's own.
void LoadSolidPly(TMeshSurface& m, const char* name)
{
  const int32_t units = MeshDefaultUnits;
  MeshDefaultUnits = 0;
  const std::string path = std::string(MORVANE_TEST_DATA "/mesh/solid/") + name + ".ply";
  const TReturnStruct r = m.LoadFromFile(path, nullptr, true);
  MeshDefaultUnits = units;
  ASSERT_NE(r.returnType, rtFatal) << name;
}

// A rounded box (VTK's, 9,596 triangles) cropped to the outside of each of its six flat
// faces, the clip face lying exactly on it: the solid meets that region only in the face,
// so nothing is left, as an outside tool's clip also leaves nothing.
TEST(CropToClip, CappedOnAFlatFaceFromOutsideLeavesNothing)
{
  TMeshSurface box;
  LoadSolidPly(box, "drill_roundbox_a");
  ASSERT_NEAR(SignedVolume(box), 49097.9, 0.1);
  for (size_t axis = 0; axis < 3; ++axis)
    for (size_t end = 0; end < 2; ++end) {
      TMeshSurface m;
      m.CopyDataFrom(box);
      m.CalculateBoundingCoords();
      m.clip = m.boundingCoords;
      m.clip[1 - end][axis] = m.boundingCoords[end][axis];
      m.CropToClippedCapped();
      EXPECT_EQ(m.TriangleCount(), 0) << "axis " << axis << (end == 0 ? ", low" : ", high");
    }
}

// Edge flips on quadrilaterals worked by hand: the angle and valence tests with their
// boundaries, the selection and mark rules, the rewiring of twins and texture corners.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "math/geometry/vector_ops.h"
#include "mesh/resample/edge_swap.h"
#include "mesh/resample/resample_checks.h"
#include "mesh/resample/resample_common.h"

namespace {

// A quadrilateral A(0) B(1) C(2) D(3) split by the diagonal A-B (triangles 0 and 1, group
// 5), with one triangle on each of its four sides so that A and B have valence 5 and C and D
// valence 4. C and D sit at +-apex on the y axis: apex 0.2 gives two obtuse angles facing
// A-B, apex 1 two right angles. With sixOnEnds two more triangles at each of A and B
// bring their valence to 6.
void BuildQuad(TMeshSurface& m, float apex, bool sixOnEnds)
{
  std::vector<vector3> pts{{-1, 0, 0}, {1, 0, 0}, {0, apex, 0}, {0, -apex, 0}, {-1, 1, 0},
                           {1, 1, 0},  {1, -1, 0}, {-1, -1, 0}, {-2, 0, 0}, {2, 0, 0}};
  std::vector<Tri> tris{{0, 1, 2}, {1, 0, 3}, {0, 2, 4}, {2, 1, 5}, {3, 0, 7}, {1, 3, 6}};
  if (sixOnEnds)
    tris.insert(tris.end(), {{0, 4, 8}, {0, 8, 7}, {1, 9, 5}, {1, 6, 9}});
  else
    pts.resize(8);
  BuildMesh(m, pts, tris);
  m.groupingTris[0] = m.groupingTris[1] = 5;
  // Each vertex uses its own texture coordinate in all its triangles.
  m.texVertices.resize(pts.size());
  for (auto& h : m.edges) h.t = h.v;
}

bool Flipped(const TMeshSurface& m)
{
  return Joined(m, 2, 3) && Joined(m, 3, 2) && !Joined(m, 0, 1) && !Joined(m, 1, 0);
}

TEST(EdgeSwap, FlipsTheDiagonalAsTheAngleAndValenceTestsDecide)
{
  struct Case {
    const char* what;
    float apex;
    bool six;
    int32_t options, selection;
    bool flips;
  } cases[] = {
      {"obtuse apexes", 0.2f, false, swapSelectionOnly | swapDelaunayAngle, 5, true},
      // The other diagonal faces right angles too: a flip would gain nothing.
      {"right angles sum to exactly pi", 1.0f, false, swapSelectionOnly | swapDelaunayAngle, 5, false},
      {"acute apexes", 2.0f, false, swapSelectionOnly | swapDelaunayAngle, 5, false},
      {"valences 6 6 4 4 come nearer 6", 2.0f, true, swapSelectionOnly | swapValence, 5, true},
      {"valences 5 5 4 4: no gain", 0.2f, false, swapSelectionOnly | swapValence, 5, false},
      {"both tests, angle fails", 2.0f, true, swapSelectionOnly | swapDelaunayAngle | swapValence, 5, false},
      {"both tests pass", 0.2f, true, swapSelectionOnly | swapDelaunayAngle | swapValence, 5, true},
      {"group 5 is not group 4", 0.2f, false, swapSelectionOnly | swapDelaunayAngle, 4, false},
  };
  for (const Case& c : cases) {
    TMeshSurface m;
    BuildQuad(m, c.apex, c.six);
    const std::vector<uint8_t> groups = m.groupingTris;
    m.SwapEdges(c.options, c.selection);
    EXPECT_EQ(Flipped(m), c.flips) << c.what;
    EXPECT_EQ(MeshFault(m), "") << c.what;
    EXPECT_EQ(m.groupingTris, groups) << c.what;
    for (const auto& h : m.edges) EXPECT_EQ(h.t, h.v) << c.what << ": corner keeps its vertex's coordinate";
  }
}

// The flip table: h's triangle becomes D, C, A and its twin's C, D, B in their slots.
TEST(EdgeSwap, RewiresBothTrianglesInTheirSlots)
{
  TMeshSurface m;
  BuildQuad(m, 0.2f, false);
  m.SwapEdges(swapSelectionOnly | swapDelaunayAngle, 5);
  // Half-edge 1 (A to B) is the one of the pair met first.
  std::set<std::vector<int32_t>> tri0, tri1;
  for (int r = 0; r < 3; ++r) {
    tri0.insert({m.edges[size_t(r)].v, m.edges[size_t((r + 1) % 3)].v, m.edges[size_t((r + 2) % 3)].v});
    tri1.insert({m.edges[size_t(3 + r)].v, m.edges[size_t(3 + (r + 1) % 3)].v, m.edges[size_t(3 + (r + 2) % 3)].v});
  }
  EXPECT_TRUE(tri0.count({3, 2, 0})) << "slot 0 holds D, C, A";
  EXPECT_TRUE(tri1.count({2, 3, 1})) << "slot 1 holds C, D, B";
}

TEST(EdgeSwap, SelectionAndMarkRules)
{
  // Mark 64 matches any byte carrying it; group 5 only the byte 5.
  struct Case {
    uint8_t byte;
    int32_t selection;
    bool flips;
  } cases[] = {{0x40, 64, true}, {0x45, 64, true}, {0x45, 5, false}, {5, 5, true}};
  for (const Case& c : cases) {
    TMeshSurface m;
    BuildQuad(m, 0.2f, false);
    m.groupingTris[0] = m.groupingTris[1] = c.byte;
    m.SwapEdges(swapSelectionOnly | swapDelaunayAngle, c.selection);
    EXPECT_EQ(Flipped(m), c.flips) << int(c.byte) << " " << c.selection;
  }
}

TEST(EdgeSwap, LeavesEdgesThatCannotFlip)
{
  // Two triangles alone: the ends of their edge have valence 3.
  TMeshSurface pair;
  BuildMesh(pair, {{-1, 0, 0}, {1, 0, 0}, {0, 0.2f, 0}, {0, -0.2f, 0}}, {{0, 1, 2}, {1, 0, 3}});
  pair.SetRenderUpdate(nruNo);
  pair.SwapEdges(swapDelaunayAngle, 0);
  EXPECT_TRUE(Joined(pair, 0, 1));
  EXPECT_TRUE(pair.needRenderUpdate() & RenderUpdateBit(nruFull)) << "the update is asked all the same";

  // Apexes C and D already joined by a triangle hung on C's border: no duplicate edge.
  TMeshSurface joined;
  BuildQuad(joined, 0.2f, false);
  std::vector<vector3> pts;
  std::vector<Tri> tris;
  for (const auto& v : joined.vertices) pts.push_back({v.x, v.y, v.z});
  for (size_t t = 0; t < joined.edges.size(); t += 3)
    tris.push_back({joined.edges[t].v, joined.edges[t + 1].v, joined.edges[t + 2].v});
  tris.push_back({4, 2, 3});
  BuildMesh(joined, pts, tris);
  joined.SwapEdges(swapDelaunayAngle, 0);
  EXPECT_TRUE(Joined(joined, 0, 1));

  // A group nobody carries: nothing happens, not even the update.
  TMeshSurface none;
  BuildQuad(none, 0.2f, false);
  none.SetRenderUpdate(nruNo);
  none.SwapEdges(swapSelectionOnly | swapDelaunayAngle, 7);
  EXPECT_EQ(none.needRenderUpdate(), 0u);
  EXPECT_TRUE(Joined(none, 0, 1));
}

// Flipping to Delaunay on a closed mesh keeps it closed, with its counts.
TEST(EdgeSwap, KeepsAClosedMeshClosed)
{
  TMeshSurface cube;
  BuildCube(cube);
  cube.vertices[6].x = 3;  // a stretched corner gives long diagonals worth flipping
  cube.SwapEdges(swapDelaunayAngle, 0);
  EXPECT_EQ(MeshFault(cube), "");
  EXPECT_EQ(OpenHalfEdges(cube), 0);
  EXPECT_EQ(cube.vertices.size(), 8u);
  EXPECT_EQ(cube.TriangleCount(), 12);
}

// The angle test as first written: the arc cosines of the apex angles, on normalised
// Single vectors, and their sums.
bool ArcCosineRule(const vector3& a, const vector3& b, const vector3& c, const vector3& d)
{
  const auto angle = [](const vector3& apex, const vector3& p, const vector3& q) {
    const vector3 u = VectorNormalize3S(VectorSub3S(p, apex));
    const vector3 w = VectorNormalize3S(VectorSub3S(q, apex));
    return std::acos(std::clamp(double(VectorDot3S(u, w)), -1.0, 1.0));
  };
  const double sum = angle(c, a, b) + angle(d, a, b);
  return sum >= std::numbers::pi && angle(a, c, d) + angle(b, c, d) <= sum - 1e-6;
}

// The test decides from the cosines where their sums are clear of a tie: it must decide as
// the arc cosines do, ties and near ties included.
TEST(EdgeSwap, CosinesDecideAsTheArcCosines)
{
  uint32_t seed = 5;
  const auto unit = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return float(seed >> 8) / float(1 << 24);
  };
  const auto onCircle = [&unit](float r) {
    const double t = 2 * std::numbers::pi * unit();
    return vector3{float(r * std::cos(t)), float(r * std::sin(t)), 0};
  };
  struct Kind {
    const char* what;
    std::function<std::array<vector3, 4>()> corners;
    bool bothOutcomes = true;
  } kinds[] = {
      {"scattered on a plane", [&] {
         std::array<vector3, 4> p;
         for (auto& q : p) q = {unit(), unit(), 0};
         return p;
       }},
      {"bent", [&] {
         std::array<vector3, 4> p;
         for (auto& q : p) q = {unit(), unit(), unit()};
         return p;
       }},
      // Four points on one circle, a tie up to the rounding of their coordinates.
      {"on one circle", [&] { return std::array<vector3, 4>{onCircle(1), onCircle(1), onCircle(1), onCircle(1)}; }},
      {"near one circle", [&] {
         return std::array<vector3, 4>{onCircle(1), onCircle(1 + 1e-6f * unit()), onCircle(1), onCircle(1)};
       }},
      // An axis-aligned rectangle: right angles everywhere, the cosines exactly 0; a tie.
      {"rectangle", [&] {
         const float w = 1 + unit(), h = 1 + unit();
         return std::array<vector3, 4>{vector3{0, 0, 0}, vector3{w, h, 0}, vector3{w, 0, 0}, vector3{0, h, 0}};
       }, false},
      // An apex on the edge, or on its line beyond it.
      {"three in a line", [&] {
         const float t = 3 * unit() - 1;
         return std::array<vector3, 4>{vector3{0, 0, 0}, vector3{1, 0, 0}, vector3{t, 0, 0}, vector3{unit(), unit(), 0}};
       }},
  };
  for (const Kind& k : kinds) {
    int flips = 0, disagreements = 0;
    constexpr int Quads = 20000;
    for (int i = 0; i < Quads; ++i) {
      const auto [a, b, c, d] = k.corners();
      const bool flip = AngleTestFlips(a, b, c, d);
      flips += flip;
      disagreements += flip != ArcCosineRule(a, b, c, d);
    }
    EXPECT_EQ(disagreements, 0) << k.what;
    if (k.bothOutcomes) {
      EXPECT_TRUE(flips > 0 && flips < Quads) << k.what << ": both outcomes met";
    }
  }
}

}  // namespace

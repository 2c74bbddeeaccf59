// The fixed-threshold marching-cubes builders: worked cases, the ambiguous faces under both
// table sides, capping, sliver-free placement, the nested-row variant, failures that leave
// the mesh alone, and synthetic volumes against VTK's flying edges.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <tuple>

#include <gtest/gtest.h>

#include "framework/program/progress_gauge.h"
#include "mesh/isosurface/mc_frame.h"
#include "mesh/isosurface/mc_tables.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/support/mesh_fixtures.h"
#include "mesh/support/volume_grids.h"
#include "support/allocation_failures.h"
#include "support/recording_gauge.h"
#include "support/temp_folder.h"

namespace {

using Builder = int32_t (TMeshSurface::*)(float, const T3D16bitArray&, const TAddrLUT&,
                                          TProgressGauge*);
// The four builders share one signature, so a test can loop over them or take one as a parameter.
// The nested-row builder takes other arguments and is called by name instead.
const Builder Plain = &TMeshSurface::ConstructMesh_TopologicalMC;
const Builder Capped = &TMeshSurface::ConstructMesh_TopologicalMC_Cap;
const Builder NoSkinny = &TMeshSurface::ConstructMesh_TopologicalMCNoSkinny;
const Builder NoSkinnyCapped = &TMeshSurface::ConstructMesh_TopologicalMCNoSkinny_Cap;

// The mesh m lives through a whole test and is built into again and again. A successful build
// replaces its geometry, so a test that compares two builds has to copy the first result out of m
// before it starts the second.
class MarchingCubesTest : public ::testing::Test {
protected:
  // The table side is a global that outlives the fixture. A test may end with it set to true, and
  // without this reset the next test would start on the other side of the table and see different
  // triangle counts.
  void TearDown() override { MCSplitsHighVoxels = false; }
  // Returns the builder's own code: 0 for a build, an empty surface included, and -1 for refused
  // input or a failed allocation.
  int32_t Build(Builder b, float threshold, const TestGrid& g)
  {
    return (m.*b)(threshold, g.voxels, g.lut, nullptr);
  }
  // Triangle t owns the three consecutive half-edges from 3t, and v is the corner of each: Tri(2)
  // reads half-edges 6, 7 and 8. The corner order is the winding, so comparing two results also
  // compares orientation.
  std::array<int32_t, 3> Tri(size_t t) const
  {
    return {m.edges[3 * t].v, m.edges[3 * t + 1].v, m.edges[3 * t + 2].v};
  }
  vector3 Pos(size_t v) const { return {m.vertices[v].x, m.vertices[v].y, m.vertices[v].z}; }
  vector3 Normal(size_t v) const { return {m.vertices[v].nx, m.vertices[v].ny, m.vertices[v].nz}; }
  TMeshSurface m;
};

void ExpectNear3(const vector3& a, const vector3& b, double tol)
{
  EXPECT_NEAR(a[0], b[0], tol);
  EXPECT_NEAR(a[1], b[1], tol);
  EXPECT_NEAR(a[2], b[2], tol);
}

// The volumes of tests/tools/mesh_isosurface_references.py.
TestGrid Ball()
{
  // The reference test compares the voxel sum of this grid with a stored one before it looks at
  // the mesh, so changing a number here means making the references again.
  return SphereGrid(48, 46, 44, 24, 23, 22, 2000, 3);
}
TestGrid CutBall()
{
  return SphereGrid(30, 30, 30, 4, 26, 15, 2000, 3);
}

// Voxels of a linear congruential sequence from seed, each its top bits above shift.
TestGrid NoiseGrid(int nx, int ny, int nz, uint32_t seed, int shift)
{
  // The lambda carries state from one voxel to the next, so the volume depends on the order in
  // which MakeGrid visits voxels. The product wraps modulo 2^32 by unsigned arithmetic. A shift of
  // 30 keeps two bits, giving values 0 to 3, and a shift of 24 keeps eight, giving 0 to 255.
  uint32_t state = seed;
  return MakeGrid(nx, ny, nz, [&](int, int, int) {
    state = state * 1664525u + 1013904223u;
    return static_cast<uint16_t>(state >> shift);
  });
}

// The grid with its six outer layers set to 0.
TestGrid WithZeroBorder(TestGrid g)
{
  // The grid was passed by value, so the caller keeps its stored border and can compare both
  // volumes. This spells out the border rule of the capped builders as actual voxel data.
  for (int z = 0; z < g.nz; ++z)
    for (int y = 0; y < g.ny; ++y)
      for (int x = 0; x < g.nx; ++x)
        if (x == 0 || y == 0 || z == 0 || x == g.nx - 1 || y == g.ny - 1 || z == g.nz - 1)
          g.at(x, y, z) = 0;
  return g;
}

TEST(MarchingCubesTables, RowsMatchTheClassicTable)
{
  int32_t total = 0;
  for (uint8_t c : MCTriCount) total += c;
  EXPECT_EQ(total, 820);
  // Bit c of the index stands for cube corner c, and the entries are cube edges, three to a
  // triangle. Index 1 sets corner 0 alone, and its row 0, 8, 3 names the three edges that meet
  // there. Index 5 sets corners 0 and 2, diagonal on one face, and cuts them off with two separate
  // triangles.
  const std::vector<std::pair<int, std::vector<int8_t>>> rows = {
      {1, {0, 8, 3}},
      {3, {1, 8, 3, 9, 8, 1}},
      {5, {0, 8, 3, 1, 2, 10}},
      {7, {2, 8, 3, 2, 10, 8, 10, 9, 8}},
      {15, {9, 8, 10, 10, 8, 11}},
      {60, {9, 5, 8, 8, 5, 7, 10, 1, 3, 10, 3, 11}},
      {65, {0, 8, 3, 5, 10, 6}},
      {105, {0, 8, 2, 2, 8, 11, 4, 9, 10, 4, 10, 6}},
      {150, {4, 11, 8, 4, 6, 11, 0, 2, 9, 2, 10, 9}},
      {190, {0, 3, 8, 5, 6, 10}},
      {250, {2, 3, 8, 2, 8, 10, 0, 1, 8, 1, 10, 8}},
      {254, {0, 3, 8}}};
  for (const auto& [index, tris] : rows) {
    EXPECT_EQ(MCTriCount[index], tris.size() / 3) << index;
    for (size_t k = 0; k < tris.size(); ++k) EXPECT_EQ(MCTriTable[index][k], tris[k]) << index;
  }
  // Column 0 of a sliver-free row is a flag for an added centre vertex, and the triangles start in
  // column 1. These seven rows have the flag set.
  for (int i = 0; i < 256; ++i) {
    const bool centre =
        i == 27 || i == 39 || i == 78 || i == 114 || i == 141 || i == 177 || i == 216;
    EXPECT_EQ(MCTriTableNoSkinny[i][0], centre ? 1 : 0) << i;
  }
  // 27 and 228 are complements, 27 + 228 = 255, yet they are split differently: six triangles
  // around a centre against four without one. The hexagon case further down meets both through the
  // table side.
  EXPECT_EQ(MCTriCountNoSkinny[27], 6);
  EXPECT_EQ(MCTriCountNoSkinny[228], 4);
}

// Every row checked against the geometry of the cube rather than the published table:
// the crossed edges and only those are used, each triangle faces the set corners, the set
// corners of an ambiguous face are cut off one by one, and exactly the 136 rows without an
// ambiguous face are the mirror of their complement.
TEST(MarchingCubesTables, EveryRowFollowsFromTheCubesGeometry)
{
  const int corners[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                             {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  // The order of the two ends does not matter here: edgeOf tries both directions, and the other
  // uses are symmetric in them.
  const int ends[12][2] = {{0, 1}, {1, 2}, {3, 2}, {0, 3}, {4, 5}, {5, 6},
                           {7, 6}, {4, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  // The corners of a face are listed around its outline, so f[k] and f[k + 2] are diagonal and f[k
  // + 1] and f[k + 3] are the neighbours of f[k], indices taken modulo 4. The ambiguity check
  // relies on this order.
  const int faces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4},
                           {3, 2, 6, 7}, {0, 3, 7, 4}, {1, 2, 6, 5}};
  const auto edgeOf = [&](int a, int b) {
    for (int e = 0; e < 12; ++e)
      if ((ends[e][0] == a && ends[e][1] == b) || (ends[e][0] == b && ends[e][1] == a)) return e;
    // Not reached for the pairs asked for below, since neighbours in a face list share a cube
    // edge.
    return -1;
  };
  const auto midpoint = [&](int e, int axis) {
    return 0.5 * (corners[ends[e][0]][axis] + corners[ends[e][1]][axis]);
  };
  int mirrored = 0;
  for (int i = 0; i < 256; ++i) {
    const auto set = [i](int corner) { return ((i >> corner) & 1) != 0; };
    const auto& row = MCTriTable[i];
    // A negative entry ends a row. The limit of five keeps the scan within the row when it is
    // filled with triangles.
    int triangles = 0;
    while (triangles < 5 && row[3 * triangles] >= 0) ++triangles;
    EXPECT_EQ(MCTriCount[i], triangles) << i;
    std::array<bool, 12> used{};
    std::vector<std::array<int, 2>> sides;
    for (int t = 0; t < triangles; ++t) {
      const int e[3] = {row[3 * t], row[3 * t + 1], row[3 * t + 2]};
      double u[3], w[3];
      for (int a = 0; a < 3; ++a) {
        u[a] = midpoint(e[1], a) - midpoint(e[0], a);
        w[a] = midpoint(e[2], a) - midpoint(e[0], a);
      }
      // The cross product is left at its own length because only the sign of the sum matters. For
      // row 1 the edge midpoints (0.5, 0, 0), (0, 0, 0.5) and (0, 0.5, 0) give n = (-0.25, -0.25,
      // -0.25). Each step from a midpoint to corner 0 adds 0.125, so towardSet ends at 0.375 and
      // the triangle faces the set corner.
      const double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2],
                           u[0] * w[1] - u[1] * w[0]};
      double towardSet = 0;
      for (int k = 0; k < 3; ++k) {
        used[e[k]] = true;
        // Sides are stored with the smaller edge number first, so that the search for a cut below
        // finds them whatever the direction of the triangle.
        sides.push_back({std::min(e[k], e[(k + 1) % 3]), std::max(e[k], e[(k + 1) % 3])});
        // This has to hold before the next step, which takes the one set end of the edge: with
        // both ends equal there would be no such corner to measure towards.
        ASSERT_NE(set(ends[e[k]][0]), set(ends[e[k]][1]))
            << i << ": edge " << e[k] << " is not crossed";
        const int c = set(ends[e[k]][0]) ? ends[e[k]][0] : ends[e[k]][1];
        for (int a = 0; a < 3; ++a) towardSet += n[a] * (corners[c][a] - midpoint(e[k], a));
      }
      // Summed over its three edges: a triangle of a bent polygon may lean past one of them.
      EXPECT_GT(towardSet, 0) << i << ": triangle " << t << " faces the clear corners";
    }
    for (int e = 0; e < 12; ++e)
      EXPECT_EQ(used[e], set(ends[e][0]) != set(ends[e][1])) << i << ": edge " << e;

    bool ambiguous = false;
    for (const auto& f : faces) {
      // A face is ambiguous when its diagonals agree and its neighbours differ. For index 5 the
      // face 0, 1, 2, 3 has corners 0 and 2 set and 1 and 3 clear, so it passes the three tests.
      if (set(f[0]) != set(f[2]) || set(f[1]) != set(f[3]) || set(f[0]) == set(f[1])) continue;
      ambiguous = true;
      for (int k = 0; k < 4; ++k) {
        if (!set(f[k])) continue;
        // The two cube edges of this face that meet at the set corner, where k + 3 is the
        // neighbour before k. For index 5 and corner 0 they are edges 0 and 3, and the first
        // triangle of the row, 0, 8, 3, has that side.
        const int a = edgeOf(f[k], f[(k + 1) % 4]), b = edgeOf(f[k], f[(k + 3) % 4]);
        const std::array<int, 2> cut{std::min(a, b), std::max(a, b)};
        EXPECT_NE(std::find(sides.begin(), sides.end(), cut), sides.end())
            << i << ": set corner " << f[k] << " of an ambiguous face is not cut off";
      }
    }
    const auto& other = MCTriTable[255 - i];
    // The mirror is compared triangle by triangle in table order with the last two corners
    // swapped, as with row 1, 0, 8, 3, against row 254, 0, 3, 8. The same surface listed in
    // another order would not count as a mirror.
    bool mirror = MCTriCount[255 - i] == triangles;
    for (int t = 0; mirror && t < triangles; ++t)
      mirror = other[3 * t] == row[3 * t] && other[3 * t + 1] == row[3 * t + 2] &&
               other[3 * t + 2] == row[3 * t + 1];
    EXPECT_EQ(mirror, !ambiguous) << i;
    mirrored += mirror;
  }
  // The relation holds both ways between a row and its complement, so the 136 rows are 68 pairs.
  EXPECT_EQ(mirrored, 136);
}

// The sliver-free rows against the classic ones: the same polygons with the same winding
// (the directed outline of each row, centre spokes cancelling), classic splits for triangles
// and quadrilaterals, pentagons cut into the triangles whose smallest angle is largest with
// the corners at the edge midpoints, and a sample of the hand-written hexagon and heptagon rows.
TEST(MarchingCubesTables, SliverFreeRowsCoverTheClassicPolygons)
{
  using Tri = std::array<int, 3>;
  // Reads a row from column first up to the end mark or the row's end. Classic rows start at 0,
  // sliver-free rows at 1 to step over the centre flag.
  const auto triangles = [](const auto& row, size_t first) {
    std::vector<Tri> out;
    for (size_t k = first; k + 2 < row.size() && row[k] >= 0; k += 3)
      out.push_back({row[k], row[k + 1], row[k + 2]});
    return out;
  };
  // A directed side drops out when another triangle runs along it the other way, which leaves the
  // border of the polygons. Row 3, with triangles 1, 8, 3 and 9, 8, 1, loses 1-8 and 8-1 and keeps
  // 8-3, 3-1, 9-8 and 1-9. Sorting makes the result independent of the order of the triangles, so
  // two different splits of one polygon compare equal.
  const auto outline = [](const std::vector<Tri>& tris) {
    std::vector<std::array<int, 2>> sides, open;
    for (const Tri& t : tris)
      for (int k = 0; k < 3; ++k) sides.push_back({t[k], t[(k + 1) % 3]});
    for (const auto& s : sides)
      if (std::find(sides.begin(), sides.end(), std::array<int, 2>{s[1], s[0]}) == sides.end())
        open.push_back(s);
    std::sort(open.begin(), open.end());
    return open;
  };
  const int ends[12][2] = {{0, 1}, {1, 2}, {3, 2}, {0, 3}, {4, 5}, {5, 6},
                           {7, 6}, {4, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  // Midpoint of a cube edge along one axis, with corners numbered as in the previous test. The
  // centre vertex, number 12 in the rows, has no entry in ends, so triangles that contain it must
  // not be passed in.
  const auto at = [&](int e, int axis) {
    const auto coord = [axis](int c) {
      return axis == 0   ? (c == 1 || c == 2 || c == 5 || c == 6)
             : axis == 1 ? (c == 2 || c == 3 || c == 6 || c == 7)
                         : c >= 4;
    };
    return 0.5 * (coord(ends[e][0]) + coord(ends[e][1]));
  };
  const auto smallestAngle = [&](const Tri& t) {
    // Angles are in radians and at most pi, so 4 is above whatever the first corner gives. The
    // other minimum searches in this test start from 4 for the same reason.
    double least = 4;
    for (int k = 0; k < 3; ++k) {
      double u[3], w[3], uu = 0, ww = 0, uw = 0;
      for (int a = 0; a < 3; ++a) {
        u[a] = at(t[(k + 1) % 3], a) - at(t[k], a);
        w[a] = at(t[(k + 2) % 3], a) - at(t[k], a);
        uu += u[a] * u[a], ww += w[a] * w[a], uw += u[a] * w[a];
      }
      least = std::min(least, std::acos(uw / std::sqrt(uu * ww)));
    }
    return least;
  };
  int pentagons = 0;
  for (int i = 0; i < 256; ++i) {
    const std::vector<Tri> classic = triangles(MCTriTable[i], 0);
    const std::vector<Tri> split = triangles(MCTriTableNoSkinny[i], 1);
    // Fatal, because the checks that follow compare triangles within polygons and mean nothing
    // when the outlines differ.
    ASSERT_EQ(outline(split), outline(classic)) << i;
    EXPECT_EQ(MCTriCountNoSkinny[i], split.size()) << i;
    // Classic triangles sharing a side belong to one polygon; three of them make a pentagon.
    std::vector<size_t> group(classic.size());
    for (size_t t = 0; t < classic.size(); ++t) {
      // Each triangle starts as its own group and is merged with earlier ones that share two
      // corners. In row 7, 2, 10, 8 joins 2, 8, 3 through corners 2 and 8. Then 10, 9, 8 has just
      // corner 8 in common with the first but shares 10 and 8 with the second, so the three end in
      // group 0.
      group[t] = t;
      for (size_t u = 0; u < t; ++u) {
        int shared = 0;
        for (int e : classic[t]) shared += std::count(classic[u].begin(), classic[u].end(), e);
        // Both labels are copied first: std::replace takes its values by reference and would
        // otherwise read group[t] after having overwritten it. Replacing through the whole array
        // moves triangles merged earlier along with this one.
        const size_t from = group[t], to = group[u];
        if (shared == 2) std::replace(group.begin(), group.end(), from, to);
      }
    }
    for (size_t g = 0; g < classic.size(); ++g) {
      std::vector<Tri> polygon;
      for (size_t t = 0; t < classic.size(); ++t)
        if (group[t] == g) polygon.push_back(classic[t]);
      // A polygon of n corners is split into n - 2 triangles, so three triangles mean five
      // corners. Labels given up in a merge have no triangles left and are passed over here too.
      if (polygon.size() != 3) continue;
      const auto five = outline(polygon);
      ++pentagons;
      double best = 0, got = 4;
      // The outline is sorted, not in walking order. The ring is rebuilt by following each side
      // from its start to its end, which keeps the winding of the polygon.
      std::vector<int> ring{five[0][0]};
      while (ring.size() < 5)
        for (const auto& s : five)
          if (s[0] == ring.back()) {
            ring.push_back(s[1]);
            break;
          }
      // Any split of a pentagon into three triangles is a fan from one of its corners, so trying
      // the five corners covers the possible splits. The best one is the fan whose smallest angle
      // is largest.
      for (int apex = 0; apex < 5; ++apex) {
        double fan = 4;
        for (int j = 1; j <= 3; ++j)
          fan = std::min(
              fan, smallestAngle({ring[apex], ring[(apex + j) % 5], ring[(apex + j + 1) % 5]}));
        best = std::max(best, fan);
      }
      for (const Tri& s : split) {
        // A row can hold more than one polygon. Only triangles with three corners on this ring
        // belong to the pentagon, and that also keeps the centre vertex away from smallestAngle.
        int inside = 0;
        for (int e : s) inside += std::count(ring.begin(), ring.end(), e);
        if (inside == 3) got = std::min(got, smallestAngle(s));
      }
      EXPECT_NEAR(got, best, 1e-12) << i;
    }
  }
  // The count guards the comparison above, which would pass without checking anything if the
  // grouping found no pentagon.
  EXPECT_EQ(pentagons, 72);

  // Entry 12 is the centre vertex: row 141 fans six triangles around it, while the others join
  // edge points only. The check below shifts by one column for the flag and expects -1 in the
  // places left of the 18, which is room for six triangles.
  const std::vector<std::pair<int, std::vector<int8_t>>> rows = {
      {23, {2, 10, 9, 4, 7, 2, 2, 7, 3, 4, 2, 9}},
      {61, {9, 5, 7, 9, 7, 0, 7, 11, 0, 0, 11, 1, 1, 11, 10}},
      {141, {8, 7, 12, 7, 6, 12, 6, 10, 12, 10, 1, 12, 1, 0, 12, 0, 8, 12}},
      {212, {2, 5, 1, 4, 5, 2, 2, 11, 8, 4, 2, 8}},
      {226, {1, 10, 11, 1, 11, 7, 1, 7, 4, 1, 4, 0}},
      {234, {2, 3, 7, 2, 7, 10, 7, 4, 10, 10, 4, 1, 1, 4, 0}}};
  for (const auto& [index, tris] : rows)
    for (size_t k = 0; k < 18; ++k)
      EXPECT_EQ(MCTriTableNoSkinny[index][k + 1], k < tris.size() ? tris[k] : -1) << index;
}

TEST_F(MarchingCubesTest, OneVoxelAboveGivesOneTriangleFacingAwayFromIt)
{
  const TestGrid g =
      MakeGrid(2, 2, 2, [](int x, int y, int z) { return x + y + z == 0 ? 200 : 0; });
  for (bool high : {false, true}) {
    MCSplitsHighVoxels = high;
    ASSERT_EQ(Build(Plain, 100, g), 0);
    ASSERT_EQ(m.vertices.size(), 3u);
    // The level is 100.1, a tenth above the threshold, so the crossing from 200 down to 0 lies at
    // (200 - 100.1) / 200 = 0.4995 on each of the three edges.
    const float t = 0.4995f;
    EXPECT_EQ(Pos(0), (vector3{t, 0, 0}));
    EXPECT_EQ(Pos(1), (vector3{0, t, 0}));
    EXPECT_EQ(Pos(2), (vector3{0, 0, t}));
    // The expected corners are the same for both table sides. The rows for the two sides, 1 and
    // 254, wind in opposite directions, so a build that kept the row's order on both would turn
    // the triangle inside out on one of them.
    EXPECT_EQ(Tri(0), (std::array<int32_t, 3>{1, 2, 0}));
    ExpectNear3(Normal(0), {0.7274f, 0.4852f, 0.4852f}, 1e-4);
    ExpectNear3(Normal(2), {0.4852f, 0.4852f, 0.7274f}, 1e-4);
    // The mesh keeps the threshold as given, not the level derived from it.
    EXPECT_EQ(m.threshold, 100);
  }
}

TEST_F(MarchingCubesTest, TheLevelLiesOneTenthAboveAWholeThreshold)
{
  // Between 100 and 101 the level 100.1 is crossed at x = 0.1, on the four edges along x. Putting
  // the level above the whole threshold keeps a voxel equal to the threshold strictly below it, as
  // the uniform volume then shows.
  const TestGrid g = MakeGrid(2, 2, 2, [](int x, int, int) { return x == 0 ? 100 : 101; });
  ASSERT_EQ(Build(Plain, 100, g), 0);
  ASSERT_EQ(m.vertices.size(), 4u);
  for (const TMeshVertex& v : m.vertices) EXPECT_NEAR(v.x, 0.1, 1e-5);
  const TestGrid all100 = MakeGrid(2, 2, 2, [](int, int, int) { return 100; });
  ASSERT_EQ(Build(Plain, 100, all100), 0);
  EXPECT_TRUE(m.vertices.empty());
}

TEST_F(MarchingCubesTest, AmbiguousFacesSplitTheChosenSide)
{
  const TestGrid face =
      MakeGrid(2, 2, 2, [](int x, int y, int z) { return z == 0 && x == y ? 200 : 0; });
  // Splitting the high side reads row 5, which cuts off the two high voxels with one triangle
  // each. Splitting the low side reads its complement, row 250, whose four triangles join the high
  // voxels into one piece.
  MCSplitsHighVoxels = true;
  ASSERT_EQ(Build(Plain, 100, face), 0);
  EXPECT_EQ(m.TriangleCount(), 2);
  MCSplitsHighVoxels = false;
  ASSERT_EQ(Build(Plain, 100, face), 0);
  EXPECT_EQ(m.TriangleCount(), 4);
  EXPECT_EQ(Components(m), 1);

  // Two blocks whose nearest voxels touch along a diagonal in three layers.
  const TestGrid blocks = MakeGrid(7, 7, 6, [](int x, int y, int z) {
    const bool inZ = z >= 1 && z <= 3;
    const bool a = x >= 1 && x <= 2 && y >= 1 && y <= 2, b = x >= 3 && x <= 4 && y >= 3 && y <= 4;
    return inZ && (a || b) ? 3 : 0;
  });
  // The blocks touch along the diagonal from (2, 2) to (3, 3) in layers z = 1 to 3, so four cubes
  // are involved. The end cubes, at z = 0 and z = 3, have one ambiguous face and give 2 triangles
  // here but 4 on the low side. The two cubes between give 4 either way, which makes the
  // difference between 120 and 124.
  MCSplitsHighVoxels = true;
  ASSERT_EQ(Build(Plain, 1, blocks), 0);
  EXPECT_EQ(m.TriangleCount(), 120);
  EXPECT_EQ(Components(m), 2);
  EXPECT_TRUE(ClosedAndConsistent(m));
  MCSplitsHighVoxels = false;
  ASSERT_EQ(Build(Plain, 1, blocks), 0);
  EXPECT_EQ(m.TriangleCount(), 124);
  EXPECT_EQ(Components(m), 1);
  EXPECT_TRUE(ClosedAndConsistent(m));

  // A body diagonal stays apart under both sides.
  const TestGrid diagonal =
      MakeGrid(2, 2, 2, [](int x, int y, int z) { return x == y && y == z ? 200 : 0; });
  // Corners 0 and 6 share no face, so no face is ambiguous. The rows read, 65 and its complement
  // 190, hold two triangles each.
  for (bool high : {false, true}) {
    MCSplitsHighVoxels = high;
    ASSERT_EQ(Build(Plain, 100, diagonal), 0);
    EXPECT_EQ(m.TriangleCount(), 2);
    EXPECT_EQ(Components(m), 2);
  }
}

TEST_F(MarchingCubesTest, SurfacesReachingTheBorderStayOpenUnlessCapped)
{
  const TestGrid full = MakeGrid(3, 3, 3, [](int, int, int) { return 200; });
  ASSERT_EQ(Build(Plain, 100, full), 0);
  EXPECT_TRUE(m.edges.empty());
  // With the border counted as 0, the voxel at (1, 1, 1) is the one left above the level, and its
  // surface is an octahedron. The crossings lie 100.1 / 200 = 0.5005 from the border, at 0.5005
  // and 1.4995. The normals are zero because they come from the stored volume, which is 200
  // throughout and has no gradient.
  for (bool high : {false, true}) {
    MCSplitsHighVoxels = high;
    ASSERT_EQ(Build(Capped, 100, full), 0);
    ASSERT_EQ(m.vertices.size(), 6u);
    const float lo = 0.50049996f, hi = 1.49950004f;
    const std::vector<vector3> expected = {{1, 1, lo}, {lo, 1, 1}, {hi, 1, 1},
                                           {1, lo, 1}, {1, hi, 1}, {1, 1, hi}};
    for (size_t v = 0; v < 6; ++v) {
      ExpectNear3(Pos(v), expected[v], 1e-7);
      EXPECT_EQ(Normal(v), (vector3{0, 0, 0}));
    }
    const std::vector<std::array<int32_t, 3>> tris = {{3, 1, 0}, {0, 2, 3}, {1, 4, 0}, {0, 4, 2},
                                                      {5, 1, 3}, {2, 5, 3}, {5, 4, 1}, {4, 5, 2}};
    ASSERT_EQ(m.TriangleCount(), 8);
    for (size_t t = 0; t < 8; ++t) EXPECT_EQ(Tri(t), tris[t]);
    EXPECT_TRUE(ClosedAndConsistent(m));
  }
  // The sliver-free placement reads the stored volume, which stays at 200 up to the border and has
  // no crossing to find. The vertices therefore end next to the border, at 1/128 and at 2 - 1/128
  // = 1.9921875.
  ASSERT_EQ(Build(NoSkinnyCapped, 100, full), 0);
  ASSERT_EQ(m.vertices.size(), 6u);
  ExpectNear3(Pos(0), {1, 1, 0.0078125f}, 1e-7);
  ExpectNear3(Pos(2), {1.9921875f, 1, 1}, 1e-7);
  EXPECT_TRUE(ClosedAndConsistent(m));
  ASSERT_EQ(Build(NoSkinny, 100, full), 0);
  EXPECT_TRUE(m.edges.empty());

  // A ball cut by three faces: the sliver-free caps lie 1/128 voxel inside the border.
  ASSERT_EQ(Build(NoSkinnyCapped, 1000, CutBall()), 0);
  EXPECT_TRUE(ClosedAndConsistent(m));
  EXPECT_GT(SignedVolume(m), 0);

  // With two samples along x every voxel is a border voxel and counts as 0. The build succeeds and
  // the surface is empty.
  const TestGrid thin = MakeGrid(2, 5, 5, [](int, int, int) { return 200; });
  ASSERT_EQ(Build(Capped, 100, thin), 0);
  EXPECT_TRUE(m.vertices.empty());
  // At threshold -1 the level is negative, so the zeros of the border are above it just like the
  // stored 200s, and no edge is crossed.
  ASSERT_EQ(Build(Capped, -1, full), 0);
  EXPECT_TRUE(m.vertices.empty());
}

TEST_F(MarchingCubesTest, SliverFreePlacementSearchesTheTricubicField)
{
  const TestGrid corner =
      MakeGrid(2, 2, 2, [](int x, int y, int z) { return x + y + z == 0 ? 200 : 0; });
  ASSERT_EQ(Build(NoSkinny, 100, corner), 0);
  ASSERT_EQ(m.vertices.size(), 3u);
  // The value is 63/128. The tricubic field is still above 100.1 there, while at 64/128, halfway
  // between 200 and 0, it is 100 and already below. Linear interpolation would give 0.4995.
  EXPECT_EQ(Pos(0), (vector3{0.4921875f, 0, 0}));
  EXPECT_EQ(Pos(2), (vector3{0, 0, 0.4921875f}));
  ExpectNear3(Normal(0), {0.7249f, 0.4871f, 0.4871f}, 1e-4);
  EXPECT_EQ(Tri(0), (std::array<int32_t, 3>{1, 2, 0}));

  // Table index 27: a hexagon fanned around a centre vertex.
  const TestGrid hexagon =
      MakeGrid(2, 2, 2, [](int x, int y, int z) { return x + y + z >= 2 ? 200 : 0; });
  // The four voxels above are corners 2, 5, 6 and 7, index 228. The low side is split by default,
  // so the complement 27 is read, and it asks for a centre. The centre follows the six ring
  // vertices as vertex 6 and is a corner of each fan triangle.
  ASSERT_EQ(Build(NoSkinny, 100, hexagon), 0);
  ASSERT_EQ(m.vertices.size(), 7u);
  ExpectNear3(Pos(0), {0.5031f, 1.0022f, 0.0023f}, 1e-4);
  ExpectNear3(Normal(0), {-0.6625f, -0.5299f, -0.5294f}, 1e-4);
  ExpectNear3(Pos(6), {0.5025f, 0.5025f, 0.5025f}, 1e-4);
  ExpectNear3(Normal(6), {-0.5739f, -0.5739f, -0.5739f}, 1e-4);
  const std::vector<std::array<int32_t, 3>> fan = {{4, 6, 2}, {5, 6, 4}, {3, 6, 5},
                                                   {0, 6, 3}, {1, 6, 0}, {2, 6, 1}};
  ASSERT_EQ(m.TriangleCount(), 6);
  for (size_t t = 0; t < 6; ++t) EXPECT_EQ(Tri(t), fan[t]);
  // Now index 228 itself is read. It has no centre and four triangles, so the same volume gives
  // six vertices.
  MCSplitsHighVoxels = true;
  ASSERT_EQ(Build(NoSkinny, 100, hexagon), 0);
  EXPECT_EQ(m.vertices.size(), 6u);
  EXPECT_EQ(m.TriangleCount(), 4);
}

TEST_F(MarchingCubesTest, NestedRowsGiveTheFlatArraysMesh)
{
  const TestGrid ball = SphereGrid(14, 13, 12, 7, 6, 5, 2000, 30);
  ASSERT_EQ(Build(NoSkinny, 1000, ball), 0);
  TMeshSurface nested;
  ASSERT_EQ(nested.ConstructMesh_TopologicalMCNoSkinny_Stream(1000, ball.Nested(), nullptr), 0);
  EXPECT_TRUE(SameGeometry(m, nested));
  // A progress bar changes nothing of the mesh; it runs over the 12 slices of z. Every
  // vertex lies inside the grid.
  TRecordingGauge bar;
  TMeshSurface shown;
  ASSERT_EQ(shown.ConstructMesh_TopologicalMCNoSkinny_Stream(1000, ball.Nested(), &bar), 0);
  EXPECT_TRUE(SameGeometry(shown, nested));
  EXPECT_EQ(bar.Max(), 12);
  for (const TMeshVertex& v : shown.vertices) {
    ASSERT_TRUE(v.x >= 0 && v.x < 14 && v.y >= 0 && v.y < 13 && v.z >= 0 && v.z < 12)
        << v.x << " " << v.y << " " << v.z;
  }

  // The first index is x: voxels above only in voxelData[0].
  const TestGrid slab = MakeGrid(4, 4, 4, [](int x, int, int) { return x == 0 ? 500 : 0; });
  ASSERT_EQ(nested.ConstructMesh_TopologicalMCNoSkinny_Stream(100, slab.Nested(), nullptr), 0);
  // If the first index were taken as z, the surface would be a sheet spread along x with vertices
  // up to x = 3, and this would fail.
  for (const TMeshVertex& v : nested.vertices) EXPECT_TRUE(v.x >= 0 && v.x <= 1);

  // A voxel equal to the whole threshold lies below the level; one above it gives one
  // corner triangle.
  for (const uint16_t value : {uint16_t(100), uint16_t(101)}) {
    const TestGrid corner =
        MakeGrid(2, 2, 2, [value](int x, int y, int z) { return x + y + z == 0 ? value : 0; });
    ASSERT_EQ(nested.ConstructMesh_TopologicalMCNoSkinny_Stream(100, corner.Nested(), nullptr), 0);
    EXPECT_EQ(nested.TriangleCount(), value == 100 ? 0 : 1);
    EXPECT_EQ(nested.vertices.size(), value == 100 ? 0u : 3u);
  }

  // A threshold that crosses no voxel gives an empty surface, not a failure; ragged rows
  // and a side of one sample fail with the mesh kept.
  const TestGrid empty = MakeGrid(4, 4, 4);
  EXPECT_EQ(nested.ConstructMesh_TopologicalMCNoSkinny_Stream(100, empty.Nested(), nullptr), 0);
  EXPECT_TRUE(nested.vertices.empty());
  EXPECT_EQ(nested.TriangleCount(), 0);
  const TestGrid full = MakeGrid(4, 4, 4, [](int, int, int) { return 500; });
  EXPECT_EQ(nested.ConstructMesh_TopologicalMCNoSkinny_Stream(100, full.Nested(), nullptr), 0);
  EXPECT_TRUE(nested.vertices.empty());
  EXPECT_EQ(nested.TriangleCount(), 0);

  // Table index 27 gets its centre vertex here too: six ring vertices and the centre.
  const TestGrid hexagon =
      MakeGrid(2, 2, 2, [](int x, int y, int z) { return x + y + z >= 2 ? 200 : 0; });
  ASSERT_EQ(nested.ConstructMesh_TopologicalMCNoSkinny_Stream(100, hexagon.Nested(), nullptr), 0);
  EXPECT_EQ(nested.vertices.size(), 7u);
  EXPECT_EQ(nested.TriangleCount(), 6);

  // Puts a mesh in place before the refused calls, so that one which cleared it would be noticed.
  ASSERT_EQ(nested.ConstructMesh_TopologicalMCNoSkinny_Stream(100, slab.Nested(), nullptr), 0);
  EXPECT_EQ(nested.ConstructMesh_TopologicalMCNoSkinny_Stream(100, T3D16bitData{}, nullptr), -1);
  EXPECT_FALSE(nested.vertices.empty());
  T3D16bitData ragged = slab.Nested();
  // One row now has three samples instead of four while the outer sizes still agree. Checking just
  // the first row would not find it.
  ragged[2][1].pop_back();
  EXPECT_EQ(nested.ConstructMesh_TopologicalMCNoSkinny_Stream(100, ragged, nullptr), -1);
  EXPECT_FALSE(nested.vertices.empty());
  const T3D16bitData thin(4, std::vector<std::vector<uint16_t>>(1, std::vector<uint16_t>(4, 500)));
  EXPECT_EQ(nested.ConstructMesh_TopologicalMCNoSkinny_Stream(100, thin, nullptr), -1);
  EXPECT_FALSE(nested.vertices.empty());
}

// Noise holds every cube case, ambiguous faces included: with the border rule each builder
// gives closed, consistently wound surfaces whose vertices all serve a triangle.
TEST_F(MarchingCubesTest, NoiseVolumesGiveClosedSurfacesUnderBothTableSides)
{
  // The shift leaves the values 0 to 3. With threshold 1 the level is 1.1, so 0 and 1 lie below
  // and 2 and 3 above, and neighbouring voxels differ often.
  const TestGrid noise = NoiseGrid(11, 10, 9, 45, 30);
  const TestGrid bordered = WithZeroBorder(noise);
  for (bool high : {false, true}) {
    MCSplitsHighVoxels = high;
    for (Builder b : {Capped, NoSkinnyCapped}) {
      ASSERT_EQ(Build(b, 1, noise), 0);
      EXPECT_TRUE(ClosedAndConsistent(m));
      std::vector<bool> used(m.vertices.size(), false);
      for (const TMeshEdge& e : m.edges) used[e.v] = true;
      EXPECT_EQ(std::count(used.begin(), used.end(), false), 0);
      // The capped builder places exactly one vertex on each crossed grid edge, counted on the
      // volume with its border at 0, since that is how it classifies. The sliver-free builder has
      // no such one-to-one count and is left out.
      if (b == Capped) {
        EXPECT_EQ(static_cast<int64_t>(m.vertices.size()), CrossedEdges(bordered, 1.1f));
      }
    }
  }
}

// The sliver-free capped builder classifies with the border at 0 but samples the stored
// voxels: with a border already below the level it is the uncapped builder vertex for
// vertex; changing only the border's stored values keeps its triangles.
TEST_F(MarchingCubesTest, SliverFreeCapsClassifyByTheBorderRuleAndSampleTheStoredVolume)
{
  const TestGrid noise = NoiseGrid(9, 8, 10, 7, 24);
  const TestGrid bordered = WithZeroBorder(noise);
  // Copies the values out of m, because the next build overwrites it. Comparing positions and
  // corners apart lets the last checks see vertices that move while the triangles stay.
  const auto snapshot = [this] {
    std::vector<float> positions;
    for (const TMeshVertex& v : m.vertices) positions.insert(positions.end(), {v.x, v.y, v.z});
    std::vector<int32_t> corners;
    for (const TMeshEdge& e : m.edges) corners.push_back(e.v);
    return std::pair{positions, corners};
  };
  ASSERT_EQ(Build(NoSkinny, 128, bordered), 0);
  const auto uncapped = snapshot();
  ASSERT_FALSE(uncapped.second.empty());
  ASSERT_EQ(Build(NoSkinnyCapped, 128, bordered), 0);
  const auto capped = snapshot();
  EXPECT_EQ(capped.first, uncapped.first);
  EXPECT_EQ(capped.second, uncapped.second);
  ASSERT_EQ(Build(NoSkinnyCapped, 128, noise), 0);
  const auto storedBorder = snapshot();
  // Both volumes classify alike, since the border counts as 0 in either, so the corners must be
  // identical. Only the positions may differ.
  EXPECT_EQ(storedBorder.second, capped.second);
  EXPECT_EQ(storedBorder.first.size(), capped.first.size());
  EXPECT_NE(storedBorder.first, capped.first) << "the samplers read the stored border";
  EXPECT_TRUE(ClosedAndConsistent(m));
}

// The capped builder is the plain one on a volume whose border already holds 0, normals
// included; other stored border values below the level change only the normals.
TEST_F(MarchingCubesTest, CapsAreThePlainMeshOfAZeroBorderedVolume)
{
  const TestGrid noise = NoiseGrid(9, 8, 10, 7, 24);
  const TestGrid bordered = WithZeroBorder(noise);
  const auto snapshot = [this] {
    std::vector<float> positions, normals;
    for (const TMeshVertex& v : m.vertices) {
      positions.insert(positions.end(), {v.x, v.y, v.z});
      normals.insert(normals.end(), {v.nx, v.ny, v.nz});
    }
    std::vector<int32_t> corners;
    for (const TMeshEdge& e : m.edges) corners.push_back(e.v);
    return std::tuple{positions, corners, normals};
  };
  ASSERT_EQ(Build(Plain, 128, bordered), 0);
  const auto plain = snapshot();
  ASSERT_FALSE(std::get<1>(plain).empty());
  ASSERT_EQ(Build(Capped, 128, bordered), 0);
  // Exact equality of positions, corners and normals: with the border stored as 0, counting it as
  // 0 changes neither the interpolation nor the gradients.
  EXPECT_EQ(snapshot(), plain);
  ASSERT_EQ(Build(Capped, 128, noise), 0);
  const auto storedBorder = snapshot();
  // Unlike the sliver-free builder, this one also interpolates with the border at 0, so the
  // positions stay equal while the gradients behind the normals read the stored values.
  EXPECT_EQ(std::get<0>(storedBorder), std::get<0>(plain));
  EXPECT_EQ(std::get<1>(storedBorder), std::get<1>(plain));
  EXPECT_NE(std::get<2>(storedBorder), std::get<2>(plain)) << "normals read the stored border";
}

// A deep volume is swept in slabs of z on several threads: the vertices, their order and
// the triangles are those of one sweep over all slices, for every placement and border rule.
TEST_F(MarchingCubesTest, SlabsOnSeveralThreadsGiveTheOneSweepResult)
{
  uint32_t state = 7;
  // The depth leaves room for several slabs of the minimum size. The distance repeats every 12
  // slices, which spreads the surface over the whole depth instead of leaving slabs empty, and the
  // top nine bits of the sequence add noise of 0 to 511.
  const TestGrid deep = MakeGrid(19, 17, 3 * iso_detail::kMinSlabLayers + 5, [&](int x, int y, int z) {
    state = state * 1664525u + 1013904223u;
    const double d = std::hypot(x - 9.0, y - 8.0, std::fmod(z, 12.0) - 6.0);
    return static_cast<uint16_t>(std::max(0.0, 2000 - 220 * d) + (state >> 23));
  });
  ASSERT_GT(iso_detail::SweepThreads(deep.nz), 1) << "the machine runs one thread: nothing to compare";
  const auto vox = MakeFlatVoxels(deep.voxels, deep.lut);
  for (bool high : {false, true})
    for (bool capped : {false, true})
      for (bool noSkinny : {false, true}) {
        SCOPED_TRACE(testing::Message() << "high " << high << " capped " << capped << " sliver-free " << noSkinny);
        const TFrameOptions options{.level = 1000.1f, .capped = capped, .noSkinny = noSkinny, .splitHigh = high};
        TFramePolicy<TFlatVoxels16> policy(vox, options);
        TIsoOutput slabs, whole;
        ASSERT_TRUE(RunMarchingCubesSweep(policy, vox.nx, vox.ny, vox.nz, nullptr, slabs));
        // Running one slab sweep over the full range avoids the division made by
        // RunMarchingCubesSweep and gives the result that the joined slabs must equal. The
        // callback returns true throughout, so the sweep is not stopped.
        iso_detail::TSlabSweep<TFramePolicy<TFlatVoxels16>> sweep(policy, vox.nx, vox.ny);
        ASSERT_TRUE(sweep.Make(0, vox.nz - 1, whole, [](int32_t) { return true; }));
        // Makes sure that there is enough surface for the comparison to mean something.
        ASSERT_GT(whole.edges.size(), 3000u);
        ASSERT_EQ(slabs.vertices.size(), whole.vertices.size());
        // Compares the vertices byte by byte, normals included, so a rounding difference at a slab
        // boundary would show. For the half-edges just the corner v is compared.
        EXPECT_EQ(std::memcmp(slabs.vertices.data(), whole.vertices.data(), whole.vertices.size() * sizeof(TMeshVertex)), 0);
        ASSERT_EQ(slabs.edges.size(), whole.edges.size());
        for (size_t h = 0; h < whole.edges.size(); ++h) ASSERT_EQ(slabs.edges[h].v, whole.edges[h].v) << h;
      }
}

TEST_F(MarchingCubesTest, BadInputLeavesTheMeshAndThresholdAlone)
{
  BuildCube(m);
  m.threshold = 77;
  TMeshSurface before;
  BuildCube(before);
  // One input for each kind of refusal: a side of a single sample, a row address moved beyond the
  // 27 voxels of the grid, and an address table one entry short. The loop adds an empty voxel
  // array with a table that fits some other grid.
  TestGrid flat = MakeGrid(1, 4, 4, [](int, int, int) { return 500; });
  TestGrid outside = MakeGrid(3, 3, 3, [](int, int, int) { return 500; });
  outside.lut[2][2] += 100;
  TestGrid twoRows = MakeGrid(3, 3, 3);
  twoRows.lut.pop_back();
  for (Builder b : {Plain, Capped, NoSkinny, NoSkinnyCapped}) {
    EXPECT_EQ((m.*b)(100, {}, MakeGrid(3, 3, 3).lut, nullptr), -1);
    EXPECT_EQ(Build(b, 100, flat), -1);
    EXPECT_EQ(Build(b, 100, outside), -1);
    EXPECT_EQ(Build(b, 100, twoRows), -1);
  }
  // Checked once after the refusals of all four builders, so the cube must have survived every one
  // of them.
  EXPECT_TRUE(SameGeometry(m, before));
  EXPECT_EQ(m.threshold, 77);
}

// A built mesh is marked changed and link-changed as created, also when no voxel is above
// the level or every one is (nothing cut, no triangle); refused input marks nothing.
TEST_F(MarchingCubesTest, EveryBuildMarksTheMeshCreatedAlsoWhenItHasNoTriangles)
{
  // The mesh is reused, so marks left by the previous build would let the next check pass by
  // themselves.
  const auto clearMarks = [this] {
    m.Dirty = m.DirtyLink = false;
    m.DirtyArray.clear();
  };
  const auto markedCreated = [this] {
    const bool created = std::any_of(m.DirtyArray.begin(), m.DirtyArray.end(),
                                     [](const TDirtyRec& r) { return r.token == d_ObjectCreated; });
    return m.Dirty && m.DirtyLink && created;
  };
  for (const uint16_t fill : {uint16_t{0}, uint16_t{200}}) {
    SCOPED_TRACE(fill);
    const TestGrid g = MakeGrid(3, 3, 3, [fill](int, int, int) { return fill; });
    for (Builder b : {Plain, Capped, NoSkinny, NoSkinnyCapped}) {
      clearMarks();
      ASSERT_EQ(Build(b, 100, g), 0);
      EXPECT_TRUE(markedCreated());
      // The capped builders are excluded because at fill 200 they close the surface around the
      // centre voxel and do have triangles.
      if (b != Capped && b != NoSkinnyCapped) EXPECT_TRUE(m.edges.empty());
    }
    clearMarks();
    ASSERT_EQ(m.ConstructMesh_TopologicalMCNoSkinny_Stream(100, g.Nested(), nullptr), 0);
    EXPECT_TRUE(m.edges.empty());
    EXPECT_TRUE(markedCreated());
  }
  clearMarks();
  EXPECT_EQ(Build(Plain, 100, MakeGrid(1, 4, 4)), -1);
  EXPECT_FALSE(m.Dirty || m.DirtyLink || !m.DirtyArray.empty());
}

TEST_F(MarchingCubesTest, RunningOutOfMemoryLeavesTheMeshAlone)
{
  const TestGrid ball = SphereGrid(10, 10, 10, 5, 5, 5, 2000, 60);
  for (Builder b : {Plain, NoSkinnyCapped}) {
    // Built anew for each builder, because the run in which no allocation fails replaces the cube
    // with the ball.
    BuildCube(m);
    m.threshold = 5;
    TMeshSurface before;
    before.vertices = m.vertices;
    before.edges = m.edges;
    before.groupingTris = m.groupingTris;
    int32_t result = 0;
    // A run in which the failure fired must report -1 and leave cube and threshold as they were.
    // That also lets the next run start from the same mesh. The run that completes must report 0,
    // and its new mesh is not compared.
    const int failed = RunWithEachAllocationFailing([&] { result = Build(b, 1000, ball); },
                                                    [&](bool fired) {
                                                      EXPECT_EQ(result, fired ? -1 : 0);
                                                      if (!fired) return;
                                                      EXPECT_TRUE(SameGeometry(m, before));
                                                      EXPECT_EQ(m.threshold, 5);
                                                    });
    // Guards against a run that hardly allocates, where the checks for failure would not have been
    // exercised.
    EXPECT_GT(failed, 5);
  }
}

TEST_F(MarchingCubesTest, CappedMeshesStayClosedThroughAnStlFile)
{
  TempFolder folder;
  for (Builder b : {Capped, NoSkinnyCapped}) {
    ASSERT_EQ(Build(b, 1000, CutBall()), 0);
    const std::string file = folder.File("capped.stl");
    ASSERT_EQ(m.SaveToSTLFile(file, true, 1.0f), 0);
    TMeshSurface read;
    // Loading may return a code other than rtOK, as long as it is not fatal.
    ASSERT_NE(read.LoadFromFile(file, nullptr, true).returnType, rtFatal);
    EXPECT_EQ(read.TriangleCount(), m.TriangleCount());
    // An STL file stores three positions for each triangle and no shared vertices. The mesh is
    // closed again only if corners at equal positions are joined on reading, and capped vertices
    // that are distinct must stay apart.
    EXPECT_TRUE(ClosedAndConsistent(read));
    // The reader takes the file in its default unit: compare at the scale it read.
    const double scale = (read.boundingCoords[1][0] - read.boundingCoords[0][0]) /
                         (m.boundingCoords[1][0] - m.boundingCoords[0][0]);
    // Volume grows with the cube of the scale: a factor of 10 in the coordinates means 1000 in the
    // volume. The scale itself is taken from the x extents of the two bounding boxes.
    EXPECT_NEAR(SignedVolume(read), SignedVolume(m) * scale * scale * scale,
                1e-5 * SignedVolume(read));
  }
}

// Synthetic volumes made by tests/tools/mesh_isosurface_references.py, against
// vtkFlyingEdges3D at the same level.
struct ReferenceCase {
  // Key of the reference values. Two cases with different builders may share it, since the
  // reference belongs to the volume and not to the builder.
  const char* name;
  TestGrid (*grid)();
  Builder builder;
  bool countsEqual;  // the builder has one vertex per crossed edge of the reference volume
};

// GoogleTest finds this function by argument-dependent lookup and prints the case in words;
// without it a failure would show the bytes of the struct.
void PrintTo(const ReferenceCase& c, std::ostream* os)
{
  *os << c.name << (c.countsEqual ? "" : ", fewer vertices");
}

class MarchingCubesReferenceTest : public MarchingCubesTest,
                                   public ::testing::WithParamInterface<ReferenceCase> {};

TEST_P(MarchingCubesReferenceTest, AgreesWithFlyingEdges)
{
  const ReferenceCase& c = GetParam();
  const TestGrid g = c.grid();
  // Confirms that this grid holds the same voxels as the volume behind the references. A
  // difference would make the mesh comparisons below meaningless, so it ends the test.
  ASSERT_EQ(g.Sum(), IsoReference(c.name, "sum"));
  for (bool high : {false, true}) {
    MCSplitsHighVoxels = high;
    ASSERT_EQ(Build(c.builder, 1000, g), 0);
    if (c.countsEqual) {
      EXPECT_EQ(static_cast<double>(m.vertices.size()), IsoReference(c.name, "points"));
      // CrossedEdges counts on the stored grid. For the capped builder the count would have to be
      // made on the volume with its border at 0, so this check is for the plain one.
      if (c.builder == Plain) {
        EXPECT_EQ(static_cast<int64_t>(m.vertices.size()), CrossedEdges(g, 1000.1f));
      }
    }
    EXPECT_TRUE(ClosedAndConsistent(m));
    EXPECT_GT(SignedVolume(m), 0);
    // Area is compared within one percent, not exactly, since polygons may be split along other
    // diagonals and the sliver-free builder moves vertices.
    EXPECT_NEAR(SurfaceArea(m), IsoReference(c.name, "area"), 0.01 * IsoReference(c.name, "area"));
    // MeshVolume reports thousandths of the coordinate volume; positive when facing out.
    EXPECT_NEAR(m.MeshVolume() * 1000, IsoReference(c.name, "volume"),
                0.01 * IsoReference(c.name, "volume"));
  }
}

// nibabel's test image anatomical.nii, a head scan nobody here wrote: the surface meets the
// grid border, so only counts and area are compared.
TEST_F(MarchingCubesTest, AHeadScanAgreesWithFlyingEdges)
{
  std::ifstream in(std::string(MORVANE_TEST_DATA) + "/mesh/isosurface/nibabel_anatomical.u16",
                   std::ios::binary);
  TestGrid g = MakeGrid(33, 41, 25);
  // Fills the grid with raw 16-bit values in the machine's own byte order: 33 x 41 x 25 = 33825
  // voxels, or 67650 bytes.
  in.read(reinterpret_cast<char*>(g.voxels.data()),
          static_cast<std::streamsize>(g.voxels.size() * 2));
  // A missing file and one that ends too early both leave the stream in a failed state, so this
  // covers the two cases.
  ASSERT_TRUE(in);
  ASSERT_EQ(g.Sum(), IsoReference("anatomical", "sum"));
  for (bool high : {false, true}) {
    MCSplitsHighVoxels = high;
    ASSERT_EQ(Build(Plain, 8000, g), 0);
    EXPECT_EQ(static_cast<double>(m.vertices.size()), IsoReference("anatomical", "points"));
    EXPECT_EQ(static_cast<int64_t>(m.vertices.size()), CrossedEdges(g, 8000.1f));
    EXPECT_NEAR(SurfaceArea(m), IsoReference("anatomical", "area"),
                0.01 * IsoReference("anatomical", "area"));
  }
}

// The cases are named by their index because sphere and torus occur twice, and GoogleTest requires
// unique names within a suite.
INSTANTIATE_TEST_SUITE_P(Volumes, MarchingCubesReferenceTest,
                         ::testing::Values(ReferenceCase{"sphere", Ball, Plain, true},
                                           ReferenceCase{"sphere", Ball, NoSkinny, false},
                                           ReferenceCase{"torus", TorusGrid, Plain, true},
                                           ReferenceCase{"torus", TorusGrid, NoSkinny, false},
                                           ReferenceCase{"cut_sphere_capped", CutBall, Capped,
                                                         true}),
                         [](const auto& info) { return std::to_string(info.index); });

}  // namespace

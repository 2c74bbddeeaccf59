// The walks that score cross-section points on their triangles: along a row of peak
// attribute on a flat grid, along the crest of a roof of two planes, and along an edge
// of a cube, whose side faces stand upright on the x-y plane.
#include <cmath>
#include <functional>
#include <limits>
#include <map>

#include <gtest/gtest.h>

#include "math/geometry/matrix_ops.h"
#include "mesh/analysis/crest_walks.h"
#include "mesh/support/mesh_fixtures.h"

namespace {

// x from 0 to 60 and y from -10 to 10 in unit steps, z = height(y), faces up.
void BuildGrid(TMeshSurface& m, double spacing, const std::function<double(double)>& height)
{
  BuildHeightField(m, 61, 21, 0, -10 * spacing, spacing, height);
}

// The cube [0, 40]^3 with every face a grid of 10 x 10 squares, wound outwards.
void BuildFineCube(TMeshSurface& m)
{
  constexpr int32_t n = 10;
  constexpr float L = 40;
  std::vector<vector3> pts;
  std::vector<Tri> tris;
  std::map<std::array<int32_t, 3>, int32_t> index;
  const auto vertex = [&](const vector3& p) {
    const std::array<int32_t, 3> key{int32_t(std::lround(p[0])), int32_t(std::lround(p[1])),
                                     int32_t(std::lround(p[2]))};
    const auto [at, added] = index.emplace(key, int32_t(pts.size()));
    if (added) pts.push_back(p);
    return at->second;
  };
  // Each face: origin and two edges whose cross product points out of the cube.
  const vector3 faces[6][3] = {{{0, 0, L}, {L, 0, 0}, {0, L, 0}}, {{0, 0, 0}, {0, L, 0}, {L, 0, 0}},
                               {{0, L, 0}, {0, 0, L}, {L, 0, 0}}, {{0, 0, 0}, {L, 0, 0}, {0, 0, L}},
                               {{L, 0, 0}, {0, L, 0}, {0, 0, L}}, {{0, 0, 0}, {0, 0, L}, {0, L, 0}}};
  for (const auto& f : faces) {
    const auto at = [&](int32_t i, int32_t j) {
      vector3 p;
      for (size_t k = 0; k < 3; ++k) p[k] = f[0][k] + f[1][k] * float(i) / n + f[2][k] * float(j) / n;
      return vertex(p);
    };
    for (int32_t i = 0; i < n; ++i)
      for (int32_t j = 0; j < n; ++j) {
        tris.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
        tris.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
      }
  }
  BuildMesh(m, pts, tris);
  m.CalculateVertexNormalsFromFaces(true);
}

void ExpectPoint(const vectord3& got, const vectord3& want, double tol, size_t k)
{
  for (size_t a = 0; a < 3; ++a) EXPECT_NEAR(got[a], want[a], tol) << "point " << k << " axis " << a;
}

// attr = 1 - |y| / 10: the best score tanh(2) lies on the row y = 0.
void SetRowPeak(TMeshSurface& m)
{
  for (TMeshVertex& v : m.vertices) v.attr = float(1 - std::fabs(v.y) / 10);
}

TEST(CrestWalks, AlongCrestStepsOntoThePeakRow)
{
  // From (10.5, 3) heading +x: the first section x = 20.5 meets the row at (20.5, 0); the
  // next heading (10, -3) / sqrt 109 puts the section's crossing with the row sqrt 109
  // further; after that the heading is +x and each step 10. The fourth step would pass
  // 35 (2 sqrt 109 + 20 > 35) and is not taken. Moved by a pose, the walk moves with it.
  const double r = std::sqrt(109.0);
  for (const vectord3 shift : {vectord3{0, 0, 0}, vectord3{100, -50, 7}}) {
    TMeshSurface grid;
    BuildGrid(grid, 1, [](double) { return 0.0; });
    SetRowPeak(grid);
    grid.theMatrix = MatrixTranslate4x4D(MatrixIdentity4x4D(), shift[0], shift[1], shift[2], true);
    const auto at = [&](double x, double y) { return vectord3{x + shift[0], y + shift[1], shift[2]}; };
    TVd3Array walk;
    grid.WalkAlongCrest(at(10.5, 3), {1, 0, 0}, 10, 20, 0.9, 1.0, 35, walk);
    ASSERT_EQ(walk.size(), 4u) << shift[0];
    const TVd3Array want{at(10.5, 3), at(20.5, 0), at(20.5 + r, 0), at(30.5 + r, 0)};
    for (size_t k = 0; k < walk.size(); ++k) ExpectPoint(walk[k], want[k], 1e-4, k);
  }
}

TEST(CrestWalks, ScoreWindowLengthLimitAndMissingAttributes)
{
  TMeshSurface grid;
  BuildGrid(grid, 1, [](double) { return 0.0; });
  SetRowPeak(grid);
  TVd3Array walk;
  // A window above every score: only the start.
  grid.WalkAlongCrest({10.5, 3, 0}, {1, 0, 0}, 10, 20, 0.97, 1.0, 0, walk);
  EXPECT_EQ(walk.size(), 1u);
  // No length limit: 99 steps of 0.5 along the row, then the walk ends with 100 points.
  grid.WalkAlongCrest({0.25, 0, 0}, {1, 0, 0}, 0.5, 20, 0.9, 1.0, 0, walk);
  ASSERT_EQ(walk.size(), 100u);
  ExpectPoint(walk.back(), {49.75, 0, 0}, 1e-4, 99);
  // Attributes that are not numbers score 0: inside a window about 0 the walk goes on,
  // in one above 0 it stops at once.
  for (TMeshVertex& v : grid.vertices) v.attr = std::numeric_limits<float>::quiet_NaN();
  grid.WalkAlongCrest({10.5, 0, 0}, {1, 0, 0}, 10, 20, -0.5, 0.5, 0, walk);
  EXPECT_GT(walk.size(), 2u);
  grid.WalkAlongCrest({10.5, 0, 0}, {1, 0, 0}, 10, 20, 0.1, 1.0, 25, walk);
  EXPECT_EQ(walk.size(), 1u);
  // A mesh without triangles gives no section.
  TMeshSurface empty;
  empty.WalkAlongCrest({0, 0, 0}, {1, 0, 0}, 10, 20, -1, 1, 0, walk);
  EXPECT_EQ(walk, (TVd3Array{{0, 0, 0}}));
}

TEST(CrestWalks, AlongCrestCountsCornersOfTheSmallestWeight)
{
  // In squares of 1e6, the first section x = 2e6 - 4 lies 4 from the column x = 2e6: each
  // of its points has a weight of 4e-6 on the corners of the column x = 1e6. Every other
  // attribute is 0, so the best score is 4e-6 tanh(2 attr) of that column's attribute:
  // above the window [-1, 0] when it is 1, and 0, inside it, when it is 0.
  struct Case {
    float columnAttr;
    bool stops;
  };
  for (const Case c : {Case{1, true}, Case{0, false}}) {
    TMeshSurface grid;
    BuildGrid(grid, 1e6, [](double) { return 0.0; });
    for (TMeshVertex& v : grid.vertices) v.attr = v.x == 1e6f ? c.columnAttr : 0;
    TVd3Array walk;
    grid.WalkAlongCrest({1e6 - 4, 3e5, 0}, {1, 0, 0}, 1e6, 2e7, -1, 0, 0, walk);
    EXPECT_EQ(walk.size() == 1, c.stops) << c.columnAttr;
  }
}

TEST(CrestWalks, OnEdgeFollowsTheCrestOfARoof)
{
  // z = 50 - |y| / 2 in squares of 5: the mean curvature is largest on the crest y = 0.
  TMeshSurface roof;
  BuildGrid(roof, 5, [](double y) { return 50 - std::fabs(y) / 2; });
  TVd3Array walk;
  roof.WalkOnEdge({52.5, 15, 42.5}, {1, 0, 0}, 50, 100, 0.05, 1.0, 200, walk);
  ASSERT_GE(walk.size(), 4u);
  ExpectPoint(walk[1], {102.5, 0, 50}, 1e-3, 1);
  for (size_t k = 2; k < walk.size(); ++k) {
    EXPECT_NEAR(walk[k][1], 0, 1e-3) << k;
    EXPECT_NEAR(walk[k][2], 50, 1e-3) << k;
    EXPECT_GT(walk[k][0], walk[k - 1][0] + 40) << k;
  }
}

TEST(CrestWalks, OnEdgeFollowsAnEdgeOfACube)
{
  // From 2 off an edge, heading along it: the section 4 ahead crosses the edge at its
  // best; the next step ahead leaves the cube sideways and its closest point lies on the
  // edge 16 / sqrt 20 further; then steps of 4 along the edge. Along the upright edge
  // every candidate lies on a face standing upright on the x-y plane.
  TMeshSurface cube;
  BuildFineCube(cube);
  const double a = 9 + 16 / std::sqrt(20.0);
  struct Case {
    const char* edge;
    vectord3 start, heading;
    std::function<vectord3(double)> on;  // the edge's point at a length along it
  };
  const Case cases[] = {
      {"top", {5, 38, 40}, {1, 0, 0}, [](double t) { return vectord3{t, 40, 40}; }},
      {"upright", {38, 40, 5}, {0, 0, 1}, [](double t) { return vectord3{40, 40, t}; }},
  };
  for (const Case& c : cases) {
    TVd3Array walk;
    cube.WalkOnEdge(c.start, c.heading, 4, 6, 0.1, 1.0, 18, walk);
    const TVd3Array want{c.start, c.on(9), c.on(a), c.on(a + 4), c.on(a + 8)};
    ASSERT_EQ(walk.size(), want.size()) << c.edge;
    for (size_t k = 0; k < walk.size(); ++k) ExpectPoint(walk[k], want[k], 1e-3, k);
  }
}

}  // namespace

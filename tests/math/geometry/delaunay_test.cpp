#include "math/geometry/delaunay.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <set>

#include <gtest/gtest.h>

#include "fixture_lines.h"
#include "math/geometry/predicates.h"

namespace {

using TTriangles = std::vector<std::array<int, 3>>;

std::set<std::array<int, 3>> Sorted(const TTriangles& tris)
{
  std::set<std::array<int, 3>> out;
  for (auto t : tris) {
    std::sort(t.begin(), t.end());
    out.insert(t);
  }
  return out;
}

// A proper Delaunay triangulation: counter-clockwise triangles, every directed
// edge used once, the triangles' area equal to the area inside the boundary
// edges (so none overlap), every point a vertex, and every inner edge locally
// Delaunay, which makes the whole one Delaunay.
void ExpectDelaunay(const std::vector<vectord2>& p, const TTriangles& tris, size_t distinctPoints)
{
  std::map<std::pair<int, int>, int> opposite;
  std::set<int> used;
  double area = 0;
  for (const auto& t : tris) {
    ASSERT_GT(Orient2D(p[t[0]], p[t[1]], p[t[2]]), 0);
    area += Orient2D(p[t[0]], p[t[1]], p[t[2]]) / 2;
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(opposite.emplace(std::make_pair(t[(i + 1) % 3], t[(i + 2) % 3]), t[i]).second);
      used.insert(t[i]);
    }
  }
  EXPECT_EQ(used.size(), distinctPoints);
  double hullArea = 0;
  for (const auto& [edge, apex] : opposite) {
    const auto twin = opposite.find({edge.second, edge.first});
    if (twin == opposite.end()) {
      const vectord2 &a = p[edge.first], &b = p[edge.second];
      hullArea += (a[0] * b[1] - b[0] * a[1]) / 2;
    } else {
      ASSERT_LE(InCircle(p[edge.first], p[edge.second], p[apex], p[twin->second]), 0);
    }
  }
  EXPECT_NEAR(area, hullArea, 1e-9 * std::max(1.0, std::fabs(hullArea)));
}

}  // namespace

TEST(Delaunay, MatchesScipyOnGeneralPosition)
{
  const auto pointRows = FixtureRows("geometry_delaunay.txt", "points");
  const auto triRows = FixtureRows("geometry_delaunay.txt", "triangles");
  ASSERT_EQ(pointRows.size(), 4u);
  ASSERT_EQ(triRows.size(), pointRows.size());
  for (size_t s = 0; s < pointRows.size(); ++s) {
    std::vector<vectord2> pts;
    for (size_t i = 0; i < pointRows[s].size(); i += 2)
      pts.push_back({pointRows[s][i], pointRows[s][i + 1]});
    std::set<std::array<int, 3>> expected;
    for (size_t i = 0; i < triRows[s].size(); i += 3)
      expected.insert({int(triRows[s][i]), int(triRows[s][i + 1]), int(triRows[s][i + 2])});
    EXPECT_EQ(Sorted(DelaunayTriangles(pts)), expected) << "set " << s;
  }
}

TEST(Delaunay, SmallCases)
{
  // Three points: one triangle. Square corners: two triangles, not the four
  // overlapping ones of an all-triples test. Square and centre: four fans.
  EXPECT_EQ(Sorted(DelaunayTriangles({{0, 0}, {4, 1}, {1, 3}})),
            (std::set<std::array<int, 3>>{{0, 1, 2}}));
  const TTriangles square = DelaunayTriangles({{0, 0}, {2, 0}, {2, 1}, {0, 1}});
  EXPECT_EQ(square.size(), 2u);
  ExpectDelaunay({{0, 0}, {2, 0}, {2, 1}, {0, 1}}, square, 4);
  EXPECT_EQ(Sorted(DelaunayTriangles({{0, 0}, {2, 0}, {2, 2}, {0, 2}, {1, 1}})),
            (std::set<std::array<int, 3>>{{0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {0, 3, 4}}));
}

TEST(Delaunay, DegenerateInputsGiveNoTrianglesOrSkipPoints)
{
  const double nan = std::nan("");
  EXPECT_TRUE(DelaunayTriangles({}).empty());
  EXPECT_TRUE(DelaunayTriangles({{0, 0}, {1, 1}}).empty());
  EXPECT_TRUE(DelaunayTriangles({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {1, 1}}).empty());
  EXPECT_TRUE(DelaunayTriangles({{5, 5}, {5, 5}, {5, 5}}).empty());
  EXPECT_TRUE(DelaunayTriangles({{0, 0}, {nan, 1}, {1, 0}, {1, INFINITY}}).empty());
  // Repeats and non-finite points are left out; the first of equal points stays.
  const TTriangles t = DelaunayTriangles({{0, 0}, {0, 0}, {3, 0}, {nan, nan}, {0, 3}, {3, 0}});
  EXPECT_EQ(Sorted(t), (std::set<std::array<int, 3>>{{0, 2, 4}}));
}

TEST(Delaunay, CocircularGridAndCollinearRunsTriangulateProperly)
{
  // An integer grid has four co-circular points in every cell; points on its
  // edges are collinear with the hull; the repeats sit on existing vertices.
  std::vector<vectord2> pts;
  for (int i = 0; i < 30; ++i)
    for (int j = 0; j < 30; ++j) pts.push_back({double(i), double(j)});
  std::mt19937 gen(5);
  std::shuffle(pts.begin(), pts.end(), gen);
  const size_t distinct = pts.size();
  for (int k = 0; k < 100; ++k) pts.push_back(pts[gen() % distinct]);
  const TTriangles tris = DelaunayTriangles(pts);
  EXPECT_EQ(tris.size(), 2u * 29 * 29);
  ExpectDelaunay(pts, tris, distinct);
}

TEST(Delaunay, LargeRandomSetIsDelaunay)
{
  std::mt19937_64 gen(11);
  std::uniform_real_distribution<double> u(-1, 1);
  std::vector<vectord2> pts(20000);
  for (auto& p : pts) p = {u(gen), u(gen)};
  // Points on a circle around the cloud make a hull with many co-circular points.
  for (int k = 0; k < 360; ++k) {
    const double a = k * M_PI / 180;
    pts.push_back({3 * std::cos(a), 3 * std::sin(a)});
  }
  ExpectDelaunay(pts, DelaunayTriangles(pts), pts.size());
}

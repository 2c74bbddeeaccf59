#include "math/geometry/convex_hull.h"

#include <algorithm>
#include <array>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "fixture_lines.h"
#include "framework/program/progress_gauge.h"
#include "math/geometry/predicates.h"
#include "math/geometry/vector_ops.h"

namespace {

class RecordingGauge : public TProgressGauge {
public:
  int32_t Position() const override { return position; }
  void SetPosition(int32_t p) override
  {
    // Never runs backwards after the start, beyond the one step past that shows a new
    // position at once.
    EXPECT_GE(p, position - 1);
    position = p;
    positions.push_back(p);
  }
  int32_t Max() const override { return max; }
  void SetMax(int32_t m) override { max = m; }
  int32_t position = 0;
  int32_t max = 0;
  std::vector<int32_t> positions;
};

// Volume enclosed by the triangles (divergence theorem); positive when every
// face is counter-clockwise seen from outside.
double Volume(const TVd3Array& t)
{
  double v = 0;
  for (size_t i = 0; i < t.size(); i += 3)
    v += VectorDot3D(t[i], VectorCross3D(t[i + 1], t[i + 2])) / 6;
  return v;
}

// Every point lies on the inner side of, or on, every face.
void ExpectAllInside(const TVd3Array& t, const TVd3Array& pts)
{
  for (size_t i = 0; i < t.size(); i += 3)
    for (const vectord3& p : pts) ASSERT_GE(Orient3DSign(t[i], t[i + 1], t[i + 2], p), 0);
}

TVd3Array CubeCorners()
{
  TVd3Array c;
  for (int i = 0; i < 8; ++i)
    c.push_back({double(i & 1), double((i >> 1) & 1), double((i >> 2) & 1)});
  return c;
}

}  // namespace

TEST(ConvexHull, MatchesQhullOnGeneralPosition)
{
  const auto pointRows = FixtureRows("geometry_hull.txt", "points");
  const auto faceRows = FixtureRows("geometry_hull.txt", "faces");
  const auto volumes = FixtureRows("geometry_hull.txt", "volume");
  ASSERT_EQ(pointRows.size(), 3u);
  for (size_t s = 0; s < pointRows.size(); ++s) {
    TVd3Array original;
    for (size_t i = 0; i < pointRows[s].size(); i += 3)
      original.push_back({pointRows[s][i], pointRows[s][i + 1], pointRows[s][i + 2]});
    TVd3Array pts = original, tris;
    RecordingGauge gauge;
    ASSERT_EQ(ConvexHull3D(pts, tris, &gauge), 0);
    EXPECT_EQ(gauge.max, 64);
    EXPECT_LE(gauge.position, 64);
    std::set<std::array<int, 3>> got, expected;
    for (size_t i = 0; i < tris.size(); i += 3) {
      std::array<int, 3> f;
      for (int k = 0; k < 3; ++k)
        f[k] = int(std::find(original.begin(), original.end(), tris[i + k]) - original.begin());
      std::sort(f.begin(), f.end());
      got.insert(f);
    }
    for (size_t i = 0; i < faceRows[s].size(); i += 3)
      expected.insert({int(faceRows[s][i]), int(faceRows[s][i + 1]), int(faceRows[s][i + 2])});
    EXPECT_EQ(got, expected) << "set " << s;
    EXPECT_NEAR(Volume(tris), volumes[s][0], 1e-12 * volumes[s][0]);
    ExpectAllInside(tris, original);
  }
}

TEST(ConvexHull, CubeWithCentreAndDuplicates)
{
  TVd3Array pts = CubeCorners();
  pts.push_back({0.5, 0.5, 0.5});
  TVd3Array tris;
  ASSERT_EQ(ConvexHull3D(pts, tris, nullptr), 0);
  EXPECT_EQ(tris.size(), 36u);
  EXPECT_EQ(std::count(tris.begin(), tris.end(), vectord3{0.5, 0.5, 0.5}), 0);
  EXPECT_NEAR(Volume(tris), 1.0, 1e-15);
  ExpectAllInside(tris, pts);

  TVd3Array twice = CubeCorners();
  for (const vectord3& p : CubeCorners()) twice.push_back(p);
  ASSERT_EQ(ConvexHull3D(twice, tris, nullptr), 0);
  EXPECT_NEAR(Volume(tris), 1.0, 1e-15);
  ExpectAllInside(tris, twice);
}

TEST(ConvexHull, GridFullOfCoplanarAndCollinearPoints)
{
  // A 5 x 5 x 5 grid in shuffled order: most points lie on face planes and edge lines.
  TVd3Array pts;
  for (int i = 0; i < 125; ++i) pts.push_back({double(i % 5), double(i / 5 % 5), double(i / 25)});
  for (size_t i = 0; i < pts.size(); ++i) std::swap(pts[i], pts[(i * 37 + 11) % pts.size()]);
  const TVd3Array all = pts;
  TVd3Array tris;
  ASSERT_EQ(ConvexHull3D(pts, tris, nullptr), 0);
  EXPECT_NEAR(Volume(tris), 64.0, 1e-12);
  ExpectAllInside(tris, all);
}

TEST(ConvexHull, DegenerateInputLeavesOutputUntouched)
{
  const TVd3Array marker{{7, 7, 7}};
  TVd3Array tris = marker;
  TVd3Array three{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  EXPECT_EQ(ConvexHull3D(three, tris, nullptr), -1);
  TVd3Array flat{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0.3, 0.2, 0}};
  EXPECT_EQ(ConvexHull3D(flat, tris, nullptr), -2);
  TVd3Array line{{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {-1, -1, -1}};
  EXPECT_EQ(ConvexHull3D(line, tris, nullptr), -2);
  TVd3Array same(6, vectord3{1, 2, 3});
  EXPECT_EQ(ConvexHull3D(same, tris, nullptr), -2);
  EXPECT_EQ(tris, marker);
}

TEST(ConvexHull, ReordersTheCallersList)
{
  // Points 0 to 3 coplanar: the first later point off their plane takes place 3.
  TVd3Array pts{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0.5, 0.5, 0}, {0, 0, 1}, {1, 1, 1}};
  TVd3Array tris;
  ASSERT_EQ(ConvexHull3D(pts, tris, nullptr), 0);
  EXPECT_EQ(pts[3], (vectord3{0, 0, 1}));
  EXPECT_EQ(pts[5], (vectord3{1, 1, 0}));
  ExpectAllInside(tris, pts);

  // Tetrahedron corners plus an edge midpoint, the edge listed first: still a hull.
  TVd3Array tet{{0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {0, 2, 0}, {0, 0, 2}};
  ASSERT_EQ(ConvexHull3D(tet, tris, nullptr), 0);
  EXPECT_NEAR(Volume(tris), 8.0 / 6.0, 1e-15);
  ExpectAllInside(tris, tet);
}

TEST(ConvexHull, StepsTheBarOnlyWhenItsPositionAdvances)
{
  // 128 points of the moment curve (t, t^2, t^3), all on the hull. Point i shows
  // i*64 div 128 = i div 2, so points 4 to 127 step the bar to 2 .. 63, each new
  // position drawn at once (one past, then back).
  TVd3Array pts, tris;
  for (int t = 0; t < 128; ++t) pts.push_back({double(t), double(t * t), double(t * t * t)});
  RecordingGauge gauge;
  ASSERT_EQ(ConvexHull3D(pts, tris, &gauge), 0);
  std::vector<int32_t> expected{0};
  for (int32_t p = 2; p <= 63; ++p) {
    expected.push_back(p + 1);
    expected.push_back(p);
  }
  EXPECT_EQ(gauge.positions, expected);
  EXPECT_EQ(gauge.max, 64);
  EXPECT_EQ(tris.size(), 3u * (2 * 128 - 4));  // every point a vertex of the hull
}

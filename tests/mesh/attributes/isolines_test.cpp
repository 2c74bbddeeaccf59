// Isolines against VTK's contour filter on the cut sphere (crossing points, open and
// closed polylines) and the cases worked by hand on small strips.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "../support/mesh_fixtures.h"
#include "attribute_references.h"

namespace {

double FloatDistance(const vector3& a, const vector3& b)
{
  return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

// The square (0,0), (1,0), (1,1), (0,1) with these attributes at its corners, split along
// the diagonal 0-2 (or 1-3).
void BuildSquare(TMeshSurface& m, std::array<float, 4> attrs, bool otherDiagonal = false)
{
  const std::vector<Tri> tris = otherDiagonal ? std::vector<Tri>{{1, 2, 3}, {1, 3, 0}}
                                              : std::vector<Tri>{{0, 1, 2}, {0, 2, 3}};
  BuildMesh(m, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, tris);
  for (size_t i = 0; i < 4; ++i) m.vertices[i].attr = attrs[i];
}

}  // namespace

TEST(Isolines, MatchVtkContourPointsAndPolylineCounts)
{
  TMeshSurface m;
  LoadCutSphere(m);
  const std::vector<std::string> lines = AttributeReferenceLines();
  int blocks = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::istringstream head(lines[i]);
    std::string key;
    double tau;
    size_t polylines, loops, points, stripped;
    if (!(head >> key >> tau >> polylines >> loops >> points >> stripped) || key != "isolines") continue;
    ++blocks;
    SCOPED_TRACE("threshold " + std::to_string(tau));
    m.IsolineSegmentsFromAttributes({tau});
    EXPECT_EQ(m.isoLineSegments.size(), polylines);
    EXPECT_EQ(std::count_if(m.isoLineSegments.begin(), m.isoLineSegments.end(),
                            [](const TIsoLineSeg& s) { return s.loop; }),
              static_cast<std::ptrdiff_t>(loops));
    EXPECT_LE(m.isoLineSegments.size(), stripped);  // the stripper may leave one in pieces
    ASSERT_EQ(m.isoLinePoints.size(), points);
    std::vector<bool> used(points);
    for (size_t k = 0; k < points; ++k) {
      std::istringstream row(lines[i + 1 + k]);
      vector3 p{};
      row >> p[0] >> p[1] >> p[2];
      size_t best = 0;
      for (size_t j = 1; j < points; ++j)
        if (FloatDistance(m.isoLinePoints[j], p) < FloatDistance(m.isoLinePoints[best], p))
          best = j;
      EXPECT_LT(FloatDistance(m.isoLinePoints[best], p), 1e-5);
      EXPECT_FALSE(used[best]) << "two reference points meet one crossing";
      used[best] = true;
    }
    // Consecutive points of one polyline lie in one triangle, so never farther apart than
    // the longest edge of this mesh (about 0.08).
    for (const TIsoLineSeg& seg : m.isoLineSegments) {
      for (int32_t j = seg.sIdx; j < seg.eIdx; ++j)
        EXPECT_LT(FloatDistance(m.isoLinePoints[static_cast<size_t>(j)],
                                m.isoLinePoints[static_cast<size_t>(j + 1)]),
                  0.1);
      if (seg.loop) {
        EXPECT_LT(FloatDistance(m.isoLinePoints[static_cast<size_t>(seg.sIdx)],
                                m.isoLinePoints[static_cast<size_t>(seg.eIdx)]),
                  0.1);
      }
    }
  }
  EXPECT_EQ(blocks, 20);
}

TEST(Isolines, SquareGivesOneOpenPolylineInOrderFromEitherDiagonal)
{
  for (bool other : {false, true}) {
    TMeshSurface m;
    BuildSquare(m, {0, 1, 1, 0}, other);
    m.IsolineSegmentsFromAttributes({0.5});
    ASSERT_EQ(m.isoLineSegments.size(), 1u);
    const TIsoLineSeg seg = m.isoLineSegments[0];
    EXPECT_FALSE(seg.loop);
    EXPECT_EQ(seg.sIdx, 0);
    ASSERT_EQ(seg.eIdx, 2);
    // Boundary, diagonal, opposite boundary: the middle point is the diagonal's midpoint.
    EXPECT_NEAR(m.isoLinePoints[1][1], 0.5, 1e-6);
    EXPECT_NEAR(std::abs(m.isoLinePoints[0][1] - m.isoLinePoints[2][1]), 1.0, 1e-6);
    for (const vector3& p : m.isoLinePoints) EXPECT_NEAR(p[0], 0.5, 1e-6);
  }
}

TEST(Isolines, ClosedSphereGivesOneLoop)
{
  TMeshSurface m;
  LoadCutSphere(m);
  // Height on the sphere: below the cut each level is one ring round it.
  for (TMeshVertex& v : m.vertices) v.attr = v.z;
  m.IsolineSegmentsFromAttributes({-0.2});
  ASSERT_EQ(m.isoLineSegments.size(), 1u);
  EXPECT_TRUE(m.isoLineSegments[0].loop);
  // Round the pole: one loop through the triangles of its fan.
  m.IsolineSegmentsFromAttributes({-0.499});
  ASSERT_EQ(m.isoLineSegments.size(), 1u);
  EXPECT_TRUE(m.isoLineSegments[0].loop);
  EXPECT_EQ(m.isoLineSegments[0].eIdx + 1, 40);
}

TEST(Isolines, VertexAtThresholdOrWithoutAttributeCutsThePolyline)
{
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // A strip of four squares along x; attribute rising along y. Vertex 4 (the bottom of the
  // middle column) carries the threshold or nothing.
  for (float middle : {0.5f, nan}) {
    TMeshSurface m;
    std::vector<vector3> pts;
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 5; ++x) pts.push_back({static_cast<float>(x), static_cast<float>(y), 0});
    std::vector<Tri> tris;
    for (int x = 0; x < 4; ++x) tris.push_back({x, x + 1, x + 6}), tris.push_back({x, x + 6, x + 5});
    BuildMesh(m, pts, tris);
    for (size_t i = 0; i < 10; ++i) m.vertices[i].attr = i < 5 ? 0.0f : 1.0f;
    m.IsolineSegmentsFromAttributes({0.5});
    ASSERT_EQ(m.isoLineSegments.size(), 1u);
    m.vertices[2].attr = middle;
    m.IsolineSegmentsFromAttributes({});
    EXPECT_EQ(m.isoLineSegments.size(), 2u) << "middle " << middle;
    for (const TIsoLineSeg& seg : m.isoLineSegments) EXPECT_FALSE(seg.loop);
  }
}

TEST(Isolines, SignsStoredThresholdsAndAddedSegments)
{
  TMeshSurface m;
  BuildSquare(m, {0, 1, 1, 0});
  m.IsolineSegmentsFromAttributes({});
  EXPECT_TRUE(m.isoLineSegments.empty());

  m.IsolineSegmentsFromAttributes({0.5, 0.2, 0.9});
  ASSERT_EQ(m.isoLineSegments.size(), 3u);
  EXPECT_EQ(m.isoLineSegments[0].sign, 0);
  EXPECT_EQ(m.isoLineSegments[1].sign, -1);
  EXPECT_EQ(m.isoLineSegments[2].sign, 1);
  EXPECT_EQ(m.isoLineSegments[2].sIdx, 6);
  EXPECT_EQ(m.isoLinePoints.size(), 9u);

  m.AddIsoline({1, 2, 3}, {4, 5, 6});
  ASSERT_EQ(m.isoLineSegments.size(), 4u);
  EXPECT_EQ(m.isoLineSegments[3].sIdx, 9);
  EXPECT_EQ(m.isoLineSegments[3].eIdx, 10);
  EXPECT_EQ(m.isoLinePoints[10], (vector3{4, 5, 6}));

  // The attributes change; an empty list recomputes with 0.5, 0.2, 0.9 and drops the segment.
  for (TMeshVertex& v : m.vertices) v.attr = 0.6f - v.attr * 0.2f;
  m.IsolineSegmentsFromAttributes({});
  EXPECT_EQ(m.isoLinesThresholds, (T1DDoubleVector{0.5, 0.2, 0.9}));
  ASSERT_EQ(m.isoLineSegments.size(), 1u);
  EXPECT_EQ(m.isoLineSegments[0].sign, 0);
  EXPECT_EQ(m.isoLinePoints.size(), 3u);
}

// The queries of the segment-classifying booleans: the ray-cast inside test on a cube
// either way round, the flood of one piece, and the crossings between two flagged cubes
// of one mesh against every pair tested directly.

#include <utility>

#include <gtest/gtest.h>

#include "math/geometry/predicates.h"
#include "mesh/support/mesh_fixtures.h"

namespace {

// Directions that meet no edge or corner of the unit cube from its centre.
const TV3Array SkewRays{{0.3f, 0.5f, 0.8f}, {-0.7f, 0.2f, 0.4f}, {0.1f, -0.9f, 0.3f}, {0.2f, 0.3f, -0.6f},
                        {-0.4f, -0.5f, 0.1f}};

TEST(SegmentQueries, InsideByTheSideOfTheFirstTriangleEachRayMeets)
{
  TMeshSurface cube, reversed;
  BuildCube(cube);
  BuildCube(reversed);
  for (size_t t = 0; t < 12; ++t) std::swap(reversed.edges[3 * t + 1].v, reversed.edges[3 * t + 2].v);
  EXPECT_TRUE(cube.IsInside({0.5, 0.5, 0.5}, 0, SkewRays));
  EXPECT_FALSE(cube.IsInside({2, 0.4, 0.45}, 0, SkewRays)) << "outside: misses or front faces";
  EXPECT_FALSE(reversed.IsInside({0.5, 0.5, 0.5}, 0, SkewRays)) << "wound inwards";
  EXPECT_FALSE(cube.IsInside({0.5, 0.5, 0.5}, 0, {})) << "no ray";
  cube.groupingTris.assign(12, 3);
  EXPECT_TRUE(cube.IsInside({0.5, 0.5, 0.5}, 2, SkewRays));
  EXPECT_FALSE(cube.IsInside({0.5, 0.5, 0.5}, 4, SkewRays)) << "no triangle in the subset";
}

// A point on the bottom face looks past its own triangle: rays upwards leave through
// the top face, rays downwards meet nothing.
TEST(SegmentQueries, APointOnTheSurfaceLooksPastItsOwnTriangle)
{
  TMeshSurface cube;
  BuildCube(cube);
  const TV3Array up{{0.1f, 0.2f, 1}, {-0.2f, 0.1f, 1}, {0.15f, -0.1f, 1}};
  const TV3Array down{{0.1f, 0.2f, -1}, {-0.2f, 0.1f, -1}, {0.15f, -0.1f, -1}};
  EXPECT_TRUE(cube.IsInside({0.4, 0.45, 0}, 0, up));
  EXPECT_FALSE(cube.IsInside({0.4, 0.45, 0}, 0, down));
}

TEST(SegmentQueries, TheFloodTakesOnePieceAndStopsAtFlaggedTriangles)
{
  TMeshSurface m;
  BuildTwoTetrahedra(m);  // two pieces joined at vertex 0 only
  T1DIntegerArray samples;
  EXPECT_EQ(m.SelectContinuousSegment(-1, 32, samples), 0);
  EXPECT_EQ(samples, T1DIntegerArray(10, -1));
  EXPECT_EQ(m.SelectContinuousSegment(0, 32, samples), 4);
  int32_t flagged = 0;
  for (uint8_t g : m.groupingTris) flagged += (g & 32) != 0;
  EXPECT_EQ(flagged, 4);
  int32_t filled = 0;
  for (size_t k = 0; k < samples.size(); ++k) {
    if (samples[k] < 0) continue;
    ++filled;
    for (size_t j = 0; j < k; ++j) EXPECT_NE(samples[j], samples[k]);
  }
  EXPECT_GE(filled, 1);
  EXPECT_LE(filled, 4);
  for (size_t k = size_t(filled); k < 10; ++k) EXPECT_EQ(samples[k], -1);
  EXPECT_EQ(m.SelectContinuousSegment(0, 32, samples), 1) << "flagged neighbours are walls";
}

// More than the queue's first 1000 places: every triangle of a strip of 1200 is reached,
// and the samples come in the order of the flood, one square further along each time.
TEST(SegmentQueries, TheFloodOfALongStripReachesEveryTriangleInOrder)
{
  TMeshSurface m;
  BuildStrip(m, 600);
  T1DIntegerArray samples;
  EXPECT_EQ(m.SelectContinuousSegment(0, 32, samples), 1200);
  for (uint8_t g : m.groupingTris) EXPECT_EQ(g & 32, 32);
  for (size_t k = 0; k < 10; ++k) {
    ASSERT_GE(samples[k], 0) << k;
    EXPECT_EQ(m.vertices[size_t(samples[k])].x, float(k)) << k;
    EXPECT_EQ(m.vertices[size_t(samples[k])].y, 0.0f) << k;
  }
}

TEST(SegmentQueries, CrossingsBetweenTwoFlaggedPartsAreThoseOfEveryPair)
{
  TMeshSurface a, b;
  BuildCube(a);
  BuildCube(b);
  for (TMeshVertex& v : b.vertices) v.x += 0.5f, v.y += 0.5f, v.z += 0.5f;
  a.UnionSimpleMesh(b.vertices, b.edges);
  a.groupingTris.assign(24, 64);
  for (size_t t = 0; t < 12; ++t) a.groupingTris[t] = 128;
  a.groupingTris[0] |= 32;  // kept: flags are only added
  const T1DByteVector before = a.groupingTris;
  const auto corner = [&a](size_t h) {
    const TMeshVertex& v = a.vertices[size_t(a.edges[h].v)];
    return vectord3{v.x, v.y, v.z};
  };
  a.IntersectMeshTriBoolean(128, 64, 32);
  int32_t marked = 0;
  for (size_t t = 0; t < 12; ++t) {
    bool crosses = false;
    for (size_t c = 12; c < 24; ++c)
      crosses = crosses || TriTriIntersectRobust(corner(3 * t), corner(3 * t + 1), corner(3 * t + 2), corner(3 * c),
                                                 corner(3 * c + 1), corner(3 * c + 2));
    EXPECT_EQ(a.groupingTris[t], uint8_t(before[t] | (crosses ? 32 : 0))) << t;
    marked += crosses;
    // The faces at x, y or z = 0 lie outside the other cube.
    bool onLowFace = true;
    for (size_t axis = 0; axis < 3; ++axis) {
      onLowFace = true;
      for (size_t k = 0; k < 3; ++k) onLowFace = onLowFace && corner(3 * t + k)[axis] == 0;
      if (onLowFace) break;
    }
    if (onLowFace) {
      EXPECT_FALSE(crosses) << t;
    }
  }
  EXPECT_GE(marked, 3);
  for (size_t c = 12; c < 24; ++c) EXPECT_EQ(a.groupingTris[c], 64) << "the cutting part is not marked";
}

// A triangle carrying both masks is cut and cuts: two crossing triangles of both parts
// mark each other, while on its own such a triangle (coplanar with itself) stays as it
// was; without a cutting triangle nothing changes.
TEST(SegmentQueries, TrianglesOfBothPartsMarkEachOtherAndNoCutterMarksNothing)
{
  TMeshSurface two;
  BuildMesh(two, {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0.5f, 0.5f, -1}, {0.5f, 0.5f, 1}, {3, 3, 0}},
            {{0, 1, 2}, {3, 5, 4}});
  two.groupingTris.assign(2, 128 | 64);
  two.IntersectMeshTriBoolean(128, 64, 32);
  EXPECT_EQ(two.groupingTris, T1DByteVector(2, 128 | 64 | 32));
  TMeshSurface one;
  BuildMesh(one, {{0, 0, 0}, {1, 0, 0.5f}, {0, 1, 0.3f}}, {{0, 1, 2}});
  one.groupingTris.assign(1, 128 | 64);
  one.IntersectMeshTriBoolean(128, 64, 32);
  EXPECT_EQ(one.groupingTris[0], 128 | 64);
  TMeshSurface cube;
  BuildCube(cube);
  cube.groupingTris.assign(12, 128);
  cube.IntersectMeshTriBoolean(128, 64, 32);
  EXPECT_EQ(cube.groupingTris, T1DByteVector(12, 128));
}

// A cutting triangle lying in the plane x = 1 crosses a triangle of z = 0 along that
// triangle's border at x = 1. The flat cutter's box only touches the hierarchy's box
// there, so it is skipped and marks nothing; the other way round the boxes overlap and
// the crossing is marked.
TEST(SegmentQueries, ACutterWhoseBoxOnlyTouchesTheOthersMarksNothing)
{
  const std::vector<vector3> corners{{1, -1, 0}, {1, 1, 0},    {3, 0, 0},
                                     {1, 0, -1}, {1, 0.5f, 1}, {1, -0.5f, 1}};
  ASSERT_TRUE(TriTriIntersectRobust({1, -1, 0}, {1, 1, 0}, {3, 0, 0}, {1, 0, -1}, {1, 0.5, 1},
                                    {1, -0.5, 1}));
  struct Case {
    uint8_t flat, level;  // flags of the triangle in x = 1 and of the one in z = 0
    T1DByteVector marked;
  };
  for (const Case& c : {Case{64, 128, {128, 64}}, Case{128, 64, {64, 128 | 32}}}) {
    TMeshSurface m;
    BuildMesh(m, corners, {{0, 1, 2}, {3, 4, 5}});
    m.groupingTris = {c.level, c.flat};
    m.IntersectMeshTriBoolean(128, 64, 32);
    EXPECT_EQ(m.groupingTris, c.marked) << int(c.flat);
  }
}

}  // namespace

// Triangle soup to connected mesh: welding, numbering, the non-manifold warning and
// coordinates that defeat a hash built on their magnitude.

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "mesh/model/mesh_settings.h"
#include "mesh/support/mesh_fixtures.h"
#include "support/allocation_failures.h"

namespace {

const char* const NotManifold = "This mesh is not 2-manifold. Some functions are not supported. Try [Repair Mesh].";

class SoupTest : public ::testing::Test {
protected:
  void TearDown() override { AutoCorrectMeshTopology = true; }
  RecordingServices console;
  TMeshSurface m;
};

TEST_F(SoupTest, FewerThanThreePointsGiveAnEmptyMesh)
{
  EXPECT_TRUE(m.CreateFromTriSoup({{1, 2, 3}, {4, 5, 6}}));
  EXPECT_TRUE(m.vertices.empty());
  EXPECT_TRUE(m.edges.empty());
  EXPECT_TRUE(console.lines.empty());
}

TEST_F(SoupTest, SharedCornersAreWeldedInOrderOfFirstOccurrence)
{
  const vectord3 P{0, 0, 0}, Q{1, 0, 0}, R{0, 1, 0}, S{1, 1, 0};
  ASSERT_TRUE(m.CreateFromTriSoup({P, Q, R, R, Q, S, {9, 9, 9}}));
  ASSERT_EQ(m.vertices.size(), 4u);
  EXPECT_EQ(m.edges[0].v, 0);
  EXPECT_EQ(m.edges[1].v, 1);
  EXPECT_EQ(m.edges[2].v, 2);
  EXPECT_EQ(m.edges[5].v, 3);
  EXPECT_EQ(m.edges[2].e, 4);
  EXPECT_EQ(m.edges[4].e, 2);
  EXPECT_NEAR(m.vertices[3].nz, 1, 1e-6);
  EXPECT_EQ(m.boundingCoords[1][0], 1);  // the trailing point is no vertex
  EXPECT_TRUE(console.lines.empty());
}

TEST_F(SoupTest, ExactEqualityDecides)
{
  const vectord3 P{0, 0, 0}, Q{1, 0, 0}, R{0, 1, 0}, S{1, 1, 0};
  const vectord3 Qnext{std::nextafter(1.0, 2.0), 0, 0};
  AutoCorrectMeshTopology = false;  // R alone joins the two triangles
  ASSERT_TRUE(m.CreateFromTriSoup({P, Q, R, R, Qnext, S}));
  EXPECT_EQ(m.vertices.size(), 5u);
  EXPECT_EQ(m.vertices[4].x, m.vertices[1].x);  // the same Single position
  EXPECT_EQ(m.CountOpenEdges(), 6);

  ASSERT_TRUE(m.CreateFromTriSoup({{-0.0, 0, 0}, Q, R, R, Q, {0.0, 0, 0}}));
  EXPECT_EQ(m.vertices.size(), 3u);
  EXPECT_TRUE(std::signbit(m.vertices[0].x));  // the first one's value
}

TEST_F(SoupTest, ThreeTrianglesOnOneEdgeWarn)
{
  AutoCorrectMeshTopology = false;
  const TVd3Array soup = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 0}, {0, -1, 0},
                          {0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  ASSERT_TRUE(m.CreateFromTriSoup(soup));
  ASSERT_EQ(console.lines.size(), 1u);
  EXPECT_EQ(console.lines[0], NotManifold);
  EXPECT_EQ(console.priorities[0], 2);
  EXPECT_EQ(m.TriangleCount(), 3);
  EXPECT_EQ(m.edges[7].e, TwinNonManifold);
  EXPECT_TRUE(m.isNonManifold);

  AutoCorrectMeshTopology = true;
  console.lines.clear();
  ASSERT_TRUE(m.CreateFromTriSoup(soup));
  EXPECT_EQ(console.lines.size(), 4u);  // the warning and the repair's three lines
  EXPECT_EQ(m.TriangleCount(), 2);
}

TEST_F(SoupTest, ManyDistinctCornersStillWeld)
{
  AutoCorrectMeshTopology = false;
  TVd3Array soup;
  for (int t = 0; t < 2000; ++t)
    for (int c = 0; c < 3; ++c) soup.push_back({t * 0.5, c * 0.25, (t * 7 + c) % 13 * 1e-3});
  const size_t distinct = soup.size();
  for (size_t k = 0; k < distinct; ++k) soup.push_back(soup[distinct - 1 - k]);
  ASSERT_TRUE(m.CreateFromTriSoup(soup));
  ASSERT_EQ(m.vertices.size(), distinct);
  for (size_t k = 0; k < distinct; ++k) {
    EXPECT_EQ(m.edges[k].v, static_cast<int32_t>(k));
    EXPECT_EQ(m.edges[distinct + k].v, static_cast<int32_t>(distinct - 1 - k));
  }
}

// Fixed fault: a soup of zeros divided by a zero bound, and infinite or NaN coordinates
// turned the hash key into NaN, an undefined conversion; the welder now survives them.
TEST_F(SoupTest, DegenerateCoordinatesAreWeldedSafely)
{
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  AutoCorrectMeshTopology = false;
  ASSERT_TRUE(m.CreateFromTriSoup(TVd3Array(6, vectord3{0, 0, 0})));
  EXPECT_EQ(m.vertices.size(), 1u);
  ASSERT_TRUE(m.CreateFromTriSoup({{inf, 0, 0}, {1, 0, 0}, {0, 1, 0}, {inf, 0, 0}, {0, 1, 0}, {-inf, 2, 0}}));
  EXPECT_EQ(m.vertices.size(), 4u);
  ASSERT_TRUE(m.CreateFromTriSoup({{nan, 0, 0}, {1, 0, 0}, {0, 1, 0}, {nan, 0, 0}, {0, 1, 0}, {1, 0, 0}}));
  EXPECT_EQ(m.vertices.size(), 4u);  // NaN equals nothing, not even itself
  EXPECT_EQ(m.TriangleCount(), 2);
}

TEST_F(SoupTest, RunningOutOfMemoryKeepsTheOldMesh)
{
  BuildCube(m);
  TMeshSurface before;
  before.CopyDataFrom(m);
  const TVd3Array soup = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  bool ok = true;
  RunWithEachAllocationFailing([&] { ok = m.CreateFromTriSoup(soup); }, [&](bool failed) {
    if (failed && !ok) {
      EXPECT_TRUE(SameGeometry(m, before));
    }
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(m.TriangleCount(), 1);
}

}  // namespace

// The height field of a picture: heights, triangles facing +z, twins written from the grid
// equal to those Consolidate finds, and pictures without extent.

#include <gtest/gtest.h>

#include "mesh/support/mesh_fixtures.h"
#include "platform/bitmap.h"
#include "mesh/support/connect_twins.h"

namespace {

TEST(HeightFieldTest, WhiteRisesToHalfTheLongerSide)
{
  TMeshSurface m;
  ASSERT_EQ(m.CreateFromBitmap(Bitmap(2, 2, 0xFFFFFFFFu), 1, 1), 0);
  ASSERT_EQ(m.vertices.size(), 4u);
  for (const TMeshVertex& v : m.vertices) EXPECT_FLOAT_EQ(v.z, 1);
  ASSERT_EQ(m.TriangleCount(), 2);
  // Edge h runs from the v of the previous edge in its triangle to its own v, so edge 2 goes 1 to
  // 2 and edge 3 goes 2 to 1: they are twins on the shared diagonal, leaving 6 - 2 = 4 open.
  const int32_t expected[6] = {0, 1, 2, 1, 3, 2};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(m.edges[k].v, expected[k]);
  EXPECT_EQ(m.edges[2].e, 3);
  EXPECT_EQ(m.CountOpenEdges(), 4);
  EXPECT_GT(m.vertices[0].nz, 0.99f);

  // The longer side is 200 * 0.5 = 100, hence height 50; the last column lies at 199 * 0.5 = 99.5.
  ASSERT_EQ(m.CreateFromBitmap(Bitmap(200, 100, 0xFFFFFFFFu), 0.5, 0.5), 0);
  EXPECT_FLOAT_EQ(m.vertices[0].z, 50);
  EXPECT_FLOAT_EQ(m.vertices.back().x, 99.5f);
}

TEST(HeightFieldTest, TwinsAreThoseOfTheGrid)
{
  Bitmap picture(4, 3);
  // The grey peaks at 3 * 40 + 2 * 20 = 160, so the multiplication never carries into the next
  // channel.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) picture.SetPixel(x, y, 0xFF000000u | (x * 40 + y * 20) * 0x010101u);
  TMeshSurface m;
  ASSERT_EQ(m.CreateFromBitmap(picture, 1, 2), 0);
  EXPECT_FLOAT_EQ(m.vertices[4 * 2 + 3].y, 4);
  // Copied before ConnectTwins runs on m, so the loops below can compare both sets of links.
  const TMeshEdgeArray written = m.edges;
  std::vector<int32_t> leaving;
  for (const TMeshVertex& v : m.vertices) leaving.push_back(v.e);
  ASSERT_EQ(ConnectTwins(m), 0);
  for (size_t h = 0; h < written.size(); ++h) EXPECT_EQ(written[h].e, m.edges[h].e) << h;
  for (size_t v = 0; v < leaving.size(); ++v) EXPECT_EQ(leaving[v], m.vertices[v].e) << v;
  // 4 x 3 vertices span 3 x 2 cells, whose outline has 10 edges.
  EXPECT_EQ(m.CountOpenEdges(), 2 * (3 + 2));
}

TEST(HeightFieldTest, PicturesWithoutExtentAreRefused)
{
  TMeshSurface m, before;
  BuildCube(m);
  BuildCube(before);
  EXPECT_EQ(m.CreateFromBitmap(Bitmap(3, 3), 0, 1), -1);
  EXPECT_EQ(m.CreateFromBitmap(Bitmap(0, 3), 1, 1), -1);
  EXPECT_TRUE(SameGeometry(m, before));
  // One column has extent but no cells: accepted, with vertices that no edge leaves.
  ASSERT_EQ(m.CreateFromBitmap(Bitmap(1, 5), 1, 1), 0);
  EXPECT_EQ(m.vertices.size(), 5u);
  EXPECT_TRUE(m.edges.empty());
  for (const TMeshVertex& v : m.vertices) EXPECT_EQ(v.e, -1);
}

}  // namespace

// The connectivity made on every core against the one-thread Consolidate, on meshes large
// enough to be shared out in several blocks.

#include "mesh/isosurface/iso_twins.h"

#include <algorithm>
#include <random>

#include <gtest/gtest.h>

#include "mesh/model/mesh_surface.h"
#include "mesh/support/connect_twins.h"

namespace {

// A grid of w x h vertices in two triangles a square, then copies that make edges of three
// and four half-edges, flipped copies, triangles with a repeated corner and vertices no
// triangle uses; triangles shuffled so that a vertex's first half-edge lies anywhere.
struct Soup {
  TMeshVertexArray vertices;
  TMeshEdgeArray edges;
};

Soup MakeSoup(int32_t w, int32_t h)
{
  Soup m;
  m.vertices.assign(static_cast<size_t>(w * h + 50), TMeshVertex{});
  std::vector<std::array<int32_t, 3>> tris;
  for (int32_t y = 0; y + 1 < h; ++y)
    for (int32_t x = 0; x + 1 < w; ++x) {
      const int32_t v = x + y * w;
      tris.push_back({v, v + 1, v + w + 1});
      tris.push_back({v, v + w + 1, v + w});
    }
  std::mt19937 random(53);
  const size_t grid = tris.size();
  for (int32_t k = 0; k < 3000; ++k) {
    const auto t = tris[random() % grid];
    switch (k % 4) {
      case 0: tris.push_back(t); break;
      case 1: tris.push_back({t[2], t[1], t[0]}); break;
      case 2: tris.push_back({t[0], t[0], t[1]}); break;
      default: tris.push_back(t), tris.push_back(t); break;
    }
  }
  std::shuffle(tris.begin(), tris.end(), random);
  for (const auto& t : tris)
    for (int32_t c : t) m.edges.push_back({c, 12345, 0});
  return m;
}

TEST(ConnectOnEveryCoreTest, GivesConsolidatesTwinsAndFirstHalfEdges)
{
  const Soup soup = MakeSoup(260, 240);
  ASSERT_GT(soup.edges.size(), 3u << 16);
  TMeshSurface serial;
  serial.vertices = soup.vertices;
  serial.edges = soup.edges;
  Soup shared = soup;
  const int32_t expected = ConnectTwins(serial);
  ASSERT_GT(expected, 100);
  EXPECT_EQ(ConnectOnEveryCore(shared.vertices, shared.edges), expected);
  for (size_t h = 0; h < soup.edges.size(); ++h)
    ASSERT_EQ(shared.edges[h].e, serial.edges[h].e) << h;
  for (size_t v = 0; v < soup.vertices.size(); ++v) {
    const int32_t want = serial.vertices[v].e, got = shared.vertices[v].e;
    ASSERT_EQ(got, want) << v;
  }
  EXPECT_EQ(shared.vertices.back().e, -1);
}

TEST(ConnectOnEveryCoreTest, ACornerOutsideTheVerticesChangesNothing)
{
  Soup soup = MakeSoup(40, 40);
  soup.edges[7].v = static_cast<int32_t>(soup.vertices.size());
  const Soup before = soup;
  EXPECT_EQ(ConnectOnEveryCore(soup.vertices, soup.edges), -1);
  for (size_t h = 0; h < soup.edges.size(); ++h) ASSERT_EQ(soup.edges[h].e, before.edges[h].e);
  soup.edges[7].v = -3;
  EXPECT_EQ(ConnectOnEveryCore(soup.vertices, soup.edges), -1);
  for (size_t h = 0; h < soup.edges.size(); ++h) ASSERT_EQ(soup.edges[h].e, before.edges[h].e);
}

}  // namespace

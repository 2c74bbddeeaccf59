// The distance texture: a colour table in two rows (transparent below, opaque above) and
// one entry per corner from the vertex distances, worked by hand on a square of two
// triangles with the range 0 to 10.

#include "mesh/texture/distance_texture.h"

#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "framework/files/streams.h"
#include "mesh/support/mesh_fixtures.h"

namespace {

constexpr float NoDistance = std::numeric_limits<float>::max();

// Triangles (0, 1, 2) and (0, 2, 3).
void BuildSquare(TMeshSurface& m)
{
  BuildMesh(m, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2}, {0, 2, 3}});
}

std::vector<int32_t> CornerEntries(const TMeshSurface& m)
{
  std::vector<int32_t> t;
  for (const TMeshEdge& e : m.edges) t.push_back(e.t);
  return t;
}

// The table entry of each corner in half-edge order, for vertex distances d.
std::vector<int32_t> EntriesFor(const T1DSingleVector& d, bool clampToRange)
{
  TMeshSurface m;
  BuildSquare(m);
  const std::vector<tagRGBTRIPLE> table(256, tagRGBTRIPLE{10, 20, 30});
  ApplyDistanceTexture(m, 0, 10, table, d, clampToRange);
  return CornerEntries(m);
}

std::vector<int32_t> InTriangleOrder(const TMeshSurface& m, const std::vector<int32_t>& byVertex)
{
  std::vector<int32_t> t;
  for (const TMeshEdge& e : m.edges) t.push_back(byVertex[size_t(e.v)]);
  return t;
}

TEST(DistanceTexture, CornersTakeTheirEntryAndOutsideTheRangeTheTransparentMean)
{
  TMeshSurface m;
  BuildSquare(m);
  // 0 gives 0, 10 gives 256 limited to 255, 5 gives 128; clamped, -3 and 25 and 40 take the ends.
  EXPECT_EQ(EntriesFor({0, 10, 5, 5}, false), InTriangleOrder(m, {0, 255, 128, 128}));
  EXPECT_EQ(EntriesFor({-3, 25, 5, 40}, true), InTriangleOrder(m, {0, 255, 128, 255}));

  // Vertex 3 beyond the range, or without a distance: its corner in triangle (0, 2, 3) is
  // the transparent entry of the mean of 0 and 128, 256 + 64.
  for (const auto& [d, clamp] : {std::pair{T1DSingleVector{0, 10, 5, 20}, false},
                                 std::pair{T1DSingleVector{0, 10, 5, NoDistance}, false},
                                 std::pair{T1DSingleVector{0, 10, 5, NoDistance}, true}}) {
    const std::vector<int32_t> t = EntriesFor(d, clamp);
    for (size_t h = 0; h < m.edges.size(); ++h) {
      const int32_t v = m.edges[h].v;
      const int32_t expected = v == 3 ? 256 + 64 : v == 0 ? 0 : v == 1 ? 255 : 128;
      EXPECT_EQ(t[h], expected) << "corner " << h << (clamp ? " clamped" : "");
    }
  }
  // A triangle of no distances at all takes the transparent entry 256 + 0.
  EXPECT_EQ(EntriesFor({NoDistance, NoDistance, NoDistance, NoDistance}, true),
            std::vector<int32_t>(6, 256));
}

TEST(DistanceTexture, TwoRowsOfTheTableAndTheMeshColourPastItsEnd)
{
  TMeshSurface m;
  BuildSquare(m);
  m.SetColor({1, 2, 3});
  m.texFileName = "skin.png";
  m.texMapStyle = tmapSphere;
  const std::vector<tagRGBTRIPLE> table{{200, 100, 50}, {7, 8, 9}};
  ApplyDistanceTexture(m, 0, 10, table, {0, 0, 0, 0}, false);
  ASSERT_EQ(m.texWidth, 256);
  ASSERT_EQ(m.texHeight, 2);
  ASSERT_EQ(m.texPixelsMS->Size(), 256 * 2 * 4);
  const uint8_t* px = m.texPixelsMS->Memory();
  const auto pixel = [px](size_t i) {
    return std::vector<int>{px[4 * i], px[4 * i + 1], px[4 * i + 2], px[4 * i + 3]};
  };
  EXPECT_EQ(pixel(0), (std::vector<int>{200, 100, 50, 0}));
  EXPECT_EQ(pixel(1), (std::vector<int>{7, 8, 9, 0}));
  EXPECT_EQ(pixel(2), (std::vector<int>{1, 2, 3, 0}));
  EXPECT_EQ(pixel(256), (std::vector<int>{200, 100, 50, 255}));
  EXPECT_EQ(pixel(511), (std::vector<int>{1, 2, 3, 255}));
  ASSERT_EQ(m.texVertices.size(), 512u);
  EXPECT_FLOAT_EQ(m.texVertices[0].tx, 0.5f / 256);
  EXPECT_FLOAT_EQ(m.texVertices[0].ty, 0.75f);
  EXPECT_FLOAT_EQ(m.texVertices[256 + 255].tx, 255.5f / 256);
  EXPECT_FLOAT_EQ(m.texVertices[256 + 255].ty, 0.25f);
  EXPECT_EQ(m.texFileName, "skin.png");
  EXPECT_EQ(m.texMapStyle, tmapSphere);
}

TEST(DistanceTexture, ADistanceListOfAnotherLengthChangesNothing)
{
  TMeshSurface m;
  BuildSquare(m);
  ApplyDistanceTexture(m, 0, 10, {}, {1, 2, 3}, true);
  EXPECT_FALSE(m.HasTexture());
  EXPECT_EQ(m.texVertices.size(), 1u);
  EXPECT_EQ(CornerEntries(m), std::vector<int32_t>(6, 0));
}

}  // namespace

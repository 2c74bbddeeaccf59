// Texture coordinates from the shape, on an octahedron whose corners lie on the axes
// around the centre of its box, so that every coordinate is worked by hand.

#include <cmath>

#include <gtest/gtest.h>

#include "mesh/support/mesh_fixtures.h"

namespace {

// Centre (10, 20, 30), corners at distance 5 along +x, -x, +y, -y, +z, -z.
void BuildOffsetOctahedron(TMeshSurface& m)
{
  std::vector<vector3> pts{{15, 20, 30}, {5, 20, 30},  {10, 25, 30},
                           {10, 15, 30}, {10, 20, 35}, {10, 20, 25}};
  std::vector<Tri> tris;
  for (int sx = 0; sx < 2; ++sx)
    for (int sy = 0; sy < 2; ++sy)
      for (int sz = 0; sz < 2; ++sz) {
        Tri t{sx, 2 + sy, 4 + sz};
        if ((sx + sy + sz) % 2 == 1) std::swap(t[1], t[2]);
        tris.push_back(t);
      }
  BuildMesh(m, pts, tris);
  m.CalculateBoundingCoords();
}

// The coordinates of the first corner found at vertex v.
TMeshTexVertex CornerAt(const TMeshSurface& m, int32_t v)
{
  for (size_t h = 0; h < m.edges.size(); ++h)
    if (m.edges[h].v == v) return m.texVertices[size_t(m.edges[h].t)];
  return {-1, -1};
}

TEST(TextureMapping, SphereGivesLongitudeAndColatitudeScaledByTheTiles)
{
  TMeshSurface m;
  BuildOffsetOctahedron(m);
  m.texTileX = 2;
  m.texTileY = 3;
  m.SetTextureMapping(tmapSphere);
  EXPECT_EQ(m.texMapStyle, tmapSphere);
  ASSERT_EQ(m.texVertices.size(), m.edges.size());
  // +x: colatitude a quarter turn (0.5 of a half turn), longitude acos(0) / 2 pi = 0.25.
  EXPECT_NEAR(CornerAt(m, 0).ty, 0.5 * 3, 1e-6);
  // +z: colatitude 0; -z: a half turn.
  EXPECT_NEAR(CornerAt(m, 4).ty, 0, 1e-6);
  EXPECT_NEAR(CornerAt(m, 5).ty, 1 * 3, 1e-6);
  // Longitudes: +x acos(0) / 2 pi = 0.25, -y acos(-1) / 2 pi = 0.5, -x 1 - 0.25 = 0.75,
  // +y acos(1) = 0.
  for (size_t t = 0; t < m.edges.size() / 3; ++t) {
    float tx[3];
    for (int k = 0; k < 3; ++k) tx[k] = m.texVertices[size_t(m.edges[3 * t + k].t)].tx / 2;
    for (int k = 0; k < 3; ++k) {
      const int32_t v = m.edges[3 * t + k].v;
      if (v == 0) {
        EXPECT_NEAR(tx[k], 0.25, 1e-6);
      }
      if (v == 1) {
        EXPECT_NEAR(tx[k], 0.75, 1e-6);
      }
      if (v == 3) {
        EXPECT_NEAR(tx[k], 0.5, 1e-6);
      }
    }
    // Beside -x (0.75) the +y corner (0) lies across the seam and is taken round to 1.
    const bool besideMinusX =
        m.edges[3 * t].v == 1 || m.edges[3 * t + 1].v == 1 || m.edges[3 * t + 2].v == 1;
    for (int k = 0; k < 3; ++k)
      if (m.edges[3 * t + k].v == 2) {
        EXPECT_NEAR(tx[k], besideMinusX ? 1 : 0, 1e-6);
      }
  }
}

TEST(TextureMapping, CubeProjectsAlongTheAxisTheTriangleLiesFarthestOn)
{
  TMeshSurface m;
  BuildOffsetOctahedron(m);
  m.SetTextureMapping(tmapCube);
  // The face (+x, +y, +z) has its centre on the diagonal: ties keep x, so its corners take
  // (y, z) + 0.5: +x (0.5, 0.5), +y (1.5, 0.5), +z (0.5, 1.5).
  for (size_t t = 0; t < m.edges.size() / 3; ++t) {
    const int32_t a = m.edges[3 * t].v, b = m.edges[3 * t + 1].v, c = m.edges[3 * t + 2].v;
    if (a + b + c != 0 + 2 + 4 || (a != 0 && b != 0 && c != 0) || (a != 2 && b != 2 && c != 2))
      continue;
    for (int k = 0; k < 3; ++k) {
      const TMeshTexVertex& tv = m.texVertices[size_t(m.edges[3 * t + k].t)];
      const int32_t v = m.edges[3 * t + k].v;
      EXPECT_NEAR(tv.tx, v == 2 ? 1.5 : 0.5, 1e-6) << v;
      EXPECT_NEAR(tv.ty, v == 4 ? 1.5 : 0.5, 1e-6) << v;
    }
  }
  // The default style keeps the cube style and computes again with new tiles.
  m.texTileX = 2;
  m.SetTextureMapping(tmapDefault);
  EXPECT_EQ(m.texMapStyle, tmapCube);
  EXPECT_NEAR(CornerAt(m, 2).tx, 3, 1e-6);
}

}  // namespace

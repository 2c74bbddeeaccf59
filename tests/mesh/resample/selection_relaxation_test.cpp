// Relaxing the vertex spacing on the starting surface: the inner vertex of a 3 x 3 grid
// pulled aside goes back to the mean of its six neighbours, (1, 1); borders, the selection
// and Stop hold vertices where they are.

#include <gtest/gtest.h>

#include "framework/program/long_process.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/support/mesh_fixtures.h"

namespace {

// Vertices j * 3 + i at (i, j, 0), cells split from lower left to upper right, the inner
// vertex 4 moved to (1.4, 0.7).
void BuildPulledGrid(TMeshSurface& m)
{
  std::vector<vector3> pts;
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) pts.push_back({float(i), float(j), 0});
  pts[4] = {1.4f, 0.7f, 0};
  std::vector<Tri> tris;
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 2; ++i) {
      const int32_t a = 3 * j + i;
      tris.push_back({a, a + 1, a + 4});
      tris.push_back({a, a + 4, a + 3});
    }
  BuildMesh(m, pts, tris);
}

TLongProcessStruct Relaxation(int32_t iterations, bool keepBorders, bool selection)
{
  TLongProcessStruct s;
  s.int1 = iterations;
  s.single1 = 1;
  s.bool1 = keepBorders;
  s.bool2 = selection;
  return s;
}

TEST(RemeshMeshSelection, TheInnerVertexGoesBackToItsRingMean)
{
  TMeshSurface m;
  BuildPulledGrid(m);
  TLongProcessStruct s = Relaxation(1, true, false);
  m.RemeshMeshSelection(s);
  EXPECT_FLOAT_EQ(m.vertices[4].x, 1);
  EXPECT_FLOAT_EQ(m.vertices[4].y, 1);
  EXPECT_EQ(m.vertices[4].z, 0);
  EXPECT_EQ(m.vertices[1].x, 1);
  EXPECT_EQ(m.vertices[1].y, 0);
  EXPECT_EQ(m.clip, m.boundingCoords);

  // Without kept borders the border vertices move too, but stay on the surface.
  TMeshSurface free;
  BuildPulledGrid(free);
  s = Relaxation(1, false, false);
  free.RemeshMeshSelection(s);
  EXPECT_NE(free.vertices[1].y, 0);
  for (const TMeshVertex& v : free.vertices) EXPECT_EQ(v.z, 0);
}

TEST(RemeshMeshSelection, NoIterationsTheSelectionAndStopKeepThePlaces)
{
  struct Case {
    const char* what;
    int32_t iterations;
    bool selection;
    bool stop;
  };
  const Case cases[] = {{"no iteration", 0, false, false}, {"not selected", 1, true, false}, {"stopped", 3, false, true}};
  ActiveSelectionScope group(2);
  for (const Case& c : cases) {
    TMeshSurface m;
    BuildPulledGrid(m);
    // One triangle around vertex 4 carries a mark bit beside the group: the byte is not
    // the group's, so the vertex is not eligible.
    m.groupingTris.assign(8, 2);
    m.groupingTris[0] = 2 | 32;
    TLongProcessStruct s = Relaxation(c.iterations, true, c.selection);
    LongProcessStop = c.stop;
    m.RemeshMeshSelection(s);
    LongProcessStop = false;
    EXPECT_FLOAT_EQ(m.vertices[4].x, 1.4f) << c.what;
    EXPECT_FLOAT_EQ(m.vertices[4].y, 0.7f) << c.what;
  }
}

// Even without an iteration the bounds, the clip box and the drawing follow the mesh.
TEST(RemeshMeshSelection, NoIterationsStillRefreshTheBoundsAndTheDrawing)
{
  TMeshSurface m;
  BuildPulledGrid(m);
  m.boundingCoords = {{{5, 5, 5}, {6, 6, 6}}};
  m.clip = m.boundingCoords;
  m.SetRenderUpdate(nruNo);
  TLongProcessStruct s = Relaxation(0, true, false);
  m.RemeshMeshSelection(s);
  EXPECT_EQ(m.boundingCoords, (TClipAr{{{0, 0, 0}, {2, 2, 0}}}));
  EXPECT_EQ(m.clip, m.boundingCoords);
  EXPECT_TRUE(m.needRenderUpdate() & RenderUpdateBit(nruFull));
}

}  // namespace

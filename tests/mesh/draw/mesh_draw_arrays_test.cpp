// The per-corner draw arrays, checked against hand-worked values; no OpenGL needed.

#include <gtest/gtest.h>

#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/support/mesh_fixtures.h"

namespace {

// Bits 0 to 5, one for each of the six blocks named in the table of updates below. The texture bit
// belongs to it even when the mesh has no texture and its coordinate array stays empty.
constexpr TBufferUpdateSet kAll = 0x3F;

// The flags are bit positions, not masks, hence the shift; an empty list gives 0.
TBufferUpdateSet Blocks(std::initializer_list<TBufferUpdateFlag> flags)
{
  TBufferUpdateSet set = 0;
  for (TBufferUpdateFlag f : flags) set |= 1u << f;
  return set;
}

// One triangle (0,0,0), (2,0,0), (0,3,0): area 3, face normal (0, 0, 6).
void BuildTriangle(TMeshSurface& m)
{
  BuildMesh(m, {{0, 0, 0}, {2, 0, 0}, {0, 3, 0}}, {{0, 1, 2}});
}

}  // namespace

TEST(MeshDrawArrays, CornersCarryTheirVertexAndTheUnnormalisedFaceNormal)
{
  TMeshSurface m;
  BuildTriangle(m);
  // Vertex 1 gets values of its own, so a corner that reads the wrong vertex shows up in the loop
  // below.
  m.vertices[1].r = 10;
  m.vertices[1].nx = 0.5f;
  m.groupingTris[0] = 0x23;
  m.FillOGLTrisArrays();
  ASSERT_EQ(m.OGLTrisCoords.size(), 3u);
  EXPECT_EQ(m.OGLTrisCount, 3);
  const std::array<uint8_t, 3> codes{0, 127, 255};
  for (size_t c = 0; c < 3; ++c) {
    // The arrays run by corner, so the expected vertex is looked up through the corner's
    // half-edge.
    const TMeshVertex& v = m.vertices[size_t(m.edges[c].v)];
    EXPECT_EQ(m.OGLTrisCoords[c].x, v.x);
    EXPECT_EQ(m.OGLTrisCoords[c].y, v.y);
    EXPECT_EQ(m.OGLTrisNormals[c].nx, v.nx);
    EXPECT_EQ(m.OGLTrisColors[c].r, v.r);
    EXPECT_EQ(m.OGLTrisFaceNormals[c].nx, 0.0f);
    EXPECT_EQ(m.OGLTrisFaceNormals[c].ny, 0.0f);
    // (2,0,0) x (0,3,0) = (0,0,6), twice the area; a normalised normal would give 1.
    EXPECT_EQ(m.OGLTrisFaceNormals[c].nz, 6.0f);
    EXPECT_EQ(m.OGLTrisAux[c].bc, codes[c]);
    EXPECT_EQ(m.OGLTrisAux[c].idx, 0x23) << "the whole group byte, extended marks included";
  }
  EXPECT_TRUE(m.OGLTrisTexts.empty()) << "no texture, no texture coordinates";
  // Filling turns the pending updates into marks on the buffer's blocks: the first set ends empty,
  // the second full.
  EXPECT_EQ(m.needRenderUpdate(), 0u);
  EXPECT_EQ(m.FBufferUpdateFlags, kAll);
}

TEST(MeshDrawArrays, EachPendingUpdateMarksItsBlocks)
{
  struct Case {
    TRenderUpdateOption update;
    TBufferUpdateSet blocks;
  };
  // Normals touch two blocks, since the face normals have their own; ambient and selection share
  // the aux block; nruColor touches no per-corner data.
  const Case cases[] = {
      {nruCoords, Blocks({bufCoords})},
      {nruNormals, Blocks({bufNormals, bufFaceNormals})},
      {nruVertexColors, Blocks({bufColors})},
      {nruAmbient, Blocks({bufAux})},
      {nruSelection, Blocks({bufAux})},
      {nruTexture, Blocks({bufTexture})},
      {nruColor, 0},
      {nruFull, kAll},
  };
  for (const Case& c : cases) {
    TMeshSurface m;
    BuildCube(m);
    // The first fill marks every block, so the marks are cleared afterwards to leave only what the
    // single update adds.
    m.FillOGLTrisArrays();
    m.FBufferUpdateFlags = m.oglSharedVertices.stale = 0;  // as after drawing both buffers
    m.SetRenderUpdate(c.update);
    m.FillOGLTrisArrays();
    EXPECT_EQ(m.FBufferUpdateFlags, c.blocks) << "update " << int(c.update);
    EXPECT_EQ(m.oglSharedVertices.stale, c.blocks) << "update " << int(c.update);
  }
}

// A buffer not drawn between two updates keeps the blocks of both.
TEST(MeshDrawArrays, UpdatesAddUpUntilTheBufferIsDrawn)
{
  TMeshSurface m;
  BuildCube(m);
  m.FillOGLTrisArrays();
  m.FBufferUpdateFlags = m.oglSharedVertices.stale = 0;
  m.SetRenderUpdate(nruCoords);
  m.FillOGLTrisArrays();
  m.oglSharedVertices.stale = 0;  // the shared vertices were drawn, the corner buffer not
  m.SetRenderUpdate(nruVertexColors);
  m.FillOGLTrisArrays();
  // Each buffer has its own set of marks, so clearing one after its draw must not lose what the
  // other still has to upload.
  EXPECT_EQ(m.FBufferUpdateFlags, Blocks({bufCoords, bufColors}));
  EXPECT_EQ(m.oglSharedVertices.stale, Blocks({bufColors}));
}

TEST(MeshDrawArrays, OnlyThePendingSectionsAreRebuilt)
{
  TMeshSurface m;
  BuildCube(m);
  m.FillOGLTrisArrays();
  // Two things change but only the selection is announced; the position must stay old until
  // nruCoords is set.
  m.vertices[0].x = 7;
  m.groupingTris[0] = 3;
  m.SetRenderUpdate(nruSelection);
  m.FillOGLTrisArrays();
  EXPECT_EQ(m.OGLTrisAux[0].idx, 3);
  EXPECT_EQ(m.OGLTrisCoords[0].x, 0.0f) << "positions wait for their own update";
  m.SetRenderUpdate(nruCoords);
  m.FillOGLTrisArrays();
  EXPECT_EQ(m.OGLTrisCoords[0].x, 7.0f);
}

TEST(MeshDrawArrays, ANewTriangleCountRebuildsEverything)
{
  TMeshSurface m;
  BuildCube(m);
  m.FillOGLTrisArrays();
  // The cube's 12 triangles have 36 corners; dropping one leaves 33. Only a selection update is
  // pending, yet arrays of the old length cannot be kept, so all blocks are rebuilt.
  m.SetEdgesLength(m.TriangleCount() * 3 - 3);
  m.SetRenderUpdate(nruSelection);
  m.FillOGLTrisArrays();
  EXPECT_EQ(m.OGLTrisCoords.size(), 33u);
  EXPECT_EQ(m.OGLTrisCount, 33);
  EXPECT_EQ(m.FBufferUpdateFlags, kAll);
}

TEST(MeshDrawArrays, AMeshWithoutHalfEdgesKeepsItsUpdatesPending)
{
  TMeshSurface m;
  m.SetVerticesLength(3);
  m.SetRenderUpdate(nruCoords);
  // The whole set is compared, so the fill must neither clear nor add an update while there are no
  // triangles; it stays due for when they exist.
  const TRenderUpdateSet pending = m.needRenderUpdate();
  m.FillOGLTrisArrays();
  EXPECT_TRUE(m.OGLTrisCoords.empty());
  EXPECT_EQ(m.needRenderUpdate(), pending);
}

// Displayed occlusion = round(255 (1 - (round(1000 (1 - a/255)) / 1000)^f)), f = 1 - g/100
// for g >= 0 and 1 - g/10 below; worked by hand for a = 200 (j = 216) and a = 51 (j = 800).
TEST(MeshDrawArrays, OcclusionFollowsTheGammaCurve)
{
  struct Case {
    int32_t gamma;
    uint8_t ao;
    uint8_t shown;
  };
  // For a = 200, 1000 (1 - 200/255) = 215.7 rounds to j = 216. Gamma 50 gives f = 0.5 and darkens,
  // -50 gives f = 6 and brightens.
  const Case cases[] = {
      {0, 200, 200},  // 255 (1 - 0.216) = 199.92
      {50, 200, 136},  // 255 (1 - 0.216^0.5) = 136.49
      {-50, 200, 255},  // 255 (1 - 0.216^6) = 254.97
      {0, 51, 51},  // 255 (1 - 0.8) = 51
      {50, 51, 27},  // 255 (1 - 0.8^0.5) = 26.92
      {-50, 51, 188},  // 255 (1 - 0.8^6) = 188.15
  };
  for (const Case& c : cases) {
    AmbientOcclusionGamma = c.gamma;
    TMeshSurface m;
    BuildTriangle(m);
    for (TMeshVertex& v : m.vertices) v.ao = c.ao;
    m.SetAmbientOcclusion(true);
    // Marks the values set by hand as a finished bake.
    m.needsAmbientRecalc = false;
    m.FillOGLTrisArrays();
    EXPECT_EQ(m.OGLTrisAux[1].ao, c.shown) << "gamma " << c.gamma << " ao " << int(c.ao);
  }
  // The gamma is a global setting; the flat shading test below counts on 0, where the exponent is
  // 1.
  AmbientOcclusionGamma = 0;
}

TEST(MeshDrawArrays, FlatShadingShowsTheMeanOcclusionOfTheTriangle)
{
  TMeshSurface m;
  BuildTriangle(m);
  // Three different values, so corners that kept their own would show 0, 255 and 51 instead of one
  // shared mean.
  m.vertices[0].ao = 0;
  m.vertices[1].ao = 255;
  m.vertices[2].ao = 51;
  m.SetAmbientOcclusion(true);
  m.needsAmbientRecalc = false;
  m.SetShadingMode(1);
  m.FillOGLTrisArrays();
  // mean = (0 + 1 + 0.2) * 0.33333 = 0.399996; j = round(600.004) = 600; 255 * 0.4 = 102
  for (size_t c = 0; c < 3; ++c) EXPECT_EQ(m.OGLTrisAux[c].ao, 102);
}

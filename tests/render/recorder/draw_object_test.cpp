// Recording of primitives into one object: runs of colours, line pen paths,
// triangles and quads, indexed meshes and the compaction done by Close.

#include "render/recorder/draw_object.h"

#include <gtest/gtest.h>

namespace {

// The points lie on the curve y = x * x, so they are all different and no three share a line.
void Vertices(TDrawObject& o, int n)
{
  for (int i = 0; i < n; ++i) o.Vertex(float(i), float(i * i), 0);
}

TEST(DrawObject, ColoursAreStoredOnlyWhenTheyChange)
{
  TDrawObject o;
  // Opaque black is reported before any colour is stored: the count is 1, not 2, after the first
  // red.
  EXPECT_EQ(o.LastColor(), (vector4{0, 0, 0, 1}));
  o.Color(1, 0, 0, 1);
  o.Color(1, 0, 0, 1);
  EXPECT_EQ(o.FcolorsArL, 1);
  o.Color(1, 0, 0, 0.5f);
  EXPECT_EQ(o.FcolorsArL, 2);
  EXPECT_EQ(o.LastColor(), (vector4{1, 0, 0, 0.5f}));
}

TEST(DrawObject, PointColourRunsAreCounted)
{
  TDrawObject o;
  o.BeginPoints();
  for (float r : {1.0f, 1.0f, 0.0f, 1.0f}) {
    // Each colour is compared with the last one alone, so red after blue opens a new run: the
    // indices are 0, 0, 1, 2.
    o.Color(r, 0, 1 - r, 1);
    o.Vertex(r, 0, 0);
  }
  o.EndDraw();
  EXPECT_EQ(o.ptN, 4);
  EXPECT_EQ(o.ptNColor, 3);  // red, red, blue, red
  EXPECT_EQ(o.pointsArray[2].color, 1);
  EXPECT_EQ(o.pointsArray[3].color, 2);
}

TEST(DrawObject, LinePrimitivesBecomePenPaths)
{
  struct Case {
    void (TDrawObject::*begin)();
    int vertices;
    int positions;
    int segments;
    // False moves the pen to the position, true draws a segment from the previous one. With three
    // vertices in BeginLines the third just moves the pen, giving 3 positions and 1 segment; a
    // loop of 4 adds a fifth position to return to its start.
    std::vector<bool> draws;
  };
  const std::vector<Case> cases = {
      {&TDrawObject::BeginLineStrip, 4, 4, 3, {false, true, true, true}},
      {&TDrawObject::BeginLineLoop, 4, 5, 4, {false, true, true, true, true}},
      {&TDrawObject::BeginLines, 3, 3, 1, {false, true, false}},
      {&TDrawObject::BeginLineLoop, 0, 0, 0, {}},
  };
  for (const Case& c : cases) {
    TDrawObject o;
    o.Color(0, 0, 0, 1);
    (o.*c.begin)();
    Vertices(o, c.vertices);
    o.EndDraw();
    EXPECT_EQ(o.lnNPos, c.positions);
    EXPECT_EQ(o.lnN, c.segments);
    for (int i = 0; i < c.positions; ++i)
      EXPECT_EQ(o.linesArray[size_t(i)].drawLine, c.draws[size_t(i)]) << i;
    EXPECT_EQ(o.drawingMode, vdm_Unspecified);
  }
  TDrawObject loop;
  loop.BeginLineLoop();
  Vertices(loop, 4);
  loop.EndDraw();
  EXPECT_EQ(loop.linesArray[4].pt, loop.linesArray[0].pt);
  // An outline without points records nothing, not a segment back to the last start.
  loop.BeginLineLoop();
  loop.EndDraw();
  EXPECT_EQ(loop.lnNPos, 5);
  EXPECT_EQ(loop.lnN, 4);
}

TEST(DrawObject, QuadSplitsIntoTwoTrianglesSharingTheDiagonal)
{
  TDrawObject o;
  o.Color(1, 1, 1, 1);
  o.BeginQuads();
  o.Normal(0, 0, 1);
  Vertices(o, 4);  // A B C D
  o.EndDraw();
  EXPECT_EQ(o.trNPos, 4);
  ASSERT_EQ(o.trN, 2);
  EXPECT_EQ(o.trisArray[0].pt, (vectori3{0, 1, 2}));
  EXPECT_EQ(o.trisArray[1].pt, (vectori3{3, 0, 2}));
  // The normal given once before the corners serves all of them; texture indices are -1 because no
  // coordinates were given.
  EXPECT_EQ(o.trisArray[1].normal, (vectori3{0, 0, 0}));
  EXPECT_EQ(o.trisArray[0].tex, (vectori3{-1, -1, -1}));
}

TEST(DrawObject, NormalsAndTextureCoordinatesOnlyInTriangleModes)
{
  TDrawObject o;
  // There has been no Begin call yet, so both calls are dropped, as is the normal in line mode
  // below.
  o.Normal(0, 0, 1);
  o.TextureVertex(0, 1);
  o.BeginLines();
  o.Normal(0, 0, 1);
  EXPECT_EQ(o.trNNorm, 0);
  EXPECT_EQ(o.trNTex, 0);
  o.BeginTriangles();
  o.Normal(0, 0, 1);
  // The repeated normal equals the last one and is not stored again.
  o.Normal(0, 0, 1);
  o.TextureVertex(0.5f, 0.5f);
  EXPECT_EQ(o.trNNorm, 1);
  EXPECT_EQ(o.trNTex, 1);
}

TEST(DrawObject, TriangleListOffsetsIndicesByWhatIsHeld)
{
  TDrawObject o;
  o.Color(0, 1, 0, 1);
  o.BeginTriangles();
  o.Normal(1, 0, 0);
  Vertices(o, 9);
  o.Vertex(0, 0, 1);  // tenth position starts an unfinished face
  o.EndDraw();
  ASSERT_EQ(o.trNPos, 10);
  vdFace face;
  face.pt = {0, 1, 2};
  face.normal = {0, 0, -1};
  face.tex = {-1, -1, -1};
  // Local indices are shifted by what the object already holds: 0, 1, 2 become 10, 11, 12, and
  // normal 0 becomes 1. The face takes the object's current colour, index 0, although none was set
  // in it.
  o.TriangleList({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}}, {}, {face});
  const vdFace& added = o.trisArray[size_t(o.trN - 1)];
  EXPECT_EQ(added.pt, (vectori3{10, 11, 12}));
  // A missing normal stays missing instead of pointing at an earlier normal.
  EXPECT_EQ(added.normal, (vectori3{1, 1, -1}));
  EXPECT_EQ(added.color, (vectori3{0, 0, 0}));
  EXPECT_EQ(o.trNPos, 13);
  EXPECT_EQ(o.trNNorm, 2);
}

TEST(DrawObject, CloseCompactsTriangleColoursIntoRuns)
{
  TDrawObject o;
  o.name = "Mesh";
  o.BeginTriangles();
  o.Color(1, 0, 0, 1);  // colour 0
  // Vertices take the colour that is current at their own call, so two red corners and one green
  // give triangle 0 the colours 0, 0, 1.
  Vertices(o, 2);
  o.Color(0, 1, 0, 1);  // colour 1
  Vertices(o, 4);
  o.Color(1, 0, 0, 1);  // colour 2, red again
  o.Vertex(0, 0, 0);
  o.Vertex(1, 0, 0);
  o.Vertex(0, 1, 0);
  o.EndDraw();
  o.Close();
  // Red returns as a third entry, since runs rather than distinct colours are kept.
  ASSERT_EQ(o.triColorAr.size(), 3u);
  EXPECT_EQ(o.triColorAr[0], (vector4{1, 0, 0, 1}));
  EXPECT_EQ(o.triColorAr[1], (vector4{0, 1, 0, 1}));
  EXPECT_EQ(o.triColorAr[2], (vector4{1, 0, 0, 1}));
  EXPECT_EQ(o.trisArray[0].color, (vectori3{0, 0, 1}));
  EXPECT_EQ(o.trisArray[1].color, (vectori3{1, 1, 1}));
  EXPECT_EQ(o.trisArray[2].color, (vectori3{2, 2, 2}));
  EXPECT_EQ(o.trisArray.size(), 3u);
  EXPECT_EQ(o.childNames[2], "Mesh");  // one kind only: plain name
}

TEST(DrawObject, TextureIsCopiedAndNeedsCoordinates)
{
  TDrawObject o;
  MemoryStream source;
  const char bytes[] = "abcdef";
  source.Write(bytes, 6);
  o.Texture(source, vdt_JPEG24, {3, 2});
  // The write left the position at 6; copying the texture must not move it.
  EXPECT_EQ(source.Position(), 6u);
  ASSERT_TRUE(o.tex);
  EXPECT_EQ(o.tex->Bytes(), source.Bytes());
  EXPECT_FALSE(o.HasTexture());
  o.BeginTriangles();
  o.TextureVertex(0, 0);
  EXPECT_TRUE(o.HasTexture());
  o.EmptyObject();
  EXPECT_FALSE(o.tex);
  EXPECT_TRUE(o.Empty());
}

}  // namespace

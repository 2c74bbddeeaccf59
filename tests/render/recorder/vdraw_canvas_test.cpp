// The canvas: colour carried from object to object, nesting, and what CloseAll
// makes of a recording (split by kind, pruning, unique names); label textures.

#include "render/recorder/vdraw_canvas.h"

#include <gtest/gtest.h>

#include "math/geometry/matrix_ops.h"
#include "platform/bitmap.h"
#include "render/opengl_font.h"

namespace {

// The names come in the order of DrawObjects, so comparing the lists checks the order too.
std::vector<std::string> Names(const VDrawCanvas& canvas)
{
  std::vector<std::string> names;
  for (const auto& o : canvas.DrawObjects) names.push_back(o->name);
  return names;
}

// A single point is enough to make an object non-empty, so that CloseAll keeps it.
void AddPoint(VDrawCanvas& c)
{
  c.BeginPoints();
  c.Vertex(1, 2, 3);
  c.EndDraw();
}

void AddTriangle(VDrawCanvas& c)
{
  c.BeginTriangles();
  c.Vertex(0, 0, 0);
  c.Vertex(1, 0, 0);
  c.Vertex(0, 1, 0);
  c.EndDraw();
}

TEST(VDrawCanvas, ColourCarriesOverFromObjectToObject)
{
  VDrawCanvas canvas;
  canvas.Color(1, 1, 1, 1);  // no current object: ignored
  canvas.AddObject("a", MatrixIdentity4x4D());
  EXPECT_EQ(canvas.Current()->LastColor(), (vector4{0, 0, 0, 1}));
  // The new object starts with one stored colour, the carried one, which is opaque black for the
  // first object.
  EXPECT_EQ(canvas.Current()->FcolorsArL, 1);
  // 51 / 255 = 0.2, the blue expected in object "b".
  canvas.ColorUB(255, 0, 51, 255);
  canvas.AddObject("b", MatrixIdentity4x4D());
  EXPECT_EQ(canvas.Current()->LastColor(), (vector4{1, 0, 0.2f, 1}));
  canvas.Close();
  EXPECT_EQ(canvas.Current(), nullptr);
}

TEST(VDrawCanvas, ObjectsNestUnderTheObjectOpenAtBeginChild)
{
  VDrawCanvas canvas;
  canvas.AddObject("outer", MatrixIdentity4x4D());
  // The pointer is kept because Current moves on to the next object, while the parent check needs
  // this one.
  TDrawObject* outer = canvas.Current();
  canvas.BeginChild();
  canvas.AddObject("inner", MatrixIdentity4x4D());
  EXPECT_EQ(canvas.Current()->parent, outer);
  canvas.EndChild();
  canvas.AddObject("next", MatrixIdentity4x4D());
  EXPECT_EQ(canvas.Current()->parent, nullptr);
}

TEST(VDrawCanvas, CloseAllSplitsAnObjectByKind)
{
  VDrawCanvas canvas;
  TMatrix4d m = MatrixIdentity4x4D();
  // A value off the identity shows that both parts receive the matrix of the object they come
  // from.
  m[12] = 5;
  canvas.AddObject("Skull", m);
  AddPoint(canvas);
  AddTriangle(canvas);
  MemoryStream texture;
  texture.Write("jpg", 3);
  canvas.TextureResource(texture, vdt_JPEG24, {1, 1});
  // The point and the triangle move into two children, and the texture goes with the triangle. The
  // emptied "Skull" stays, because it now parents both.
  canvas.CloseAll();
  ASSERT_EQ(Names(canvas),
            (std::vector<std::string>{"Skull", "Skull (points)", "Skull (surface)"}));
  const TDrawObject& skull = *canvas.DrawObjects[0];
  const TDrawObject& points = *canvas.DrawObjects[1];
  const TDrawObject& surface = *canvas.DrawObjects[2];
  EXPECT_TRUE(skull.Empty());
  EXPECT_FALSE(skull.tex);
  EXPECT_EQ(points.parent, &skull);
  EXPECT_EQ(surface.parent, &skull);
  EXPECT_EQ(points.transformMatrix, m);
  EXPECT_EQ(surface.transformMatrix, m);
  EXPECT_EQ(points.ptN, 1);
  EXPECT_EQ(points.trN, 0);
  EXPECT_EQ(surface.trN, 1);
  EXPECT_EQ(surface.ptN, 0);
  ASSERT_TRUE(surface.tex);
  EXPECT_EQ(surface.tex->Size(), 3u);
  // No colour was set, so the surface has just the default opaque black.
  EXPECT_EQ(surface.triColorAr, (TV4Array{{0, 0, 0, 1}}));
}

TEST(VDrawCanvas, CloseAllMakesNamesUnique)
{
  VDrawCanvas canvas;
  // The first holder of a name keeps it. The second "Mesh" would be Mesh[2], but the third object
  // has that name already, so it gets Mesh[3] and the last one Mesh[4]. The percent sign must come
  // through as it is.
  for (const char* name : {"Mesh", "Mesh", "Mesh[2]", "Mesh", "50%", "50%"}) {
    canvas.AddObject(name, MatrixIdentity4x4D());
    AddPoint(canvas);
  }
  canvas.CloseAll();
  // The fourth "Mesh" skips Mesh[2], held by the third object already.
  EXPECT_EQ(Names(canvas),
            (std::vector<std::string>{"Mesh", "Mesh[3]", "Mesh[2]", "Mesh[4]", "50%", "50%[2]"}));
}

TEST(VDrawCanvas, CloseAllPrunesEmptyObjectsThatParentNothing)
{
  VDrawCanvas canvas;
  canvas.AddObject("lonely", MatrixIdentity4x4D());
  // This group holds just an empty child: once that is removed, the group parents nothing and goes
  // as well. The object "kept" is empty too, but stays for the sake of its leaf.
  canvas.AddObject("group", MatrixIdentity4x4D());
  canvas.BeginChild();
  canvas.AddObject("empty child", MatrixIdentity4x4D());
  canvas.EndChild();
  canvas.AddObject("kept", MatrixIdentity4x4D());
  canvas.BeginChild();
  canvas.AddObject("leaf", MatrixIdentity4x4D());
  AddPoint(canvas);
  canvas.CloseAll();
  EXPECT_EQ(Names(canvas), (std::vector<std::string>{"kept", "leaf"}));
  EXPECT_EQ(canvas.DrawObjects[1]->parent, canvas.DrawObjects[0].get());
}

TEST(VDrawCanvas, LabelIsATexturedQuadWithOpaqueColouredText)
{
  InitSceneRecorder();
  VDrawCanvas canvas;
  canvas.AddObject("label", MatrixIdentity4x4D());
  const TColorStringArray text = {{"AB", 0x0000FF}, {"CD", 0xFF0000}};  // red, then blue
  // The far corner is the position plus the extents: 10 + 200 = 210 and 20 + 40 = 60.
  canvas.AddLabel(text, {10, 20, 30}, {200, 40, 0});
  const TDrawObject& o = *canvas.Current();
  ASSERT_EQ(o.trNPos, 4);
  EXPECT_EQ(o.triPosAr[2], (vector3{210, 60, 30}));
  EXPECT_EQ(o.triPosAr[3], (vector3{10, 60, 30}));
  EXPECT_EQ(o.trisArray[1].pt, (vectori3{0, 2, 3}));
  EXPECT_EQ(o.trisArray[1].tex, (vectori3{0, 2, 3}));
  EXPECT_EQ(o.trisArray[0].normal, (vectori3{-1, -1, -1}));
  ASSERT_TRUE(o.HasTexture());
  EXPECT_EQ(o.texType, vdt_PNG);
  Bitmap png;
  png.LoadFromMemory(o.tex->Memory(), o.tex->Size());
  EXPECT_EQ(png.Width(), o.texDims[0]);
  EXPECT_EQ(png.Height(), o.texDims[1]);
  EXPECT_NEAR(png.Width(), 200, 30);  // about extents.x pixels wide
  // Corners are background (clear); the text has fully opaque red pixels in its
  // left half and blue ones in its right half, nothing in between.
  EXPECT_EQ(png.Pixel(0, 0) >> 24, 0u);
  int red = 0, blue = 0, misplaced = 0;
  for (int y = 0; y < png.Height(); ++y)
    for (int x = 0; x < png.Width(); ++x) {
      const uint32_t p = png.Pixel(x, y);
      // Partly transparent pixels, such as those at the edges of letters, are left out of the
      // colour counts.
      if (p >> 24 != 255) continue;
      // Label colours hold red in the low byte, 0x0000FF, while bitmap pixels hold it in bits 16
      // to 23, so the same red reads 0xFF0000 here.
      const bool isRed = (p & 0xFFFFFF) == 0xFF0000, isBlue = (p & 0xFFFFFF) == 0x0000FF;
      red += isRed;
      blue += isBlue;
      // Five pixels either side of the middle are tolerated, as the two texts need not meet
      // exactly there.
      if ((isRed && x > png.Width() / 2 + 5) || (isBlue && x < png.Width() / 2 - 5)) ++misplaced;
    }
  EXPECT_GT(red, 50);
  EXPECT_GT(blue, 50);
  EXPECT_EQ(misplaced, 0);
}

TEST(VDrawCanvas, LabelWithoutTextAddsTheQuadButNoTexture)
{
  VDrawCanvas canvas;
  canvas.AddObject("label", MatrixIdentity4x4D());
  canvas.AddLabel({}, {0, 0, 0}, {10, 10, 0});
  EXPECT_EQ(canvas.Current()->trN, 2);
  EXPECT_FALSE(canvas.Current()->tex);
}

}  // namespace

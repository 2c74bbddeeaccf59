// A mesh recorded into a 3D scene: the object tree, the selection groups and the normals.

#include <gtest/gtest.h>

#include <cmath>

#include "framework/files/streams.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/support/mesh_fixtures.h"
#include "platform/bitmap.h"
#include "render/draw_pass.h"
#include "render/recorder/draw_object.h"
#include "render/recorder/vdraw_canvas.h"

namespace {

// Records the mesh and returns the objects in the order they were added.
std::vector<const TDrawObject*> Record(TMeshSurface& m, VDrawCanvas& canvas)
{
  m.FillOGLTrisArrays();
  DrawPass.vdRecording = true;
  DrawPass.vdCanvas = &canvas;
  m.DrawVirtualCanvas();
  DrawPass.vdRecording = false;
  DrawPass.vdCanvas = nullptr;
  std::vector<const TDrawObject*> out;
  for (const auto& o : canvas.DrawObjects) out.push_back(o.get());
  return out;
}

}  // namespace

TEST(MeshSceneExport, ObjectTreeWithSelectionGroupsInOrder)
{
  TMeshSurface m;
  BuildCube(m);
  m.name = "Cube";
  VDrawCanvas plain;
  std::vector<const TDrawObject*> objects = Record(m, plain);
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(objects[0]->name, "Cube");
  EXPECT_EQ(objects[1]->name, " Mesh");
  EXPECT_EQ(objects[1]->parent, objects[0]);
  EXPECT_EQ(objects[1]->trN, 12);

  m.groupingTris[3] = 5;
  m.groupingTris[7] = 2;
  m.groupingTris[8] = 2;
  VDrawCanvas grouped;
  objects = Record(m, grouped);
  ASSERT_EQ(objects.size(), 4u);
  EXPECT_EQ(objects[2]->name, " Selection 2");
  EXPECT_EQ(objects[2]->trN, 2);
  EXPECT_EQ(objects[3]->name, " Selection 5");
  EXPECT_EQ(objects[3]->trN, 1);
  EXPECT_EQ(objects[1]->trN, 12);  // grouped triangles stay in the surface too
  // Each group in its palette colour: group 2 is #1F78B4.
  EXPECT_EQ(objects[2]->LastColor(), (vector4{31 / 255.0f, 120 / 255.0f, 180 / 255.0f, 1}));
}

// The mesh's own object carries its transform; the objects below it are in mesh
// coordinates, coloured with the mesh's colour.
TEST(MeshSceneExport, TheParentCarriesTheTransformAndTheSurfaceTheMeshColour)
{
  TMeshSurface m;
  BuildCube(m);
  m.theMatrix[12] = 5;
  m.theMatrix[14] = -3;
  m.SetColor({40, 200, 20});  // blue, green, red
  VDrawCanvas canvas;
  const std::vector<const TDrawObject*> objects = Record(m, canvas);
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(objects[0]->transformMatrix[12], 5);
  EXPECT_EQ(objects[0]->transformMatrix[14], -3);
  EXPECT_EQ(objects[1]->transformMatrix[12], 0);
  EXPECT_EQ(objects[1]->transformMatrix[0], 1);
  EXPECT_EQ(objects[1]->LastColor(), (vector4{20 / 255.0f, 200 / 255.0f, 40 / 255.0f, 1}));
}

TEST(MeshSceneExport, NormalsOnlyInsideTheClipBoxAndNothingForAnEmptyMesh)
{
  TMeshSurface m;
  BuildCube(m);
  m.CalculateVertexNormalsFromFaces(true);
  m.CalculateBoundingCoords();
  m.clip = {{{-1, -1, -1}, {2, 2, 0.5}}};  // the four vertices at z = 0
  m.showNormals = true;
  VDrawCanvas canvas;
  const std::vector<const TDrawObject*> objects = Record(m, canvas);
  ASSERT_GE(objects.size(), 3u);
  const TDrawObject* normals = objects[1];
  EXPECT_EQ(normals->name, " Normals");
  EXPECT_EQ(normals->lnN, 4);  // segments
  ASSERT_EQ(normals->lnNPos, 8);  // their end points
  for (int32_t i = 0; i < 8; i += 2) {
    const vector3 a = normals->linesArray[size_t(i)].pt, b = normals->linesArray[size_t(i + 1)].pt;
    EXPECT_EQ(a[2], 0);
    EXPECT_NEAR(std::hypot(b[0] - a[0], b[1] - a[1], b[2] - a[2]), 0.05, 1e-6);
  }

  TMeshSurface empty;
  VDrawCanvas none;
  EXPECT_TRUE(Record(empty, none).empty());
}

// The shown texture goes with the surface as a JPEG picture: its first stream row is the
// picture's bottom row, and each texel is flattened over the mesh colour by its alpha.
TEST(MeshSceneExport, TheTextureIsFlattenedOverTheMeshColourBottomRowFirst)
{
  TMeshSurface m;
  BuildCube(m);
  m.SetColor({40, 200, 20});  // blue, green, red
  m.texVertices = {{0.25f, 0.75f}};
  for (TMeshEdge& e : m.edges) e.t = 0;
  // 32 x 32 texels (blue, green, red, alpha), stream rows from the bottom: the lower
  // half has red with alpha 0 on the left and white with alpha 128 on the right; the
  // upper half is opaque blue.
  constexpr int side = 32;
  std::string texels;
  for (int row = 0; row < side; ++row)
    for (int x = 0; x < side; ++x) {
      const bool lower = row < side / 2, left = x < side / 2;
      const char texel[4] = {lower ? (left ? '\x00' : '\xff') : '\xff',
                             lower && !left ? '\xff' : '\x00',
                             lower ? '\xff' : '\x00',
                             lower ? (left ? '\x00' : '\x80') : '\xff'};
      texels.append(texel, 4);
    }
  m.texWidth = m.texHeight = side;
  m.texPixelsMS = std::make_unique<MemoryStream>(texels);
  m.SetShowTexture(true);
  const int32_t quality = vdJPEGQuality;
  vdJPEGQuality = 100;
  VDrawCanvas canvas;
  const std::vector<const TDrawObject*> objects = Record(m, canvas);
  vdJPEGQuality = quality;
  ASSERT_EQ(objects.size(), 2u);
  const TDrawObject& surface = *objects[1];
  ASSERT_TRUE(surface.tex);
  EXPECT_EQ(surface.texType, vdt_JPEG24);
  EXPECT_EQ(surface.texDims, (vectori2{side, side}));
  EXPECT_EQ(surface.trNTex, 1);  // every corner at one texture coordinate

  Bitmap picture;
  const std::string jpeg = surface.tex->Bytes();
  picture.LoadFromMemory(jpeg.data(), jpeg.size());
  ASSERT_EQ(picture.Width(), side);
  // Hand-worked: white at alpha 128 over (20, 200, 40) is
  // round((c * 127 + 255 * 128) / 255) = (138, 228, 148).
  const struct {
    int x, y, r, g, b;
  } expected[] = {{8, 24, 20, 200, 40}, {24, 24, 138, 228, 148}, {8, 8, 0, 0, 255}, {24, 8, 0, 0, 255}};
  for (const auto& e : expected) {
    const uint32_t p = picture.Pixel(e.x, e.y);
    EXPECT_NEAR(int(p >> 16 & 255), e.r, 8) << e.x << "," << e.y;
    EXPECT_NEAR(int(p >> 8 & 255), e.g, 8) << e.x << "," << e.y;
    EXPECT_NEAR(int(p & 255), e.b, 8) << e.x << "," << e.y;
  }
}

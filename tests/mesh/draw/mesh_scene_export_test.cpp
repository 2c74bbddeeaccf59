// A mesh recorded into a 3D scene: the object tree, the selection groups and the normals.

#include <gtest/gtest.h>

#include <cmath>

#include "mesh/model/mesh_surface.h"
#include "mesh/support/mesh_fixtures.h"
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

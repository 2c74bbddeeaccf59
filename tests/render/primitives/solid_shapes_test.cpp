// Solid shapes: identifiers and colours at known pixels, recorded export
// geometry, sphere mesh sizes, and the state left after drawing or failing.

#include "render/primitives/solid_shapes.h"

#include <cmath>
#include <functional>

#include "math/geometry/matrix_ops.h"
#include "primitive_test_fixture.h"
#include "render/draw_color.h"
#include "render/gl_entry_points.h"
#include "render/gl_projection.h"
#include "render/lookup_tables.h"
#include "render/matrix_stack.h"
#include "render/primitive_meshes.h"
#include "render/primitives/draw_settings.h"
#include "render/recorder/vdraw_canvas.h"
#include "render/render_foundation.h"
#include "render/shader_programs.h"

namespace {

using SolidShapes = PrimitiveTest;

bool CullingOn()
{
  GLboolean on = GL_FALSE;
  glGetBooleanv(GL_CULL_FACE, &on);
  return on == GL_TRUE;
}

// Each shape is drawn around (100, 64) with a size of at most 30, so the probe at (160, 64), 60
// pixels away, must stay background for all of them.
TEST_F(SolidShapes, EveryShapeCarriesItsIdentifierInThePickingPass)
{
  const std::vector<std::pair<const char*, std::function<void()>>> shapes = {
      {"sphere", [] { GLDrawSphere(100, 64, 0, 30); }},
      {"ellipsoid", [] { GLDrawSphere(100, 64, 0, 30, 10, 5); }},
      {"box", [] { GLDrawBox(100, 64, 0, 20, 10, 5); }},
      {"tetra", [] { GLDrawTetra(100, 64, 0, 20); }},
      {"inverted tetra", [] { GLDrawInvTetra(100, 64, 0, 20); }},
      {"diamond", [] { GLDrawDiamond(100, 64, 0, 20); }},
      {"coloured model", [] { GLDrawColoredModel(100, 64, 0, 20); }},
      {"instanced spheres",
       [] {
         GLDrawInstancedSpheres(8, {{100, 64, 0}, {30, 30, 0}});
       }},
  };
  for (const auto& [name, draw] : shapes) {
    // Without the clear, a shape that draws nothing would pass on the identifier left by the shape
    // before it.
    Clear();
    {
      TDrawPassScope pass;
      pass->PickingPass = true;
      SetPickColor(0x0A0B0C);
      draw();
    }
    Read();
    EXPECT_EQ(Id(100, 64), 0x0A0B0C) << name;
    EXPECT_EQ(Alpha(100, 64), 255u) << name;
    EXPECT_EQ(Id(250, 120), 0) << name;
    EXPECT_EQ(Id(160, 64), 0) << name;
  }
  // The instanced spheres must stay last in the list: nothing is cleared after them, so this read
  // still finds their picture, with the second sphere at (30, 30).
  Read();
  EXPECT_EQ(Id(30, 30), 0x0A0B0C);  // the second instance
}

TEST_F(SolidShapes, FlatAndLitShading)
{
  SetCurrentColor4f(0, 1, 0, 1);
  {
    TDrawPassScope pass;
    pass->ShadingMode = 1;
    GLDrawBox(40, 64, 0, 20, 20, 20);
    GLDrawInstancedSpheres(10, {{40, 110, 0}});
  }
  SpecularLight = false;
  GLDrawSphere(150, 64, 0, 40);
  GLDrawInstancedSpheres(10, {{220, 64, 0}});
  Read();
  EXPECT_EQ(Pixel(40, 64), 0x00FF00u);
  // The box arguments are half sizes: 40 + 20 = 60 and 64 + 20 = 84, so (59, 83) is the last
  // covered pixel at that corner and x = 61 is outside.
  EXPECT_EQ(Pixel(59, 83), 0x00FF00u);
  EXPECT_EQ(Pixel(61, 64), 0u);
  EXPECT_EQ(Pixel(40, 110), 0x00FF00u);
  // Lit from the viewer: the centre facing the light is brighter than the rim, and only green.
  const uint32_t centre = Pixel(150, 64), rim = Pixel(150 + 38, 64);
  EXPECT_GT((centre >> 8) & 0xFF, (rim >> 8) & 0xFF);
  EXPECT_EQ(centre & 0xFF00FF, 0u);
  // An instanced sphere shades like a single one.
  EXPECT_NEAR(double((Pixel(220, 64) >> 8) & 0xFF), double((centre >> 8) & 0xFF), 3);
}

// Draw calls reaching OpenGL, counted around the real entry points.
int plainDraws = 0, instancedDraws = 0;
PFNGLDRAWARRAYSPROC realDrawArrays = nullptr;
PFNGLDRAWARRAYSINSTANCEDPROC realDrawArraysInstanced = nullptr;
// Forwards to the saved function so that the picture is still drawn and can be checked; APIENTRY
// has to match the calling convention of the pointer it replaces.
void APIENTRY CountDrawArrays(GLenum mode, GLint first, GLsizei count)
{
  ++plainDraws;
  realDrawArrays(mode, first, count);
}
void APIENTRY CountDrawArraysInstanced(GLenum mode, GLint first, GLsizei count, GLsizei n)
{
  ++instancedDraws;
  realDrawArraysInstanced(mode, first, count, n);
}

// A cloud of spheres is one instanced draw whether lit, flat or picked, and each
// instance lands at its own place in the pass's colour.
TEST_F(SolidShapes, SpheresOfACloudAreOneDrawInEveryPass)
{
  // Save before replacing: in the opposite order the saved pointer would be the counter itself,
  // which would then call itself without end.
  realDrawArrays = glDrawArrays;
  realDrawArraysInstanced = glDrawArraysInstanced;
  glDrawArrays = CountDrawArrays;
  glDrawArraysInstanced = CountDrawArraysInstanced;
  const TV3Array cloud{{20, 20, 0}, {60, 20, 0}, {100, 20, 0}, {140, 20, 0}, {180, 20, 0}};
  // Mode 0 is the lit pass, 1 the flat one and 2 picking.
  for (const int mode : {0, 1, 2}) {
    Clear();
    plainDraws = instancedDraws = 0;
    {
      TDrawPassScope pass;
      pass->ShadingMode = mode == 1 ? 1 : 0;
      pass->PickingPass = mode == 2;
      if (mode == 2)
        SetPickColor(0x0A0B0C);
      else
        SetCurrentColor4f(0, 1, 0, 1);
      GLDrawInstancedSpheres(6, cloud);
    }
    Read();
    EXPECT_EQ(instancedDraws, 1) << mode;
    EXPECT_EQ(plainDraws, 0) << mode;
    for (const vector3& p : cloud) {
      if (mode == 2) {
        EXPECT_EQ(Id(int(p[0]), int(p[1])), 0x0A0B0C) << mode;
      } else {
        EXPECT_NE(Pixel(int(p[0]), int(p[1])) & 0x00FF00u, 0u) << mode;
      }
      // Radius 6 and a spacing of 40 leave a gap: for the sphere at x = 20, pixel 30 lies past its
      // edge at 26 and before the next one's at 54.
      EXPECT_EQ(Pixel(int(p[0]) + 10, int(p[1])), 0u) << mode;
    }
  }
  // The entry points are globals shared with later tests. The checks above are EXPECT, which carry
  // on after a failure, so this is still reached; a failing ASSERT would return first.
  glDrawArrays = realDrawArrays;
  glDrawArraysInstanced = realDrawArraysInstanced;
}

TEST_F(SolidShapes, StateAfterDrawing)
{
  const int32_t stackTop = ModelViewStack->StackPointer();
  // Culling is turned on and a program bound first, so that the box resetting both can be told
  // from it leaving them alone.
  glEnable(GL_CULL_FACE);
  glUseProgram(ShaderProgramTable[ProgFlat].handle);
  GLDrawBox(0, 0, 0, 1, 1, 1);
  EXPECT_EQ(CurrentProgram(), 0);
  EXPECT_FALSE(CullingOn());
  EXPECT_EQ(ModelViewStack->StackPointer(), stackTop);
  glUseProgram(ShaderProgramTable[ProgFlat].handle);
  GLDrawInstancedSpheres(1, {{0, 0, 0}});
  EXPECT_EQ(CurrentProgram(), GLint(ShaderProgramTable[ProgFlat].handle));
  glUseProgram(ShaderProgramTable[ProgFlat].handle);
  GLDrawSphere(0, 0, 0, 0);  // radius 0: nothing at all
  EXPECT_EQ(CurrentProgram(), GLint(ShaderProgramTable[ProgFlat].handle));
}

TEST_F(SolidShapes, FailureRestoresStackAndProgram)
{
  const std::vector<TMiscObjectData> table = PrimitiveMeshTable;
  // With the table empty the mesh lookup throws. The copy goes back in at the end because the
  // table is global.
  PrimitiveMeshTable.clear();
  const int32_t stackTop = ModelViewStack->StackPointer();
  glUseProgram(ShaderProgramTable[ProgFlat].handle);
  EXPECT_THROW(GLDrawBox(0, 0, 0, 1, 1, 1), std::out_of_range);
  EXPECT_THROW(GLDrawSphere(0, 0, 0, 1), std::out_of_range);
  EXPECT_EQ(ModelViewStack->StackPointer(), stackTop);
  EXPECT_EQ(CurrentProgram(), GLint(ShaderProgramTable[ProgFlat].handle));
  PrimitiveMeshTable = table;
}

class SolidShapesRecording : public SolidShapes {
protected:
  void SetUp() override
  {
    SolidShapes::SetUp();
    pass_->vdCanvas = &canvas;
    pass_->vdRecording = true;
    // The tests dereference canvas.Current(), so an object has to be open before anything is
    // drawn.
    canvas.AddObject("shape", MatrixIdentity4x4D());
  }
  VDrawCanvas canvas;
};

TEST_F(SolidShapesRecording, SphereAtTheExportLevel)
{
  // Level 1 splits each of the 20 faces of an icosahedron into four: 20 * 4 = 80 triangles on 10 *
  // 4 + 2 = 42 vertices.
  ExportSphereQuality = 1;
  GLDrawSphere(10, 20, 30, 5, 1, 1);  // recorded as a true sphere of radius r
  const TDrawObject& o = *canvas.Current();
  ASSERT_EQ(o.trNPos, 42);
  EXPECT_EQ(o.trN, 80);
  EXPECT_EQ(o.trNNorm, 42);
  for (int32_t k = 0; k < o.trNPos; ++k) {
    const vector3 &p = o.triPosAr[size_t(k)], &n = o.triNormAr[size_t(k)];
    EXPECT_NEAR(std::hypot(p[0] - 10, p[1] - 20, p[2] - 30), 5.0, 1e-4);
    EXPECT_NEAR(std::hypot(n[0], n[1], n[2]), 1.0, 1e-5);
    // Ties normal k to position k: the vertex is the centre plus the radius times its own normal.
    // That pairing is why a triangle's position and normal indices agree below.
    EXPECT_NEAR(p[0], 10 + 5 * n[0], 1e-4);
  }
  EXPECT_EQ(o.trisArray[7].pt, o.trisArray[7].normal);
  GLDrawSphere(0, 0, 0, 0);
  EXPECT_EQ(o.trNPos, 42);
}

// All draws add to the same object, so indices keep growing: the box takes positions 0 to 7 and
// normals 0 to 5, and the tetra starts at position 8, normal 6 and triangle 12.
TEST_F(SolidShapesRecording, BoxAndMarkers)
{
  GLDrawBox(0, 0, 0, 1, 2, 3);
  const TDrawObject& o = *canvas.Current();
  ASSERT_EQ(o.trNPos, 8);
  EXPECT_EQ(o.triPosAr[0], (vector3{-1, -2, 3}));
  EXPECT_EQ(o.triPosAr[6], (vector3{1, 2, -3}));
  EXPECT_EQ(o.trNNorm, 6);
  EXPECT_EQ(o.trN, 12);
  EXPECT_EQ(o.trisArray[11].pt, (vectori3{6, 5, 4}));
  // Two triangles share each face normal, so triangle 11 uses normal 11 div 2 = 5.
  EXPECT_EQ(o.trisArray[11].normal, (vectori3{5, 5, 5}));
  GLDrawTetra(1, 1, 1, 2);
  ASSERT_EQ(o.trNPos, 12);
  EXPECT_EQ(o.triPosAr[8], (vector3{1, 1, 3}));  // apex along +z
  EXPECT_EQ(o.trisArray[12].pt, (vectori3{8, 10, 9}));
  EXPECT_EQ(o.trisArray[12].normal, (vectori3{6, 6, 6}));
  GLDrawInvTetra(0, 0, 0, 1);
  EXPECT_EQ(o.triPosAr[12], (vector3{0, 0, -1}));
  GLDrawDiamond(0, 0, 0, 1);
  EXPECT_EQ(o.trN, 12 + 4 + 4 + 8);
  GLDrawTetra(0, 0, 0, 0);
  EXPECT_EQ(o.trN, 28);
}

TEST(SphereMesh, CountsAndIndices)
{
  InitRenderFoundation();
  // Level q has 10 * 4^q + 2 vertices and 20 * 4^q triangles, which is 642 and 1280 for q = 3. A
  // quality of 7 is held to level 3.
  const std::vector<std::tuple<int32_t, int32_t, int32_t>> levels = {
      {0, 12, 20}, {1, 42, 80}, {2, 162, 320}, {3, 642, 1280}, {7, 642, 1280}};
  for (const auto& [quality, vertices, triangles] : levels) {
    SphereQuality = quality;
    int32_t v = -1, t = -1;
    SphereMeshCounts(2, v, t);
    EXPECT_EQ(v, vertices);
    EXPECT_EQ(t, triangles);
    TV3Array mesh;
    TV3IntegerArray tris;
    BuildSphereMesh(1, 2, 3, 4, mesh, tris);
    EXPECT_EQ(int32_t(mesh.size()), vertices);
    ASSERT_EQ(int32_t(tris.size()), triangles);
    for (const vectori3& tri : tris)
      for (int32_t i : tri) EXPECT_TRUE(i >= 0 && i < vertices);
    for (const vector3& p : mesh) EXPECT_NEAR(std::hypot(p[0] - 1, p[1] - 2, p[2] - 3), 4.0, 1e-4);
  }
  // A first argument of 1, unlike the 2 above, leaves both outputs as they were, which the start
  // values 5 and 6 reveal.
  int32_t v = 5, t = 6;
  SphereMeshCounts(1, v, t);
  EXPECT_EQ(v, 5);
  EXPECT_EQ(t, 6);
  FinalizeRenderFoundation();
}

}  // namespace

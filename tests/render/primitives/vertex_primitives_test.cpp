// Vertex primitives: colours and identifiers read back at known pixels, the
// program left as found, and failures that restore it.

#include "render/primitives/vertex_primitives.h"

#include <functional>

#include "primitive_test_fixture.h"
#include "render/draw_color.h"
#include "render/gl_entry_points.h"
#include "render/gl_projection.h"
#include "render/primitives/draw_settings.h"
#include "render/render_foundation.h"
#include "render/shader_programs.h"

namespace {

using VertexPrimitives = PrimitiveTest;

// Interleaved position and normal (+z) of a square.
TV3Array LitSquare(float x0, float y0, float x1, float y1)
{
  TV3Array out;
  for (const vector3& p : Square(x0, y0, x1, y1)) {
    out.push_back(p);
    out.push_back({0, 0, 1});
  }
  return out;
}

TEST_F(VertexPrimitives, PickingFillsTheWholeAreaWithTheIdentifier)
{
  TGraphicInfo hatch;
  // On screen a hatch leaves gaps between its lines; the full count of 40 * 40 below shows that
  // picking ignores the pattern.
  hatch.hatchStyle = HatchStyleHorizontal;
  const std::vector<std::pair<const char*, std::function<void()>>> draws = {
      {"plain", [] { GLDrawVertices(GL_TRIANGLE_STRIP, Square(20, 20, 60, 60)); }},
      {"hatched", [&] { GLDrawHatchedVertices(GL_TRIANGLE_STRIP, Square(20, 20, 60, 60), hatch); }},
      {"coloured",
       [] {
         // These colours differ from the identifier, so using them in the picking pass would show.
         GLDrawColoredVertices(GL_TRIANGLE_STRIP, Square(20, 20, 60, 60),
                               TV4ByteArray(4, {9, 9, 9, 255}));
       }},
      {"textured",
       [] {
         TV3Array v;
         for (const vector3& p : Square(20, 20, 60, 60)) v.insert(v.end(), {p, {0, 0, 0}});
         GLDrawTexturedQuad(GL_TRIANGLE_STRIP, v, 4, 2);
       }},
      {"lit", [] { GLDrawLitVertices(GL_TRIANGLE_STRIP, LitSquare(20, 20, 60, 60)); }},
      {"lit coloured",
       [] {
         GLDrawLitColoredVertices(GL_TRIANGLE_STRIP, LitSquare(20, 20, 60, 60),
                                  TV3ByteArray(4, {7, 7, 7}));
       }},
  };
  // The low byte goes to red: 0x010203 is seen by Count as the colour 0x030201, while Id puts the
  // bytes back in the identifier's order.
  const int32_t id = 3 + (2 << 8) + (1 << 16);
  for (const auto& [name, draw] : draws) {
    Clear();
    {
      TDrawPassScope pass;
      pass->PickingPass = true;
      // All zeros in the display colour mean that a draw falling back on it would show 0, not the
      // identifier.
      SetCurrentColor4f(0, 0, 0, 0);
      SetPickColor(id + (1 << 24));  // the top byte is dropped
      draw();
    }
    Read();
    // The bounds are inclusive: 59 - 20 + 1 = 40 pixels each way.
    EXPECT_EQ(Count(20, 20, 59, 59, 0x030201), 40 * 40) << name;
    EXPECT_EQ(Id(40, 40), id) << name;
    EXPECT_EQ(Id(10, 10), 0) << name;
    EXPECT_EQ(Id(70, 40), 0) << name;
  }
}

TEST_F(VertexPrimitives, DiscPointsCarryTheIdentifierInBothColours)
{
  TDrawPassScope pass;
  pass->PickingPass = true;
  for (int32_t id : {0x010203, 0x7F80FE, 0xFFFFFF}) {
    Clear();
    SetPickColor(id);
    // A point of size 9 has radius 4.5, and its fill ends at half of that, 2.25. Pixel 103 has its
    // centre 3 units out, so it lies in the border ring.
    glPointSize(9);
    GLDrawDiscPoints(GL_POINTS, {{100.5f, 64.5f, 0}}, {1, 0, 0, 1}, {0, 0, 1, 1}, 2.0f);
    glPointSize(1);
    Read();
    EXPECT_EQ(Id(100, 64), id);  // fill
    EXPECT_EQ(Id(103, 64), id);  // border ring
  }
}

TEST_F(VertexPrimitives, ColoursOutsideThePickingPass)
{
  SetCurrentColor4f(1, 0, 0, 1);
  GLDrawVertices(GL_TRIANGLE_STRIP, Square(10, 10, 30, 30));
  GLDrawColoredVertices(GL_TRIANGLE_STRIP, Square(40, 10, 60, 30),
                        TV4ByteArray(4, {0, 255, 0, 255}));
  {
    TDrawPassScope pass;
    pass->ShadingMode = 1;
    SetCurrentColor4f(0, 0, 1, 1);
    GLDrawLitVertices(GL_TRIANGLE_STRIP, LitSquare(70, 10, 90, 30));
    GLDrawLitColoredVertices(GL_TRIANGLE_STRIP, LitSquare(100, 10, 120, 30),
                             TV3ByteArray(4, {255, 255, 0}));
  }
  SetCurrentColor4f(1, 1, 1, 1);
  // Width 6 around y = 20 covers rows 17 to 22. The count below takes columns 131 to 199, 69 of
  // them, which keeps the end pixels out of it.
  GLDrawThickLine2D(130, 20, 200, 20, 6);
  GLDrawThickLine2D(130, 50, 130, 50, 6);
  Read();
  EXPECT_EQ(Pixel(20, 20), 0xFF0000u);
  EXPECT_EQ(Pixel(50, 20), 0x00FF00u);
  EXPECT_EQ(Pixel(80, 20), 0x0000FFu);  // flat shading: the colour itself
  EXPECT_EQ(Pixel(110, 20), 0xFFFF00u);
  // The thick line covers 3 units either side of y = 20, nothing at the zero-length one.
  EXPECT_EQ(Count(131, 17, 199, 22, 0xFFFFFF), 69 * 6);
  EXPECT_EQ(Pixel(165, 24), 0u);
  EXPECT_EQ(Pixel(130, 50), 0u);
}

// An interleaved array of odd length draws Length div 2 vertices: a fifth position left
// without its normal would add a triangle reaching to (100, 60).
TEST_F(VertexPrimitives, InterleavedArraysIgnoreAnUnpairedLastEntry)
{
  TDrawPassScope pass;
  pass->ShadingMode = 1;
  SetCurrentColor4f(1, 1, 1, 1);
  TV3Array vertices = LitSquare(10, 10, 30, 30);
  // Four pairs plus one entry make 9, and 9 div 2 = 4 vertices, so the pushed position must have
  // no effect.
  vertices.push_back({100, 60, 0});
  GLDrawLitVertices(GL_TRIANGLE_STRIP, vertices);
  Read();
  EXPECT_EQ(Pixel(20, 20), 0xFFFFFFu);
  EXPECT_EQ(Pixel(60, 45), 0u);
}

TEST_F(VertexPrimitives, LitSquareFollowsLightAndSpecularSwitch)
{
  // Light from the viewer onto a square facing it: brightest with highlights on.
  SetCurrentColor4f(0.5f, 0.5f, 0.5f, 1);
  GLDrawLitVertices(GL_TRIANGLE_STRIP, LitSquare(10, 10, 50, 50));
  // The switches add up from square to square: the second loses the highlight, the third also
  // loses both lights and keeps the ambient part, which must not be zero.
  SpecularLight = false;
  GLDrawLitVertices(GL_TRIANGLE_STRIP, LitSquare(60, 10, 100, 50));
  LightSettings.lightIntensity = 0;
  LightSettings.fillLightIntensity = 0;
  GLDrawLitVertices(GL_TRIANGLE_STRIP, LitSquare(110, 10, 150, 50));
  Read();
  const uint32_t shiny = Pixel(30, 30) & 0xFF, matte = Pixel(80, 30) & 0xFF,
                 ambient = Pixel(130, 30) & 0xFF;
  EXPECT_GT(shiny, matte);
  EXPECT_GT(matte, ambient);
  EXPECT_GT(ambient, 0u);
}

TEST_F(VertexPrimitives, DisksAndDashes)
{
  // The radius is 6 and the fill reaches 3: pixel 104 has its centre 4 units out and falls in the
  // ring, while row 72 is 8 units away.
  glPointSize(12);
  GLDrawDiscPoints(GL_POINTS, {{100.5f, 64.5f, 0}}, {1, 0, 0, 1}, {0, 0, 1, 1}, 2.0f);
  glPointSize(1);
  SetCurrentColor4f(0, 1, 0, 1);
  // The height 100.5 runs through the centres of pixel row 100. Dashes are measured back from the
  // last vertex at x = 110, so pixel 85, about 25 units away, falls on a dash again after the gap
  // at 15.
  GLDrawDashedVertices(GL_LINES, {{10, 100.5f, 0}, {110, 100.5f, 0}});
  Read();
  EXPECT_EQ(Pixel(100, 64), 0xFF0000u);  // fill inside half the radius
  EXPECT_EQ(Pixel(104, 64), 0x0000FFu);  // border ring
  EXPECT_EQ(Pixel(100, 72), 0u);  // outside the disc
  EXPECT_EQ(Pixel(105, 100), 0x00FF00u);  // 5 units from the last vertex: dash
  EXPECT_EQ(Pixel(95, 100), 0u);  // 15 units: gap
  EXPECT_EQ(Pixel(85, 100), 0x00FF00u);
}

TEST_F(VertexPrimitives, DashedLinesKeepTheirColourAndIdentifier)
{
  SetCurrentColor4ub(0x80, 0x40, 0x20, 255);
  GLDrawDashedVertices(GL_LINES, {{10, 100.5f, 0}, {110, 100.5f, 0}});
  Read();
  EXPECT_EQ(Pixel(105, 100), 0x804020u);  // the display colour, not a lighter one
  {
    TDrawPassScope pass;
    pass->PickingPass = true;
    // The display line lies on the same pixels, so it has to be cleared before identifiers are
    // read.
    Clear();
    SetPickColor(0x010203);
    GLDrawDashedVertices(GL_LINES, {{10, 100.5f, 0}, {110, 100.5f, 0}});
  }
  Read();
  EXPECT_EQ(Id(105, 100), 0x010203);
}

TEST_F(VertexPrimitives, ProgramIsKeptAndEmptyInputTouchesNothing)
{
  // Plain vertices are drawn with the flat program, so finding the lit one still bound afterwards
  // shows that it was kept or put back.
  glUseProgram(ShaderProgramTable[ProgLit].handle);
  GLDrawVertices(GL_TRIANGLES, {});
  GLDrawColoredVertices(GL_TRIANGLES, Square(0, 0, 1, 1), {});
  EXPECT_EQ(CurrentProgram(), GLint(ShaderProgramTable[ProgLit].handle));
  SetCurrentColor4f(1, 1, 1, 1);
  // An explicit count of 0 draws nothing even though the array holds a whole square.
  GLDrawVertices(GL_TRIANGLE_STRIP, Square(10, 10, 30, 30), 0, 0);
  GLDrawLitVertices(GL_TRIANGLE_STRIP, LitSquare(40, 10, 60, 30));
  EXPECT_EQ(CurrentProgram(), GLint(ShaderProgramTable[ProgLit].handle));
  Read();
  EXPECT_EQ(Pixel(20, 20), 0u);  // count 0
  EXPECT_NE(Pixel(50, 20), 0u);
}

TEST_F(VertexPrimitives, FailureRestoresTheProgram)
{
  const GLuint flat = ShaderProgramTable[ProgFlat].handle;
  // A handle of 0 makes GLDrawVertices throw. The saved handle goes back in before the second case
  // because the table is global and shared with later draws.
  ShaderProgramTable[ProgFlat].handle = 0;  // as after a failed compilation
  glUseProgram(ShaderProgramTable[ProgLit].handle);
  EXPECT_THROW(GLDrawVertices(GL_TRIANGLES, Square(0, 0, 1, 1)), std::out_of_range);
  EXPECT_EQ(CurrentProgram(), GLint(ShaderProgramTable[ProgLit].handle));
  ShaderProgramTable[ProgFlat].handle = flat;
  {
    TDrawPassScope pass;
    // Mode 2 is refused by GLDrawLitVertices with the same exception as a program without a
    // handle.
    pass->ShadingMode = 2;
    EXPECT_THROW(GLDrawLitVertices(GL_TRIANGLES, LitSquare(0, 0, 1, 1)), std::out_of_range);
  }
  EXPECT_EQ(CurrentProgram(), GLint(ShaderProgramTable[ProgLit].handle));
}

}  // namespace

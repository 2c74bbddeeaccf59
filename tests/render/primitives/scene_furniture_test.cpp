// Printer box, axis planes, orientation indicator and the blur pass.

#include "render/primitives/scene_furniture.h"

#include <algorithm>
#include <set>

#include "framework/program/services.h"
#include "math/geometry/matrix_ops.h"
#include "primitive_test_fixture.h"
#include "render/draw_color.h"
#include "render/gl_entry_points.h"
#include "render/gl_projection.h"
#include "render/matrix_stack.h"
#include "render/primitives/draw_settings.h"
#include "render/recorder/vdraw_canvas.h"
#include "render/shader_programs.h"

namespace {

using SceneFurniture = PrimitiveTest;

TEST(PrinterBoxGrid, LinesTenMillimetresApartInsideTheFloor)
{
  InitDrawSettings();
  TV3Array lines = PrinterBoxGridVertices();
  // 13 lines at x = 0..1200 and 15 at y = 50..1450, two vertices each: 56 in all. Both sets are
  // laid out from the centre (600, 750), which is why y starts at 50 and not at 0.
  ASSERT_EQ(lines.size(), 2u * (13 + 15));
  std::set<float> xs, ys;
  // The first 26 vertices are the 13 lines of constant x; the step of 2 takes the start point of
  // each.
  for (size_t k = 0; k < 26; k += 2) xs.insert(lines[k][0]);
  for (size_t k = 26; k < lines.size(); k += 2) ys.insert(lines[k][1]);
  EXPECT_EQ(xs,
            (std::set<float>{0, 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 1100, 1200}));
  EXPECT_EQ(*ys.begin(), 50);
  EXPECT_EQ(*ys.rbegin(), 1450);
  EXPECT_EQ(lines[1], (vector3{0, 1500, 0}));
  // Settings are a tenth of the drawn units: the origin becomes (10, 20, 30) and the size 50. A
  // floor of 50 has room only for the centre line, at x = 10 + 50 / 2 = 35.
  PrinterBoxSettings.size = {5, 5, 5};
  PrinterBoxSettings.origin = {1, 2, 3};
  lines = PrinterBoxGridVertices();
  ASSERT_EQ(lines.size(), 4u);  // a single line each way, at the centre
  EXPECT_EQ(lines[0], (vector3{35, 20, 30}));
  // This test has no fixture to reset the shared settings, so it puts the defaults back itself.
  InitDrawSettings();
}

TEST_F(SceneFurniture, PrinterBoxRecordsItsWireBox)
{
  VDrawCanvas canvas;
  canvas.AddObject("printer", MatrixIdentity4x4D());
  {
    TDrawPassScope pass;
    pass->vdCanvas = &canvas;
    pass->vdRecording = true;
    GLDrawPrinterBox();
    EXPECT_EQ(DrawPass.CurrentColor, (TVector4f{0x1F / 255.0f, 0x78 / 255.0f, 0xB4 / 255.0f, 1}));
  }
  const TDrawObject& o = *canvas.Current();
  ASSERT_EQ(o.lnNPos, 16);
  // Vertices 0 and 7 are opposite corners, so together they fix the box's origin and its full
  // size.
  EXPECT_EQ(o.linesArray[0].pt, (vector3{0, 0, 0}));
  EXPECT_EQ(o.linesArray[7].pt, (vector3{1200, 1500, 2000}));
}

TEST_F(SceneFurniture, AxisPlaneSquares)
{
  ModelViewStack->Translate(128, 64, 0);
  // The colour argument has red in its lowest byte, so 0x0000FF reads back as 0xFF0000.
  GLDrawAxisPlaneSquare(7, 40, 0x0000FF);  // any other axis: the plane z = 0
  GLDrawAxisPlaneSquare(0, 40, 0x00FF00);  // the plane x = 0: edge-on here
  Read();
  EXPECT_EQ(Pixel(158, 94), 0xFF0000u);
  EXPECT_EQ(Pixel(98, 34), 0xFF0000u);
  EXPECT_EQ(Count(0, 0, kWidth - 1, kHeight - 1, 0x00FF00), 0);
}

class OrientationIndicator : public SceneFurniture {
protected:
  // The house scaled by 8 at the view centre, seen from -y (front gable) or from below.
  void View(double turnAboutX)
  {
    // Starts from identity so that a test can change views. The last call acts on the vertices
    // first: turn, then scale, then move. A turn of -90 takes (x, y, z) to (x, z, -y), which puts
    // z up on the screen and the -y side nearest the viewer.
    ModelViewStack->LoadIdentity();
    ModelViewStack->Translate(128, 64, 0);
    ModelViewStack->Scale(8, 8, 8);
    ModelViewStack->Rotate(turnAboutX, 1, 0, 0);
  }
};

TEST_F(OrientationIndicator, PickingShowsOnlyTheIdentifiedFaces)
{
  View(-90);
  {
    TDrawPassScope pass;
    pass->PickingPass = true;
    GLDrawOrientationAxes({0, 0, 1}, 0);
  }
  Read();
  EXPECT_EQ(Id(128, 64 - 8), 94);  // behind the window, not drawn in picking
  EXPECT_EQ(Id(128 + 20, 64 - 20), 94);
  EXPECT_EQ(Id(128 + 8, 64 + 20), 90);  // roof above the gable
  EXPECT_EQ(Id(128 + 60, 64), 0);  // no arrow in picking
  Clear();
  // Outside the picking pass the second argument names the face to highlight; 0 highlights none.
  GLDrawOrientationAxes({0, 0, 1}, 94);
  Read();
  EXPECT_EQ(Pixel(128 + 20, 64 - 20), 0xA0A0A0u);  // highlighted grey
  EXPECT_EQ(Pixel(128, 64 - 8), 0x204A87u);  // the window
}

TEST_F(OrientationIndicator, FloorHighlightAndArrows)
{
  View(180);  // from below
  GLDrawOrientationAxes({0, 0, -1}, 95);
  Read();
  // Same pixel, drawn with and without identifier 95: 0x404040 highlighted, 0x707070 plain.
  EXPECT_EQ(Pixel(128 + 10, 64 + 10), 0x404040u);
  Clear();
  GLDrawOrientationAxes({0, 0, -1}, 0);
  Read();
  EXPECT_EQ(Pixel(128 + 10, 64 + 10), 0x707070u);
  View(0);  // from above: the x arrow reaches out from under the roof
  Clear();
  GLDrawOrientationAxes({0, 0, 1}, 0);
  Read();
  EXPECT_EQ(Pixel(128 + 48, 64), 0xFF0000u);
  Clear();
  GLDrawOrientationAxes({0, 0, 0}, 0);  // camera not set up: no arrows
  Read();
  EXPECT_EQ(Pixel(128 + 48, 64), 0u);
}

// Collects console messages so that the blur test can assert that the pass reported nothing.
class ConsoleLines : public TMainServices {
public:
  void PostToConsole(const std::string& text, uint8_t, int32_t) override { lines.push_back(text); }
  std::vector<std::string> lines;
};

TEST_F(SceneFurniture, BlurPassFiltersOneTexelApartAndRestoresState)
{
  GLuint textures[2] = {0, 0};
  glGenTextures(2, textures);
  // Eight texels of two channels, so texel k has red at 2 * k and green at 2 * k + 1. A single lit
  // texel makes the output show the filter weights themselves.
  std::vector<float> source(16, 0.0f);
  source[2 * 4] = 16;  // red of texel 4
  source[2 * 4 + 1] = 32;  // green of texel 4
  glBindTexture(GL_TEXTURE_2D, textures[0]);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RG32F, 8, 1, 0, GL_RG, GL_FLOAT, source.data());
  // The default minifying filter needs mipmaps; with only level 0 the texture would be incomplete
  // and could not be sampled properly.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  GLint framebuffer = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
  // A program in use and a depth function other than the fixture's GL_LEQUAL, so that the checks
  // below can tell restored state from defaults.
  glUseProgram(ShaderProgramTable[ProgFlat].handle);
  glDepthFunc(GL_GREATER);
  ConsoleLines console;
  InstallMainServices(&console);
  GLBlurTexturePass(0, textures[0], textures[1], 8, 1, ProgBlurH);
  // Uninstalled before console goes out of scope, so no pointer to a dead local stays behind.
  InstallMainServices(nullptr);
  EXPECT_TRUE(console.lines.empty());
  GLint after = -1;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &after);
  EXPECT_EQ(after, framebuffer);
  glGetIntegerv(GL_CURRENT_PROGRAM, &after);
  EXPECT_EQ(after, GLint(ShaderProgramTable[ProgFlat].handle));
  glGetIntegerv(GL_DEPTH_FUNC, &after);
  EXPECT_EQ(after, GL_GREATER);
  // Filled with -1, a value the blur cannot yield here, so texels that were never written do not
  // pass as the expected zeros. The test gives textures[1] no storage; that is left to the pass.
  std::vector<float> blurred(16, -1.0f);
  glBindTexture(GL_TEXTURE_2D, textures[1]);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RG, GL_FLOAT, blurred.data());
  const float expected[8] = {0, 0, 1, 4, 6, 4, 1, 0};  // 16 * [1 4 6 4 1] / 16
  for (size_t k = 0; k < 8; ++k) {
    EXPECT_NEAR(blurred[2 * k], expected[k], 1e-4) << k;
    // Green went in at 32, twice the red, so every weight comes out doubled: 12 at texel 4 against
    // 6.
    EXPECT_NEAR(blurred[2 * k + 1], 2 * expected[k], 1e-4) << k;
  }
  EXPECT_THROW(GLBlurTexturePass(0, textures[0], textures[1], 8, 1, 18), std::out_of_range);
  glDeleteTextures(2, textures);
  // Back to the fixture's viewport and depth function after drawing into an 8 x 1 target.
  glViewport(0, 0, kWidth, kHeight);
  glDepthFunc(GL_LEQUAL);
}

}  // namespace

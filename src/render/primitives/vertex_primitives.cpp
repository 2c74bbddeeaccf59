/*
 * Turns caller-supplied vertex arrays into OpenGL draw calls. Each function chooses a program,
 * opens a TPrimitiveFrame for it, sets the uniforms, uploads the array, declares the attributes
 * and calls glDrawArrays, either directly or through DrawUniform or DrawTextured. DrawPass is the
 * shared state behind these choices: it holds the current colour, the shading mode and the picking
 * flag, so it must be set before the call. An empty vertex array returns before a frame exists and
 * so draws nothing.
 */
#include "render/primitives/vertex_primitives.h"

#include <cmath>

#include "render/draw_color.h"
#include "render/gl_projection.h"
#include "render/primitives/draw_frame.h"
#include "render/render_foundation.h"
#include "render/shader_programs.h"

namespace {

// Byte distance between vertices in an interleaved array: each vertex takes two vector3 entries,
// the second one sizeof(vector3) bytes after the first.
constexpr GLsizei kPairStride = 2 * sizeof(vector3);

// Picking wins over shading. Outside it, every mode but 0 gives the flat program, so callers run
// CheckShadingMode first to reject modes above 1.
int32_t LitProgram(int32_t lit, int32_t flat)
{
  if (DrawPass.PickingPass) return ProgPick;
  return DrawPass.ShadingMode == 0 ? lit : flat;
}

// Program of the lit primitives: a ShadingMode other than 0 and 1 selects none.
void CheckShadingMode()
{
  // The picking pass uses ProgPick whatever the mode is, so a mode above 1 raises only outside it.
  if (!DrawPass.PickingPass && DrawPass.ShadingMode > 1)
    throw std::out_of_range("shading mode " + std::to_string(DrawPass.ShadingMode) +
                            " has no program");
}

// For arrays with one entry per vertex: stride 0 tells OpenGL that the positions are tightly
// packed. Interleaved arrays need kPairStride instead.
void UploadPositions(TPrimitiveFrame& frame, const TV3Array& vertices)
{
  frame.Upload(vertices.data(), vertices.size() * sizeof(vector3));
  frame.Attribute("vertexPos", 3, GL_FLOAT, false, 0, 0, true);
}

// Shared by the plain and hatched calls. A hatchStyle below 0 means that the program takes no
// hatch, and the uniform is then left alone.
void DrawUniform(int32_t program, uint32_t mode, const TV3Array& vertices, int32_t first,
                 int32_t count, int32_t hatchStyle)
{
  if (vertices.empty()) return;
  if (count < 0) count = int32_t(vertices.size());
  TPrimitiveFrame frame(DrawPass.PickingPass ? ProgPick : program, TPrimitiveFrame::RestoreProgram);
  frame.SetMVP();
  frame.SetColor("vertexColor", DrawPass.CurrentColor);
  if (hatchStyle >= 0) glUniform1i(frame.Uniform("hatchStyle"), hatchStyle);
  UploadPositions(frame, vertices);
  glDrawArrays(mode, first, count);
}

// Shared by both textured calls; the plain one passes selAlpha 0. The samplers are pointed at
// units 0 and 1, but no texture is bound here, so the caller binds them beforehand.
void DrawTextured(int32_t program, uint32_t mode, const TV3Array& vertices, float selAlpha,
                  int32_t xpixels, int32_t squares)
{
  if (vertices.empty()) return;
  TPrimitiveFrame frame(DrawPass.PickingPass ? ProgPick : program, TPrimitiveFrame::RestoreProgram);
  frame.SetMVP();
  glUniform1i(frame.Uniform("myTexture"), 0);
  glUniform1i(frame.Uniform("mySelTexture"), 1);
  glUniform1f(frame.Uniform("selAlpha"), selAlpha);
  glUniform1i(frame.Uniform("squares"), squares);
  glUniform1i(frame.Uniform("xpixels"), xpixels);
  frame.SetColor("vertexColor", DrawPass.CurrentColor);
  frame.Upload(vertices.data(), vertices.size() * sizeof(vector3));
  frame.Attribute("vertexPos", 3, GL_FLOAT, false, kPairStride, 0, true);
  frame.Attribute("texCoord", 3, GL_FLOAT, false, kPairStride, sizeof(vector3), false);
  // Two entries make one vertex: an array of 8 entries draws 4 vertices, and an odd last entry is
  // ignored.
  glDrawArrays(mode, 0, GLsizei(vertices.size() / 2));
}

}  // namespace

void GLDrawVertices(uint32_t mode, const TV3Array& vertices, int32_t first, int32_t count)
{
  DrawUniform(ProgFlat, mode, vertices, first, count, -1);
}

void GLDrawHatchedVertices(uint32_t mode, const TV3Array& vertices, const TGraphicInfo& pen,
                           int32_t first, int32_t count)
{
  DrawUniform(ProgHatch, mode, vertices, first, count, int32_t(pen.hatchStyle));
}

void GLDrawColoredVertices(uint32_t mode, const TV3Array& vertices, const TV4ByteArray& colors)
{
  // colors needs at least one entry per vertex, because the draw count comes from vertices alone.
  if (vertices.empty() || colors.empty()) return;
  TPrimitiveFrame frame(DrawPass.PickingPass ? ProgPick : ProgVertexColor,
                        TPrimitiveFrame::RestoreProgram);
  frame.SetMVP();
  frame.SetColor("vertexColor", DrawPass.CurrentColor);
  UploadPositions(frame, vertices);
  if (!DrawPass.PickingPass) {
    // The colours go up after vertexPos has been declared, since OpenGL ties an attribute to the
    // buffer bound at its declaration. The bytes are normalised, so 255 reaches the shader as 1.0.
    frame.Upload(colors.data(), colors.size() * sizeof(v4Byte));
    frame.Attribute("vertexColor", 4, GL_UNSIGNED_BYTE, true, 0, 0, false);
  }
  glDrawArrays(mode, 0, GLsizei(vertices.size()));
}

void GLDrawTexturedQuad(uint32_t mode, const TV3Array& vertices, int32_t xpixels, int32_t squares)
{
  DrawTextured(ProgTexture, mode, vertices, 0.0f, xpixels, squares);
}

void GLDrawTexturedQuadSelection(uint32_t mode, const TV3Array& vertices, float selAlpha,
                                 int32_t xpixels, int32_t squares)
{
  DrawTextured(ProgTextureSelection, mode, vertices, selAlpha, xpixels, squares);
}

void GLDrawTextQuads(uint32_t mode, const TV4Array& vertices, const vector4& textColor,
                     const vector4& borderColor, float borderWidth)
{
  if (vertices.empty()) return;
  // ProgText is used in the picking pass too, so the glyphs are then still drawn in textColor and
  // not in the identifier colour.
  TPrimitiveFrame frame(ProgText, TPrimitiveFrame::RestoreProgram);
  frame.SetMVP();
  glUniform1i(frame.Uniform("myTexture"), 0);
  frame.SetColor("vertexColor", textColor);
  glUniform1f(frame.Uniform("threshold"), 0.0f);
  frame.SetColor("borderColor", borderColor);
  glUniform1f(frame.Uniform("borderWidth"), borderWidth);
  frame.Upload(vertices.data(), vertices.size() * sizeof(vector4));
  // One four-component attribute carries both the position (x, y) and the texture coordinate (s,
  // t).
  frame.Attribute("vertexPos", 4, GL_FLOAT, false, 0, 0, true);
  glDrawArrays(mode, 0, GLsizei(vertices.size()));
}

void GLDrawLitVertices(uint32_t mode, const TV3Array& vertices)
{
  if (vertices.empty()) return;
  // Checked before the frame is created, so a rejected mode raises before any buffer or program is
  // touched.
  CheckShadingMode();
  TPrimitiveFrame frame(LitProgram(ProgLit, ProgFlat), TPrimitiveFrame::RestoreProgram);
  frame.SetShading();
  frame.SetColor("vertexColor", DrawPass.CurrentColor);
  frame.Upload(vertices.data(), vertices.size() * sizeof(vector3));
  frame.Attribute("vertexPos", 3, GL_FLOAT, false, kPairStride, 0, true);
  frame.Attribute("vertexNormal", 3, GL_FLOAT, false, kPairStride, sizeof(vector3), false);
  glDrawArrays(mode, 0, GLsizei(vertices.size() / 2));
}

void GLDrawLitColoredVertices(uint32_t mode, const TV3Array& vertices, const TV3ByteArray& colors)
{
  if (vertices.empty()) return;
  CheckShadingMode();
  TPrimitiveFrame frame(LitProgram(ProgLitVertexColor, ProgVertexColorNormal),
                        TPrimitiveFrame::RestoreProgram);
  frame.SetShading();
  // In the picking pass vertexColor is set as a uniform holding the identifier colour; otherwise
  // it is an attribute fed from colors below.
  if (DrawPass.PickingPass) frame.SetColor("vertexColor", DrawPass.CurrentColor);
  frame.Upload(vertices.data(), vertices.size() * sizeof(vector3));
  frame.Attribute("vertexPos", 3, GL_FLOAT, false, kPairStride, 0, true);
  frame.Attribute("vertexNormal", 3, GL_FLOAT, false, kPairStride, sizeof(vector3), false);
  // colors counts vertices, not array entries: 6 entries in vertices are 3 vertices and need 3
  // colours. With an empty colors the attribute is not set up.
  if (!DrawPass.PickingPass && !colors.empty()) {
    frame.Upload(colors.data(), colors.size() * sizeof(v3Byte));
    frame.Attribute("vertexColor", 3, GL_UNSIGNED_BYTE, true, 0, 0, false);
  }
  glDrawArrays(mode, 0, GLsizei(vertices.size() / 2));
}

void GLDrawDashedVertices(uint32_t mode, const TV3Array& vertices, int32_t first, int32_t count)
{
  if (vertices.empty()) return;
  if (count < 0) count = int32_t(vertices.size());
  TPrimitiveFrame frame(ProgDashed, TPrimitiveFrame::RestoreProgram);
  frame.SetMVP();
  // The dashed program is not swapped for ProgPick, but it draws in CurrentColor, which is the
  // identifier colour while picking. Its uniform is called color, not vertexColor.
  frame.SetColor("color", DrawPass.CurrentColor);
  glUniform1f(frame.Uniform("dash"), 10.0f);
  glUniform1f(frame.Uniform("gap"), 10.0f);
  UploadPositions(frame, vertices);
  glDrawArrays(mode, first, count);
}

void GLDrawDiscPoints(uint32_t mode, const TV3Array& vertices, const vector4& fillColor,
                      const vector4& borderColor, float, int32_t first, int32_t count)
{
  if (vertices.empty()) return;
  if (count < 0) count = int32_t(vertices.size());
  TPrimitiveFrame frame(ProgDisc, TPrimitiveFrame::RestoreProgram);
  frame.SetMVP();
  // The disc program also runs in the picking pass, so fill and border both take the identifier
  // colour there; otherwise the border would write a different one.
  frame.SetColor("fillColor", DrawPass.PickingPass ? DrawPass.CurrentColor : fillColor);
  frame.SetColor("borderColor", DrawPass.PickingPass ? DrawPass.CurrentColor : borderColor);
  UploadPositions(frame, vertices);
  // With this switched off, the size set by glPointSize applies instead of one written by the
  // shader. It is not switched on again here.
  glDisable(GL_PROGRAM_POINT_SIZE);
  glDrawArrays(mode, first, count);
}

void GLDrawThickLine2D(float x1, float y1, float x2, float y2, float width)
{
  const double dx = double(x2) - x1, dy = double(y2) - y1;
  const double length = std::sqrt(dx * dx + dy * dy);
  // Equal ends have no direction, and the division by length below would fail.
  if (length == 0.0) return;
  // Half the width along the unit normal of the segment. From (0, 0) to (10, 0) with width 2 the
  // offset is (0, 1), giving the strip (0, -1), (10, -1), (0, 1), (10, 1).
  const double ox = -dy / length * width * 0.5, oy = dx / length * width * 0.5;
  GLDrawVertices(GL_TRIANGLE_STRIP, {{float(x1 - ox), float(y1 - oy), 0},
                                     {float(x2 - ox), float(y2 - oy), 0},
                                     {float(x1 + ox), float(y1 + oy), 0},
                                     {float(x2 + ox), float(y2 + oy), 0}});
}

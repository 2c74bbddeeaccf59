/*
 * Builds vertex data for box outlines, arrows and wide dashed polylines and sends it to a shader
 * frame or to GLDrawVertices. The box scales a shared mesh through the model-view stack, whereas
 * the polyline sends each segment as one instance of a four-corner quad. Size and position depend
 * on ModelViewStack and ProjectionStack, and the colour on DrawPass.CurrentColor, so callers set
 * these first. While recording is on, the box also goes to the canvas in DrawPass as plain line
 * vertices.
 */
#include "render/primitives/line_primitives.h"

#include <cmath>
#include <stdexcept>

#include "math/geometry/vector_ops.h"
#include "render/draw_color.h"
#include "render/gl_projection.h"
#include "render/matrix_stack.h"
#include "render/primitive_meshes.h"
#include "render/primitives/draw_frame.h"
#include "render/primitives/draw_settings.h"
#include "render/primitives/vertex_primitives.h"
#include "render/recorder/vdraw_canvas.h"
#include "render/shader_programs.h"

namespace {

// One strip walks the square at -sz, crosses to +sz at the corner (-1, -1) and walks the second
// square, which gives 9 edges; the three remaining edges along z follow as separate lines.
void RecordWireBox(float x, float y, float z, float sx, float sy, float sz)
{
  auto v = [&](int ix, int iy, int iz) {
    DrawPass.vdCanvas->Vertex(float(double(x) + ix * double(sx)),
                              float(double(y) + iy * double(sy)),
                              float(double(z) + iz * double(sz)));
  };
  DrawPass.vdCanvas->BeginLineStrip();
  for (const auto& c : {std::array{-1, -1, -1},
                        {1, -1, -1},
                        {1, 1, -1},
                        {-1, 1, -1},
                        {-1, -1, -1},
                        {-1, -1, 1},
                        {1, -1, 1},
                        {1, 1, 1},
                        {-1, 1, 1},
                        {-1, -1, 1}})
    v(c[0], c[1], c[2]);
  DrawPass.vdCanvas->EndDraw();
  DrawPass.vdCanvas->BeginLines();
  for (const auto& c :
       {std::array{1, -1, -1}, {1, -1, 1}, {-1, 1, -1}, {-1, 1, 1}, {1, 1, -1}, {1, 1, 1}})
    v(c[0], c[1], c[2]);
  DrawPass.vdCanvas->EndDraw();
}

vector3 Combine(const vector3& p, double a, const vector3& u, double b, const vector3& s)
{
  return {float(p[0] + a * u[0] + b * s[0]), float(p[1] + a * u[1] + b * s[1]),
          float(p[2] + a * u[2] + b * s[2])};
}

// Scene units covered by p window pixels at the current matrices.
float PixelsToUnits(double p)
{
  // Two window points p pixels apart on the same row are unprojected at depth 0, the near plane,
  // and their distance is the result. With a perspective projection it therefore holds at the near
  // plane, not at deeper points.
  std::array<GLint, 4> view{};
  glGetIntegerv(GL_VIEWPORT, view.data());
  const double h = view[3] == 0 ? 1.0 : double(view[3]);
  const TGLViewport viewport{view[0], view[1], view[2], view[3]};
  const TMatrix4d modelView = ModelViewStack->GetMatrix(),
                  projection = ProjectionStack->GetMatrix();
  double ax = 0, ay = 0, az = 0, bx = 0, by = 0, bz = 0;
  GLUnProject(0, h, 0, modelView, projection, viewport, ax, ay, az);
  GLUnProject(p, h, 0, modelView, projection, viewport, bx, by, bz);
  return float(std::sqrt((bx - ax) * (bx - ax) + (by - ay) * (by - ay) + (bz - az) * (bz - az)));
}

}  // namespace

void StipplePattern(uint16_t pattern, std::array<float, 16>& bits, int32_t& length)
{
  bits.fill(0.0f);
  // Leading zero bits are dropped and trailing zero bits are kept as a gap: 0x00F0 has its highest
  // bit at 7, so length is 8 with four values on, then four off.
  int32_t high = -1;
  for (int32_t b = 15; b >= 0 && high < 0; --b)
    if (pattern & (1u << b)) high = b;
  if (high < 0) {
    length = 2;
    return;
  }
  for (int32_t j = 0; j <= high; ++j) bits[size_t(j)] = (pattern >> (high - j)) & 1u ? 1.0f : 0.0f;
  length = high + 1;
}

void GLDrawWireBox(float x, float y, float z, float sx, float sy, float sz)
{
  if (DrawPass.vdRecording && DrawPass.vdCanvas) RecordWireBox(x, y, z, sx, sy, sz);
  TModelViewPush push;
  ModelViewStack->Translate(x, y, z);
  ModelViewStack->Scale(sx, sy, sz);
  TPrimitiveFrame frame(ProgFlat, TPrimitiveFrame::NoProgram);
  frame.CullOffAtEnd();
  frame.SetMVP();
  frame.SetColor("vertexColor", DrawPass.CurrentColor);
  if (PrimitiveMeshTable.size() <= size_t(mobjCubeWireframe))
    throw std::out_of_range("primitive meshes not built");
  const TMiscObjectData& entry = PrimitiveMeshTable[size_t(mobjCubeWireframe)];
  glBindBuffer(GL_ARRAY_BUFFER, PrimitiveMeshBuffer.Name());
  frame.Attribute("vertexPos", 3, GL_FLOAT, false, 24, 0, true);
  glDrawArrays(GL_LINES, entry.offset, entry.count);
}

void GLDrawArrowLine3D(float x1, float y1, float z1, float x2, float y2, float z2, float headSize,
                       const vector3& eye, bool centredHead)
{
  const vector3 p2{x2, y2, z2};
  const vector3 d{x2 - x1, y2 - y1, z2 - z1};
  // Equal end points leave no direction to normalise, so this test has to come before the steps
  // below.
  if (VectorLength3S(d) == 0) return;
  GLDrawVertices(GL_LINES, {{x1, y1, z1}, p2});
  if (headSize == 0) return;
  const vector3 u = VectorNormalize3S(d);
  // s is at right angles to both the line and the viewing direction, so a head spanned by u and s
  // turns its flat side to the viewer.
  const vector3 s = VectorNormalize3S(VectorCross3S(u, eye));
  const double h = headSize;
  TV3Array head;
  // Both heads are strips of two triangles that share the edge between tip and notch. With
  // headSize 10 and centredHead false, the tip is p2, the notch lies 7 behind it, and the outer
  // corners lie 10 behind and 4 to either side.
  if (centredHead)
    head = {Combine(p2, -0.3 * h, u, -0.4 * h, s), Combine(p2, 0.7 * h, u, 0, s), p2,
            Combine(p2, -0.3 * h, u, 0.4 * h, s)};
  else
    head = {Combine(p2, -h, u, -0.4 * h, s), p2, Combine(p2, -0.7 * h, u, 0, s),
            Combine(p2, -h, u, 0.4 * h, s)};
  GLDrawVertices(GL_TRIANGLE_STRIP, head);
}

void GLDrawStyledPolyline(const TV3Array& points, const TGraphicInfo& pen, const vector3& eye,
                          bool closed)
{
  if (points.size() < 2) return;
  TV3Array v = points;
  if (closed) v.push_back(points.front());
  const size_t n = v.size();
  std::vector<float> lengths(n - 1);
  double total = 0;
  // lengths[k] is the distance from the first point to the start of segment k, which lets the
  // dashes run on across corners; lengths[0] stays 0. Points at 0, 3 and 7 on a line give {0, 3}.
  for (size_t k = 1; k + 1 < n; ++k) {
    total += VectorDistance3S(v[k], v[k - 1]);
    lengths[k] = float(total);
  }
  const float width =
      pen.penUnits == 1 ? PixelsToUnits(double(pen.penWidth) / SceneUnitsPerMM) : pen.penWidth;
  uint16_t pattern = DashStylePatterns[0];
  if (pen.penDashStyle == DashStyleCustom)
    pattern = pen.penDashPattern;
  else if (pen.penDashStyle <= DashStyleDashDotDot)
    pattern = DashStylePatterns[pen.penDashStyle];
  std::array<float, 16> bits{};
  int32_t length = 0;
  StipplePattern(pattern, bits, length);

  TPrimitiveFrame frame(ProgStipple, TPrimitiveFrame::RestoreProgram);
  frame.SetMVP();
  frame.SetColor("color", DrawPass.CurrentColor);
  glUniform1f(frame.Uniform("lineWidth"), width);
  glUniform3fv(frame.Uniform("eye"), 1, eye.data());
  glUniform1i(frame.Uniform("stippleLength"), length);
  glUniform1fv(frame.Uniform("stipplePattern"), 16, bits.data());
  glUniform1f(frame.Uniform("stippleScale"), pen.penDashFactor);
  if (frame.Program() == 0) throw std::out_of_range("line program not built");
  const float quad[8] = {-1, 1, -1, -1, 1, 1, 1, -1};
  frame.Upload(quad, sizeof quad);
  frame.AttributeAt(0, 2, 0, 0, 0);
  frame.Upload(v.data(), v.size() * sizeof(vector3));
  // One buffer feeds both ends of a segment: attribute 2 starts 12 bytes, or one point, after
  // attribute 1, so instance k gets v[k] and v[k + 1]. That is why n points make n - 1 instances
  // and the last one still reads inside the buffer.
  frame.AttributeAt(1, 3, 12, 0, 1);
  frame.AttributeAt(2, 3, 12, 12, 1);
  frame.Upload(lengths.data(), lengths.size() * sizeof(float));
  frame.AttributeAt(3, 1, 0, 0, 1);
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, GLsizei(n - 1));
}

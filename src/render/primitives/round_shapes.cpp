/*
 * Turns round figures into strips, fans or lines and draws them through one shared shading setup.
 * Torus and arc compute their position and normal pairs on each call, while cylinder, cone and
 * disk scale a range of the shared mesh buffer. Both routes meet in Shaded, which takes program
 * and colour from the global DrawPass and then runs a draw callback. The model-view stack must be
 * pushed and changed before Shaded starts. The circle bypasses this path and hands plain points to
 * GLDrawVertices.
 */
#include "render/primitives/round_shapes.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "math/geometry/vector_ops.h"
#include "render/draw_color.h"
#include "render/gl_projection.h"
#include "render/matrix_stack.h"
#include "render/primitive_meshes.h"
#include "render/primitives/draw_frame.h"
#include "render/primitives/vertex_primitives.h"
#include "render/render_foundation.h"
#include "render/shader_programs.h"

namespace {

constexpr int32_t kTorusSamples = 20;
constexpr int32_t kTorusWindings = 60;
constexpr int32_t kArcSegmentsPerTurn = 120;

int32_t ShadedProgram()
{
  // Picking is tested first, so a picking pass works in whatever shading mode is set; the mode is
  // checked only for visible drawing.
  if (DrawPass.PickingPass) return ProgPick;
  if (DrawPass.ShadingMode > 1)
    throw std::out_of_range("shading mode " + std::to_string(DrawPass.ShadingMode) +
                            " has no program");
  return DrawPass.ShadingMode == 0 ? ProgLit : ProgFlat;
}

// The shading frame: program, uniforms and the interleaved attributes on the
// bound array buffer; then draw() runs.
template <class Draw>
void Shaded(const void* data, size_t bytes, Draw draw)
{
  TPrimitiveFrame frame(ShadedProgram(), TPrimitiveFrame::NoProgram);
  frame.CullOffAtEnd();
  frame.SetShading();
  frame.SetColor("vertexColor", DrawPass.CurrentColor);
  if (data)
    frame.Upload(data, bytes);
  else
    glBindBuffer(GL_ARRAY_BUFFER, PrimitiveMeshBuffer.Name());
  // A vertex is six floats, position then normal, hence 24 bytes from one to the next and the
  // normal at byte 12. Uploaded arrays and the shared mesh buffer must both keep this layout.
  frame.Attribute("vertexPos", 3, GL_FLOAT, false, 24, 0, true);
  frame.Attribute("vertexNormal", 3, GL_FLOAT, false, 24, 12, false);
  draw(frame);
}

void UnitShape(TMiscObjectType kind, GLenum mode, float x, float y, float z, float sx, float sy,
               float sz)
{
  TModelViewPush push;
  // Translating before scaling keeps the offset in scene units: x = 10 with sx = 2 stays at 10,
  // while the reverse order would put it at 20.
  ModelViewStack->Translate(x, y, z);
  ModelViewStack->Scale(sx, sy, sz);
  Shaded(nullptr, 0, [&](TPrimitiveFrame&) {
    if (PrimitiveMeshTable.size() <= size_t(kind))
      throw std::out_of_range("primitive mesh " + std::to_string(int(kind)) + " not built");
    if (kind == mobjCylinder) glDisable(GL_CULL_FACE);
    const TMiscObjectData& entry = PrimitiveMeshTable[size_t(kind)];
    glDrawArrays(mode, entry.offset, entry.count);
  });
}

}  // namespace

void GLDrawTorus(float x, float y, float z, float r, float R)
{
  constexpr int32_t n = kTorusSamples * kTorusWindings;
  TV3Array vertices;
  vertices.reserve(2 * n);
  float a = 0, b = 0;
  // The vertices form one helix around the tube. With n = 1200, each step turns 18 degrees about
  // the tube and 0.3 degrees about the ring, so 20 steps close one winding and move it on by 6
  // degrees.
  const float stepA = float(2 * M_PI / kTorusSamples), stepB = float(2 * M_PI / n);
  for (int32_t k = 0; k < n; ++k) {
    a += stepA;
    b += stepB;
    // The running angles are Singles; the points on the tube are worked out in Double.
    const double ca = std::cos(double(a)), sa = std::sin(double(a));
    const double cb = std::cos(double(b)), sb = std::sin(double(b));
    const double ring = double(R) + double(r) * ca;
    vertices.push_back({float(ring * cb), float(-ring * sb), float(double(r) * sa)});
    vertices.push_back({float(ca * cb), float(-ca * sb), float(sa)});
  }
  std::vector<uint16_t> indices{0, uint16_t(kTorusSamples)};
  for (int32_t k = 0; k < n; ++k) {
    // Each pair joins a vertex to the one a winding further on. The first pair is 1199 and 19,
    // where the modulo closes the ring; the last is 0 and 20, which meets the two starting
    // indices.
    indices.push_back(uint16_t(n - 1 - k));
    indices.push_back(uint16_t((n - 1 - k + kTorusSamples) % n));
  }
  TModelViewPush push;
  ModelViewStack->Translate(x, y, z);
  Shaded(vertices.data(), vertices.size() * sizeof(vector3), [&](TPrimitiveFrame& frame) {
    frame.Upload(indices.data(), indices.size() * sizeof(uint16_t), GL_ELEMENT_ARRAY_BUFFER);
    glDrawElements(GL_TRIANGLE_STRIP, GLsizei(indices.size()), GL_UNSIGNED_SHORT, nullptr);
  });
}

void GLDrawArc(double radius1, double radius2, double start, double sweep, bool outline)
{
  if (sweep == 0) return;
  // Rounding up keeps segments at 3 degrees or less: a sweep of 90 gives 30 segments, one of 100
  // gives 34 of about 2.94 degrees.
  const int32_t n = int32_t(std::ceil(std::fabs(sweep) / 360.0 * kArcSegmentsPerTurn));
  float step = float(sweep / n * M_PI / 180.0);
  // A negative sweep is drawn forwards from its other end, so the strip keeps the same winding.
  // Start 90 with sweep -30 becomes 60 to 90 in ten steps of 3 degrees.
  if (step < 0) {
    step = -step;
    start += sweep;
  }
  const double a0 = start * M_PI / 180.0;
  TV3Array points;
  auto add = [&](double radius, double angle) {
    points.push_back({float(radius * std::sin(angle)), float(radius * std::cos(angle)), 0});
    points.push_back({0, 0, 1});
  };
  if (outline) {
    for (int32_t i = 0; i <= n; ++i) add(radius2, a0 + i * double(step));
    for (int32_t i = n; i >= 0; --i) add(radius1, a0 + i * double(step));
    // The outline runs out along radius2 and back along radius1; repeating the first point closes
    // it, because a line strip does not.
    add(radius2, a0);
  } else {
    for (int32_t i = 0; i <= n; ++i) {
      add(radius2, a0 + i * double(step));
      add(radius1, a0 + i * double(step));
    }
  }
  Shaded(points.data(), points.size() * sizeof(vector3), [&](TPrimitiveFrame&) {
    glDrawArrays(outline ? GL_LINE_STRIP : GL_TRIANGLE_STRIP, 0, GLsizei(points.size() / 2));
  });
}

void GLDrawUnitCylinder(float x, float y, float z, float r, float h)
{
  UnitShape(mobjCylinder, GL_TRIANGLE_STRIP, x, y, z, r, r, h);
}

void GLDrawUnitCone(float x, float y, float z, float r, float h)
{
  UnitShape(mobjCone, GL_TRIANGLE_STRIP, x, y, z, r, r, h);
}

void GLDrawUnitDisk(float x, float y, float z, float r)
{
  if (r == 0) return;
  UnitShape(mobjDisk, GL_TRIANGLE_FAN, x, y, z, r, r, r);
}

void GLDrawCylinderBetween(float x1, float y1, float z1, float x2, float y2, float z2, float r)
{
  const vectord3 d{double(x2) - x1, double(y2) - y1, double(z2) - z1};
  const double length = VectorLength3D(d);
  if (length < 1e-6) return;
  const vectord3 w = VectorScale3D(d, 1.0 / length);
  const double ax = std::fabs(w[0]), ay = std::fabs(w[1]), az = std::fabs(w[2]);
  // The helper axis is the one along which w has its smallest component, so the cross product
  // stays well away from zero. For w = (0, 0, 1) the x axis is taken.
  vectord3 e{0, 0, 1};
  if (ay >= ax && az >= ax)
    e = {1, 0, 0};
  else if (ax >= ay && az >= ay)
    e = {0, 1, 0};
  const vectord3 u = VectorNormalize3D(VectorCross3D(e, w));
  const vectord3 v = VectorNormalize3D(VectorCross3D(u, w));
  const TMatrix4d m{v[0], v[1], v[2], 0, u[0], u[1], u[2], 0, w[0], w[1], w[2], 0, 0, 0, 0, 1};
  TModelViewPush push;
  ModelViewStack->Translate(x1, y1, z1);
  ModelViewStack->MultMatrix(m);
  GLDrawUnitCylinder(0, 0, 0, r, float(length));
}

void GLDrawCircle(float cx, float cy, float z, float r)
{
  TV3Array points;
  points.reserve(300);
  float a = 0;
  for (int32_t i = 0; i < 300; ++i) {
    points.push_back({cx + r * std::sin(a), cy + r * std::cos(a), z});
    // The step is a full turn divided by 300; the line loop supplies the closing segment.
    a += 0.020943951f;
  }
  GLDrawVertices(GL_LINE_LOOP, points);
}

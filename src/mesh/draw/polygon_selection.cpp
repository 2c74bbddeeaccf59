// Selecting by an outline drawn over the 3D view: the outline is filled into the stencil
// by inverting it under a triangle fan (so a pixel inside an odd number of fan triangles
// is inside, the even-odd rule), and every vertex's window pixel is looked up there; the
// visible variant draws the mesh's depth on the chosen side of the outline and asks one
// occlusion query per vertex.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "math/geometry/matrix_ops.h"
#include "mesh/draw/mesh_draw_buffer.h"
#include "mesh/draw/outline_selection.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"
#include "render/draw_color.h"
#include "render/gl_entry_points.h"
#include "render/gl_framebuffer_calls.h"
#include "render/gl_projection.h"
#include "render/matrix_stack.h"
#include "render/primitives/draw_frame.h"
#include "render/primitives/vertex_primitives.h"
#include "render/shader_programs.h"

namespace {

// A single-sampled frame buffer of the viewport's size with depth and stencil, bound while
// the selection runs and replaced by the previous one when it ends: the stencil image can
// be read whatever the view draws into (a multisampled buffer cannot be read), and the
// view's own picture is left alone. Without frame-buffer calls the current buffer is used.
class TSelectionTarget {
public:
  TSelectionTarget(int32_t width, int32_t height)
  {
    glGetIntegerv(GL_VIEWPORT, viewport_);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw_);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read_);
    if (!calls_.Complete()) return;
    calls_.genFramebuffers(1, &framebuffer_);
    calls_.genRenderbuffers(2, renderbuffers_);
    calls_.bindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    const GLenum formats[2] = {GL_RGBA8, GL_DEPTH24_STENCIL8};
    const GLenum attachments[2] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_STENCIL_ATTACHMENT};
    for (int i = 0; i < 2; ++i) {
      calls_.bindRenderbuffer(GL_RENDERBUFFER, renderbuffers_[i]);
      calls_.renderbufferStorage(GL_RENDERBUFFER, formats[i], width, height);
      calls_.framebufferRenderbuffer(GL_FRAMEBUFFER, attachments[i], GL_RENDERBUFFER,
                                     renderbuffers_[i]);
    }
    calls_.bindRenderbuffer(GL_RENDERBUFFER, 0);
    if (calls_.checkStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      Release();
      return;
    }
    glViewport(0, 0, width, height);
  }
  ~TSelectionTarget() { Release(); }
  TSelectionTarget(const TSelectionTarget&) = delete;
  TSelectionTarget& operator=(const TSelectionTarget&) = delete;

private:
  void Release()
  {
    if (framebuffer_ == 0) return;
    calls_.bindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(draw_));
    calls_.bindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(read_));
    calls_.deleteRenderbuffers(2, renderbuffers_);
    calls_.deleteFramebuffers(1, &framebuffer_);
    framebuffer_ = 0;
    glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
  }

  TFramebufferCalls calls_;
  GLint viewport_[4] = {0, 0, 0, 0};
  GLint draw_ = 0, read_ = 0;
  GLuint framebuffer_ = 0;
  GLuint renderbuffers_[2] = {0, 0};
};

// The outline filled into the stencil buffer and read back: width x height bytes from the
// bottom row, non-zero inside. The stencil test stays on; both matrix stacks are as found.
std::vector<uint8_t> FillOutline(const TV3Array& polyPoints, int32_t width, int32_t height,
                                 GLuint compareMask)
{
  glEnable(GL_STENCIL_TEST);
  glClearStencil(0);
  glClear(GL_STENCIL_BUFFER_BIT);
  ProjectionStack->PushMatrix();
  ProjectionStack->LoadIdentity();
  ProjectionStack->Ortho(0, width, 0, height, -100, 100);
  {
    const TModelViewPush push;
    ModelViewStack->LoadIdentity();
    glDisable(GL_BLEND);
    glStencilFunc(GL_ALWAYS, 1, compareMask);
    glStencilOp(GL_INVERT, GL_INVERT, GL_INVERT);
    GLDrawVertices(GL_TRIANGLE_FAN, polyPoints);
  }
  ProjectionStack->PopMatrix();
  std::vector<uint8_t> stencil(size_t(width) * size_t(height), 0);
  GLint alignment = 4;
  glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, stencil.data());
  glPixelStorei(GL_PACK_ALIGNMENT, alignment);
  return stencil;
}

// The pixel of a window position, rounded halves to even; false when it lies off the view
// (a position beyond the integer range, or not a number, lies off it too).
bool ViewPixel(double x, double y, int32_t width, int32_t height, int32_t& px, int32_t& py)
{
  const double rx = std::nearbyint(x), ry = std::nearbyint(y);
  if (!(rx >= 0 && rx < width && ry >= 0 && ry < height)) return false;
  px = int32_t(rx);
  py = int32_t(ry);
  return true;
}

// 1 selects inside the outline, -1 outside; 0 the side of the click point, outside when the
// point lies off the view.
bool SelectsInside(int32_t inOutFlag, int32_t screenX, int32_t screenY,
                   const std::vector<uint8_t>& stencil, int32_t width, int32_t height)
{
  if (inOutFlag != 0) return inOutFlag == 1;
  if (screenX < 0 || screenX >= width || screenY < 0 || screenY >= height) return false;
  return stencil[size_t(screenY) * size_t(width) + size_t(screenX)] != 0;
}

// The vertices that pass mark their bit 0 (selectVertices) or their triangles' bytes.
void ApplyPassing(TMeshSurface& m, const std::vector<uint8_t>& passing, bool selectFlag,
                  bool selectVertices)
{
  if (selectVertices) {
    for (size_t i = 0; i < m.vertices.size(); ++i)
      if (passing[i]) {
        if (selectFlag)
          m.vertices[i].bitFlag |= 1;
        else
          m.vertices[i].bitFlag &= uint8_t(~1u);
      }
    return;
  }
  const auto group = uint8_t(selectFlag ? ActiveSelection : 0);
  for (int32_t t = 0; t < m.TriangleCount(); ++t)
    for (int c = 0; c < 3; ++c)
      if (passing[size_t(m.edges[size_t(3 * t + c)].v)]) {
        m.groupingTris[size_t(t)] = group;
        break;
      }
}

// Saves whether the depth test is on, switches it on, and puts it back when it ends.
class TDepthTestOn {
public:
  TDepthTestOn()
  {
    glGetBooleanv(GL_DEPTH_TEST, &wasOn_);
    glEnable(GL_DEPTH_TEST);
  }
  ~TDepthTestOn()
  {
    if (!wasOn_) glDisable(GL_DEPTH_TEST);
  }
  TDepthTestOn(const TDepthTestOn&) = delete;
  TDepthTestOn& operator=(const TDepthTestOn&) = delete;

private:
  GLboolean wasOn_ = GL_FALSE;
};

}  // namespace

void TMeshSurface::SelectTrisByPolygon(int32_t screenX, int32_t screenY, const TV3Array& polyPoints,
                                       bool selectFlag, bool selectVertices, int32_t InOutFlag)
{
  if (polyPoints.size() < 3) return;
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  const int32_t width = viewport[2], height = viewport[3];
  if (width <= 0 || height <= 0) return;
  std::vector<uint8_t> stencil;
  {
    const TSelectionTarget target(width, height);
    stencil = FillOutline(polyPoints, width, height, 1);
    glDisable(GL_STENCIL_TEST);
  }
  const bool inside = SelectsInside(InOutFlag, screenX, screenY, stencil, width, height);

  const TModelViewPush push;
  ModelViewStack->MultMatrix(theMatrix);
  const TMatrix4d modelView = ModelViewStack->GetMatrix(),
                  projection = ProjectionStack->GetMatrix();
  const TGLViewport view{0, 0, width, height};
  std::vector<uint8_t> passing(vertices.size(), 0);
  for (size_t i = 0; i < vertices.size(); ++i) {
    const TMeshVertex& v = vertices[i];
    double x = 0, y = 0, z = 0;
    GLProject(v.x, v.y, v.z, modelView, projection, view, x, y, z);
    int32_t px = 0, py = 0;
    const bool inView = ViewPixel(x, y, width, height, px, py);
    const bool inOutline = inView && stencil[size_t(py) * size_t(width) + size_t(px)] != 0;
    passing[i] = inside ? inOutline : !inOutline;
  }
  ApplyPassing(*this, passing, selectFlag, selectVertices);
  SetRenderUpdate(nruSelection);
}

void TMeshSurface::SelectTrisByPolygonVisible(int32_t screenX, int32_t screenY,
                                              const TV3Array& polyPoints, bool selectFlag,
                                              bool selectVertices, int32_t InOutFlag)
{
  if (polyPoints.size() < 3) return;
  GLint counterBits = 0;
  glGetQueryiv(GL_SAMPLES_PASSED, GL_QUERY_COUNTER_BITS, &counterBits);
  if (counterBits == 0) return;
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  const int32_t width = viewport[2], height = viewport[3];
  if (width <= 0 || height <= 0) return;

  std::vector<uint8_t> visible(vertices.size(), 0);
  {
    const TSelectionTarget target(width, height);
    const TDepthTestOn depthTest;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDepthMask(GL_FALSE);
    SetCurrentColor4f(1, 0, 0, 1);
    const std::vector<uint8_t> stencil = FillOutline(polyPoints, width, height, 255);
    const bool inside = SelectsInside(InOutFlag, screenX, screenY, stencil, width, height);

    // Depth of the mesh only where the stencil lies on the chosen side of the outline.
    glDepthMask(GL_TRUE);
    glStencilFunc(inside ? GL_NOTEQUAL : GL_EQUAL, 0, 255);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    const TModelViewPush push;
    ModelViewStack->MultMatrix(theMatrix);
    if (RefreshDrawArrays(*this) && ShaderProgramTable.at(size_t(ProgFlat)).handle != 0) {
      {
        const TPrimitiveFrame frame(ProgFlat, TPrimitiveFrame::RestoreProgram);
        glUniformMatrix4fv(frame.Uniform("sdrModelViewProjectionMatrix"), 1, GL_FALSE,
                           CurrentMVP().data());
        glUniform4f(frame.Uniform("vertexColor"), 1, 1, 1, 1);
        DrawMeshBufferChunks(*this, frame.Program(), GL_TRIANGLES, true);
      }

      // Each vertex as one point just in front of its own surface: it counts as visible
      // when a sample of it passes the stencil and the depth test.
      glDepthMask(GL_FALSE);
      glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
      TMatrix4f projection = ProjectionStack->GetMatrixf();
      projection[10] *= 0.9999f;
      const TMatrix4f mvp = MatrixMultiply4x4S(ModelViewStack->GetMatrixf(), projection);
      CountVertexSamples(*this, mvp,
                         [&visible](size_t j, uint32_t samples) { visible[j] = samples != 0; });
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glDisable(GL_STENCIL_TEST);
  }
  ApplyPassing(*this, visible, selectFlag, selectVertices);
  SetRenderUpdate(nruSelection);
}

void SelectMeshByViewOutline(TMeshSurface& mesh, const TV3Array& outline, int32_t clickX,
                             int32_t clickY, bool selectFlag, bool selectVertices,
                             int32_t inOutFlag, bool visibleOnly)
{
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  const float sx = float(viewport[2]) / 10000.0f, sy = float(viewport[3]) / 10000.0f;
  TV3Array polygon;
  polygon.reserve(outline.size());
  for (const vector3& p : outline) polygon.push_back({p[0] * sx, p[1] * sy, 0.0f});
  if (visibleOnly)
    mesh.SelectTrisByPolygonVisible(clickX, clickY, polygon, selectFlag, selectVertices, inOutFlag);
  else
    mesh.SelectTrisByPolygon(clickX, clickY, polygon, selectFlag, selectVertices, inOutFlag);
}

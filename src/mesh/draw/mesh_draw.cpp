// The drawing entry of a mesh in the 3D view: the surface by fill mode, with blending
// for transparent meshes, the highlight and picking forms, vertex normals, selected
// vertices and isolines. Every state a step changes is put back by a guard, also
// when an exception passes through.

#include <cmath>
#include <new>

#include "document/patient/display_defaults.h"
#include "math/geometry/matrix_ops.h"
#include "mesh/draw/mesh_draw_buffer.h"
#include "mesh/draw/mesh_draw_reports.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"
#include "render/draw_color.h"
#include "render/draw_pass.h"
#include "render/gl_entry_points.h"
#include "render/matrix_stack.h"
#include "render/opengl_font.h"
#include "render/primitives/draw_frame.h"
#include "render/primitives/draw_settings.h"
#include "render/primitives/vertex_primitives.h"
#include "render/render_foundation.h"
#include "render/shader_programs.h"

namespace {

constexpr size_t kNormalBatch = 40000;  // vector3 per batch: 10,000 normals

float ScreenPointSize(int32_t size)
{
  return float(size) * float(MainFormPixelsPerInch) / 96.0f;
}

// Point size for a scope, back to 1 when it ends.
class TPointSizeScope {
public:
  explicit TPointSizeScope(float size) { glPointSize(size); }
  ~TPointSizeScope() { glPointSize(1.0f); }
  TPointSizeScope(const TPointSizeScope&) = delete;
  TPointSizeScope& operator=(const TPointSizeScope&) = delete;
};

// Pushes the projection stack with its depth element scaled (drawing just in front of
// the surface), and pops it when the scope ends.
class TProjectionDepthScope {
public:
  explicit TProjectionDepthScope(double depthScale)
  {
    ProjectionStack->PushMatrix();
    TMatrix4d p = ProjectionStack->GetMatrix();
    p[10] *= depthScale;
    ProjectionStack->LoadMatrix(p);
  }
  ~TProjectionDepthScope() { ProjectionStack->PopMatrix(); }
  TProjectionDepthScope(const TProjectionDepthScope&) = delete;
  TProjectionDepthScope& operator=(const TProjectionDepthScope&) = delete;
};

// Model-view stack times the mesh's matrix for a scope.
class TMeshMatrixScope {
public:
  explicit TMeshMatrixScope(const TMatrix4d& m) { ModelViewStack->MultMatrix(m); }

private:
  TModelViewPush push_;  // made before the constructor's body: the push precedes the product
};

// The highlight pass draws the mesh in a highlight colour without its texture; the
// colour (through SetColor, which also rewrites selection colour 0) and the texture
// switch are put back when the scope ends.
class THighlightScope {
public:
  explicit THighlightScope(TMeshSurface& m) : m_(m), color_(m.color()), texture_(m.showTexture()) {}
  ~THighlightScope()
  {
    m_.SetColor(color_);
    m_.SetShowTexture(texture_);
  }
  THighlightScope(const THighlightScope&) = delete;
  THighlightScope& operator=(const THighlightScope&) = delete;

private:
  TMeshSurface& m_;
  tagRGBTRIPLE color_;
  bool texture_;
};

// Multiplicative blending without depth writes: a transparent mesh darkens what lies
// behind it by its own colour.
class TMultiplyBlendScope {
public:
  TMultiplyBlendScope()
  {
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ZERO, GL_SRC_COLOR);
  }
  ~TMultiplyBlendScope()
  {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }
  TMultiplyBlendScope(const TMultiplyBlendScope&) = delete;
  TMultiplyBlendScope& operator=(const TMultiplyBlendScope&) = delete;
};

// Filled polygons again when the scope ends.
class TFillAtEnd {
public:
  TFillAtEnd() = default;
  ~TFillAtEnd() { glPolygonMode(GL_FRONT_AND_BACK, GL_FILL); }
  TFillAtEnd(const TFillAtEnd&) = delete;
  TFillAtEnd& operator=(const TFillAtEnd&) = delete;
};

// World-space normals of the vertices inside the clip box, a tenth of Zoom3D long.
void DrawVertexNormals(const TMeshSurface& m)
{
  SetCurrentColor4f(0.5f, 0.5f, 1.0f, 1.0f);
  const TMatrix4d normalMatrix = MatrixTranspose4x4D(MatrixInverse4x4D(m.theMatrix));
  const double length = Zoom3D * 0.1;
  TV3Array lines;
  lines.reserve(kNormalBatch);
  for (const TMeshVertex& v : m.vertices) {
    if (!InsideClip(v, m.clip)) continue;
    const vectord3 p = MatrixTransformPoint3D({v.x, v.y, v.z}, m.theMatrix);
    vectord3 n = MatrixTransformDirection3D({v.nx, v.ny, v.nz}, normalMatrix);
    const double norm = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (norm > 0) n = {n[0] / norm, n[1] / norm, n[2] / norm};
    const vector3 nf{float(n[0]), float(n[1]), float(n[2])};
    lines.push_back({float(p[0]), float(p[1]), float(p[2])});
    lines.push_back(nf);
    lines.push_back({float(p[0] + n[0] * length), float(p[1] + n[1] * length), float(p[2] + n[2] * length)});
    lines.push_back(nf);
    if (lines.size() == kNormalBatch) {
      GLDrawLitVertices(GL_LINES, lines);
      lines.clear();
    }
  }
  if (!lines.empty()) GLDrawLitVertices(GL_LINES, lines);
}

// White discs with a grey border at the selected vertices, just in front of the surface.
void DrawSelectedVertices(const TMeshSurface& m)
{
  TV3Array points;
  for (const TMeshVertex& v : m.vertices)
    if (v.bitFlag & 1) points.push_back({v.x, v.y, v.z});
  if (points.empty()) return;
  const TProjectionDepthScope depth(0.999);
  const TMeshMatrixScope matrix(m.theMatrix);
  const TPointSizeScope size(ScreenPointSize(6));
  GLDrawDiscPoints(GL_POINTS, points, {1, 1, 1, 1}, {0.3f, 0.3f, 0.3f, 1}, 0);
}

// Grey discs at every vertex (point mode).
void DrawVertexDiscs(const TMeshSurface& m)
{
  TV3Array points;
  points.reserve(m.vertices.size());
  for (const TMeshVertex& v : m.vertices) points.push_back({v.x, v.y, v.z});
  SetCurrentColor4f(0.5f, 0.5f, 0.5f, 1.0f);
  const TMeshMatrixScope matrix(m.theMatrix);
  const TPointSizeScope size(ScreenPointSize(m.ptSize));
  GLDrawDiscPoints(GL_POINTS, points, {0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 1}, 0);
}

void SetCurrentColorBytes(const TMeshColor4& c)
{
  SetCurrentColor4ub(c.red, c.green, c.blue, c.alpha);
}

void DrawIsolines(const TMeshSurface& m)
{
  const TMeshMatrixScope matrix(m.theMatrix);
  const TProjectionDepthScope depth(0.99999);
  glLineWidth(1.0f);
  glEnable(GL_BLEND);
  if (glBlendFuncSeparate)
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE);
  else
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  struct TRestore {
    ~TRestore()
    {
      glLineWidth(1.0f);
      glDisable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
  } restore;
  const int32_t pointCount = int32_t(m.isoLinePoints.size());
  for (const TIsoLineSeg& seg : m.isoLineSegments) {
    if (seg.sIdx < 0 || seg.eIdx >= pointCount || seg.eIdx < seg.sIdx) continue;
    if (seg.sign == -1) SetCurrentColorBytes(m.isoLinesColorNeg);
    if (seg.sign == 0) SetCurrentColorBytes(m.isoLinesColor);
    if (seg.sign == 1) SetCurrentColorBytes(m.isoLinesColorPos);
    GLDrawVertices(seg.loop ? GL_LINE_LOOP : GL_LINE_STRIP, m.isoLinePoints, seg.sIdx, seg.eIdx - seg.sIdx + 1);
  }
}

// The arrays hold one entry per half-edge (texture coordinates only with a texture).
bool ArraysFitTheMesh(const TMeshSurface& m)
{
  const size_t e = m.edges.size();
  return m.OGLTrisCoords.size() == e && m.OGLTrisNormals.size() == e && m.OGLTrisFaceNormals.size() == e &&
         m.OGLTrisAux.size() == e && m.OGLTrisColors.size() == e &&
         m.OGLTrisTexts.size() == (m.HasTexture() ? e : 0);
}

}  // namespace

bool RefreshDrawArrays(TMeshSurface& m)
{
  if (m.FNeedRenderUpdate == 0 && ArraysFitTheMesh(m)) return true;
  if (m.edges.empty()) {
    ReleaseOGLArrays(m);
    return true;
  }
  if (!ArraysFitTheMesh(m)) m.SetRenderUpdate(nruFull);
  try {
    m.FillOGLTrisArrays();
    return true;
  } catch (const std::bad_alloc&) {
    ReportMeshNotDrawn(m, false);
    return false;
  }
}

void TMeshSurface::DrawOgl()
{
  if (!(drawHighlight || FVisible) || !OpenGLReady || vertices.empty() || (edges.empty() && FFillMode != 4))
    return;
  if (!RefreshDrawArrays(*this)) return;
  const TDrawPass& pass = DrawPass;
  if (pass.vdRecording && pass.vdCanvas && !pass.PickingPass && !pass.HighlightPass && !pass.ShadowPass)
    DrawVirtualCanvas();
  DrawOglDynamics();
  if (showNormals && !pass.PickingPass && !pass.HighlightPass && !pass.ShadowPass) DrawVertexNormals(*this);
  if (!pass.HighlightPass && !pass.PickingPass && !pass.ShadowPass) DrawSelectedVertices(*this);
  if (!pass.HighlightPass && !pass.ShadowPass) DrawOglHoles();
  if (!pass.HighlightPass) DrawOglCutLine();
  if (!pass.HighlightPass && TPSGridsShown) DrawTPSGrids();

  if (pass.PickingPass) {
    DrawOglSelection(0);
  } else {
    const THighlightScope restore(*this);
    if (pass.HighlightPass) {
      SetColor(drawHighlight ? MenuHighlightColor : MenuDimColor);
      SetShowTexture(false);
      if (drawHighlight) DrawBoundingBox(true);
    }
    switch (FFillMode) {
      case 1:
      case 3:
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        if (FOpacity < 1.0) {
          const TMultiplyBlendScope blend;
          DrawOglCore();
        } else {
          DrawOglCore();
        }
        break;
      case 2: {
        const TFillAtEnd fill;
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        DrawOglCore();
        break;
      }
      case 4:
        DrawVertexDiscs(*this);
        DrawOglCore();
        break;
      default:
        break;
    }
  }

  if (showIsolines && !pass.HighlightPass) DrawIsolines(*this);
}

void TMeshSurface::DrawOglSelection(uint32_t aColor)
{
  if (!FVisible || !OpenGLReady) return;
  if (!RefreshDrawArrays(*this) || OGLTrisCoords.empty()) return;
  if (ShaderProgramTable.at(size_t(ProgPick)).handle == 0) return;
  glDisable(GL_BLEND);
  const TFillAtEnd fill;
  if (FFillMode == 1 || FFillMode == 3) glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  if (FFillMode == 2) glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  const TMatrix4f mvp = MatrixMultiply4x4S(MatrixToSingle4x4D(MatrixMultiply4x4D(theMatrix, ModelViewStack->GetMatrix())),
                                           ProjectionStack->GetMatrixf());
  const TPrimitiveFrame frame(ProgPick, TPrimitiveFrame::RestoreProgram);
  glUniformMatrix4fv(frame.Uniform("sdrModelViewProjectionMatrix"), 1, GL_FALSE, mvp.data());
  glUniform4f(frame.Uniform("vertexColor"), float(aColor & 0xFF) / 255.0f, float((aColor >> 8) & 0xFF) / 255.0f,
              float((aColor >> 16) & 0xFF) / 255.0f, 1.0f);
  DrawMeshBufferChunks(*this, frame.Program(), GL_TRIANGLES, true);
}

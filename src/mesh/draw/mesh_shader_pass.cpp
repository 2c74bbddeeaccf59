// The surface of a mesh through the mesh program with its switches fixed for the draw
// (lit, textured, selection-coloured, clipped, shadowed), or through the depth program
// while the shadow map is drawn.
// The per-corner buffer is drawn in chunks of whole triangles when the driver could
// not hold the whole mesh at once. The buffer and the texture picture stay on the
// graphics card between frames; only the 32 selection colours are sent at every draw.

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "framework/files/streams.h"
#include "math/geometry/matrix_ops.h"
#include "math/geometry/vector_ops.h"
#include "mesh/draw/mesh_draw_buffer.h"
#include "mesh/draw/mesh_draw_reports.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"
#include "render/draw_pass.h"
#include "render/matrix_stack.h"
#include "render/opengl_font.h"
#include "render/primitives/draw_frame.h"
#include "render/primitives/draw_settings.h"
#include "render/render_foundation.h"
#include "render/shader_programs.h"
#include "render/shader_sources_mesh.h"

namespace {

// Internal format of the colour textures: sRGB unless the shaders encode gamma themselves.
GLint ColorTextureFormat()
{
  return ShaderGammaCorrection ? GL_RGBA : GL_SRGB8_ALPHA8;
}

// The 32 selection colours (blue, green, red, alpha) on the bound unit: entry 0 the
// mesh colour, 1..20 the group palette, the rest with alpha 0 (their triangles vanish).
void LoadSelectionTexture(const TMeshSurface& m, GLuint texture)
{
  glBindTexture(GL_TEXTURE_1D, texture);
  glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_BASE_LEVEL, 0);
  glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MAX_LEVEL, 0);
  glTexImage1D(GL_TEXTURE_1D, 0, ColorTextureFormat(), GLsizei(m.selectionColors.size()), 0,
               GL_BGRA, GL_UNSIGNED_BYTE, m.selectionColors.data());
}

// The picture's pixels are complete for its size.
bool ImageTexturePresent(const TMeshSurface& m)
{
  return m.HasTexture() && m.texWidth > 0 && m.texHeight > 0 &&
         m.texPixelsMS->Size() >= int64_t(m.texWidth) * m.texHeight * 4;
}

// Binds the mesh's texture picture on the active unit, uploading it only when it is
// new: a new picture, a new format, or a texture update of the arrays.
void BindImageTexture(TMeshSurface& m)
{
  TMeshSurface::TOGLImageTexture& cache = m.oglImageTexture;
  const bool stale = !cache.texture || cache.source != m.texPixelsMS.get() ||
                     cache.format != ColorTextureFormat() || cache.stale;
  if (!cache.texture) cache.texture = TGLTexture::Generate();
  glBindTexture(GL_TEXTURE_2D, cache.texture.Name());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  const GLint wrap = m.texClamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  if (!stale) return;
  glTexImage2D(GL_TEXTURE_2D, 0, ColorTextureFormat(), m.texWidth, m.texHeight, 0, GL_BGRA,
               GL_UNSIGNED_BYTE, m.texPixelsMS->Memory());
  cache.source = m.texPixelsMS.get();
  cache.format = ColorTextureFormat();
  cache.stale = false;
}

// A texture picture the mesh no longer has leaves the graphics card.
void ReleaseImageTexture(TMeshSurface& m)
{
  m.oglImageTexture = {};
}

// 2^(13 s) - 1 for s in 0..1, else 0.
float ShininessExponent(float s)
{
  return s < 0.0f || s > 1.0f ? 0.0f : float(std::exp2(13.0 * s) - 1.0);
}

float PointSizeOf(int32_t ptSize)
{
  return float(ptSize) * float(MainFormPixelsPerInch) / 96.0f;
}

TMatrix4d WidenedMatrix(const TMatrix4f& m)
{
  TMatrix4d d{};
  for (size_t k = 0; k < d.size(); ++k) d[k] = m[k];
  return d;
}

void SetMatrix(const TPrimitiveFrame& frame, const char* name, const TMatrix4f& m)
{
  glUniformMatrix4fv(frame.Uniform(name), 1, GL_FALSE, m.data());
}

// A triangle of the mesh is in a selection group whose colour has alpha 0.
bool HiddenGroupDrawn(const TMeshSurface& m)
{
  uint32_t hidden = 0;
  for (size_t k = 0; k < m.selectionColors.size(); ++k)
    if (m.selectionColors[k].alpha == 0) hidden |= 1u << k;
  if (hidden == 0) return false;
  return std::any_of(m.groupingTris.begin(), m.groupingTris.end(),
                     [hidden](uint8_t group) { return (hidden >> (group & 31u)) & 1u; });
}

// The branch switches of the mesh program for this draw.
TMeshShaderSwitches Switches(const TMeshSurface& m, bool imageTexture)
{
  TMeshShaderSwitches s;
  // Without a shadow map the sampler would read an empty texture: everything in shadow.
  const bool shadows = ShadowMapMade && ShadowMapTexture;
  s.shadowMethod = shadows ? ShadowSettings.shadowMethod + 1 : 0;
  s.isTransparent = m.FOpacity < 1.0;
  s.applyTex = imageTexture;
  s.applyAlphaTex = m.textureAlphaMesh;
  s.applyAO = m.ambientOcclusion();
  s.applyVertexCols = m.showVertexColors();
  s.applyBC = m.fillMode() == 3;
  s.vertexMode = m.fillMode() == 4;
  // A clip box equal to the bounds cuts nothing.
  s.clipBox = m.clip != m.boundingCoords;
  s.hiddenGroups = HiddenGroupDrawn(m);
  return s;
}

// Every uniform, the switches too: a program that could not be built with them fixed
// falls back to the one that reads them.
void SetUniforms(const TMeshSurface& m, const TPrimitiveFrame& frame, const TMeshShaderSwitches& s)
{
  const float intensity[2] = {LightSettings.lightIntensity * 0.01f,
                              LightSettings.fillLightIntensity * 0.01f};
  glUniform1fv(frame.Uniform("lightIntensity"), 2, intensity);
  glUniform1f(frame.Uniform("skylightIntensity"), LightSettings.skylightIntensity * 0.01f);
  glUniform1f(frame.Uniform("groundIntensity"), LightSettings.groundlightIntensity * 0.01f);
  const TMatrix4d modelView = MatrixMultiply4x4D(m.theMatrix, ModelViewStack->GetMatrix());
  SetMatrix(frame, "sdrModelViewMatrix", MatrixToSingle4x4D(modelView));
  SetMatrix(frame, "sdrNormalMatrix",
            MatrixToSingle4x4D(MatrixTranspose4x4D(MatrixInverse4x4D(modelView))));
  SetMatrix(frame, "sdrModelViewProjectionMatrix",
            MatrixMultiply4x4S(MatrixToSingle4x4D(modelView), ProjectionStack->GetMatrixf()));
  const TMatrix4d camera = CameraStack->GetMatrix();
  const TVector4f key = MatrixTransformVector4S(KeyLightVector, camera);
  const TVector4f fill = MatrixTransformVector4S(FillLightVector, camera);
  const float lights[6] = {key[0], key[1], key[2], fill[0], fill[1], fill[2]};
  glUniform3fv(frame.Uniform("lightPosition"), 2, lights);
  glUniform1f(frame.Uniform("selectionAlpha"), DrawPass.HighlightPass ? 1.0f : SelectionAlpha);
  glUniform1i(frame.Uniform("selColors"), 0);
  glUniform1f(frame.Uniform("shininessFactor"), ShininessExponent(m.FShininessFactor));
  glUniform1i(frame.Uniform("myTexture"), 1);
  glUniform1i(frame.Uniform("applyTex"), s.applyTex ? 1 : 0);
  glUniform1i(frame.Uniform("applyAlphaTex"), s.applyAlphaTex ? 1 : 0);
  glUniform1i(frame.Uniform("applyAO"), s.applyAO ? 1 : 0);
  glUniform1i(frame.Uniform("isTransparent"), s.isTransparent ? 1 : 0);
  glUniform1f(frame.Uniform("transparencyFactor"), float(TransparencyFactor));
  glUniform1i(frame.Uniform("shading"), m.shadingMode());
  glUniform1i(frame.Uniform("vertexMode"), s.vertexMode ? 1 : 0);
  if (m.fillMode() == 4) glPointSize(PointSizeOf(m.ptSize));
  const TMatrix4f lightSpace = MatrixMultiply4x4S(MatrixToSingle4x4D(m.theMatrix), ShadowMatrix);
  SetMatrix(frame, "lightSpaceMatrix", lightSpace);
  if (s.sharedVertices)
    SetMatrix(frame, "eyeToLight",
              MatrixToSingle4x4D(MatrixMultiply4x4D(MatrixInverse4x4D(modelView), WidenedMatrix(lightSpace))));
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, ShadowMapTexture.Name());
  glActiveTexture(GL_TEXTURE0);
  glUniform1i(frame.Uniform("shadowMap"), 2);
  glUniform1i(frame.Uniform("shadowMethod"), s.shadowMethod);
  glUniform1i(frame.Uniform("shadowSize"), ShadowSettings.shadowMapSize);
  glUniform1i(frame.Uniform("shadowFilterSize"), ShadowSettings.shadowPCFfilterSize);
  glUniform1i(frame.Uniform("applySRefl"), m.HasTexture() && m.texMapStyle == tmapReflect ? 1 : 0);
  glUniform1i(frame.Uniform("backStyle"), MeshBackStyle);
  glUniform3f(frame.Uniform("backColor"), MeshBackColor.rgbtRed / 255.0f,
              MeshBackColor.rgbtGreen / 255.0f, MeshBackColor.rgbtBlue / 255.0f);
  glUniform1i(frame.Uniform("applyVertexCols"), s.applyVertexCols ? 1 : 0);
  glUniform1i(frame.Uniform("applyBC"), s.applyBC ? 1 : 0);
  const float clip[6] = {float(m.clip[0][0]), float(m.clip[0][1]), float(m.clip[0][2]),
                         float(m.clip[1][0]), float(m.clip[1][1]), float(m.clip[1][2])};
  glUniform3fv(frame.Uniform("clipExtP"), 2, clip);
}

// Enables and points one attribute at its block; the location, or -1 when the
// program has no such attribute.
GLint PointAttribute(GLuint program, const char* name, GLint size, GLenum type, bool normalized,
                     size_t offset)
{
  const GLint location = glGetAttribLocation(program, name);
  if (location < 0) return -1;
  glEnableVertexAttribArray(GLuint(location));
  glVertexAttribPointer(GLuint(location), size, type, normalized ? GL_TRUE : GL_FALSE, 0,
                        reinterpret_cast<const void*>(offset));
  return location;
}

// The model direction whose faces turn toward the viewer of the current matrices (for a
// counter-clockwise front), or none when the projection is not affine: the normal of the
// model's image in the window's plane.
std::optional<vectord3> WindowFacing(const TMeshSurface& m)
{
  const TMatrix4d mvp = MatrixMultiply4x4D(MatrixMultiply4x4D(m.theMatrix, ModelViewStack->GetMatrix()),
                                           ProjectionStack->GetMatrix());
  if (mvp[3] != 0 || mvp[7] != 0 || mvp[11] != 0 || mvp[15] == 0) return std::nullopt;
  const vectord3 x{mvp[0], mvp[4], mvp[8]}, y{mvp[1], mvp[5], mvp[9]};
  return VectorCross3D(x, y);
}

// The runs of triangles a draw culling culledFace (0: none) sends.
std::vector<TTriangleRun> SentTriangles(TMeshSurface& m, GLenum culledFace)
{
  const uint32_t all = uint32_t(m.oglPositionBuffers.cornerCount / 3);
  const std::optional<vectord3> front = culledFace != 0 ? WindowFacing(m) : std::nullopt;
  if (!front) return {{0, all}};
  return TrianglesTurnedToward(m, culledFace == GL_BACK ? *front : VectorScale3D(*front, -1.0));
}

// Draws the runs through the bound index buffer, whose triangles begin at byte base.
void DrawTriangleRuns(GLenum mode, const std::vector<TTriangleRun>& runs, size_t base)
{
  for (const auto& [first, count] : runs)
    glDrawElements(mode, GLsizei(3 * size_t(count)), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(base + 12 * size_t(first)));
}

// Positions only, each vertex once through the index buffer: a vertex is shared by
// about six corners, so the driver transforms a sixth of what the corner buffer gives
// it. False when the buffers could not be made (the caller draws the corner buffer).
bool DrawPositionsIndexed(TMeshSurface& m, GLuint program, GLenum mode, GLenum culledFace)
{
  if (!UploadPositionBuffers(m)) return false;
  const GLint location = glGetAttribLocation(program, "vertexPos");
  if (location >= 0) {
    glBindBuffer(GL_ARRAY_BUFFER, m.oglPositionBuffers.positions.Name());
    glEnableVertexAttribArray(GLuint(location));
    glVertexAttribPointer(GLuint(location), 3, GL_FLOAT, GL_FALSE, 0, nullptr);
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.oglPositionBuffers.indices.Name());
  DrawTriangleRuns(mode, SentTriangles(m, culledFace), 0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  if (location >= 0) glDisableVertexAttribArray(GLuint(location));
  ReportMeshGLErrors(m);
  return true;
}

// The face a pass may leave out, or 0. Along every ray a whole (neither cut by its clip
// box nor with a group hidden), filled, closed surface shows a triangle facing the ray's
// origin before any facing away, so the picture is the same without the latter: half the
// triangles for the software rasteriser to set up.
GLenum ClosedSurfaceHiddenFace(TMeshSurface& m, const TMeshShaderSwitches& s)
{
  if (s.clipBox || s.hiddenGroups || (m.fillMode() != 1 && m.fillMode() != 3)) return 0;
  if (!UploadPositionBuffers(m)) return 0;
  const int8_t winding = PositionBuffersWinding(m);
  if (winding == 0) return 0;
  // A mirroring placement turns the winding over.
  const TMatrix4d& t = m.theMatrix;
  const double det = t[0] * (t[5] * t[10] - t[6] * t[9]) - t[1] * (t[4] * t[10] - t[6] * t[8]) +
                     t[2] * (t[4] * t[9] - t[5] * t[8]);
  if (det == 0) return 0;
  return (winding > 0) == (det > 0) ? GL_BACK : GL_FRONT;
}

// The whole mesh lies between the near and far planes of an affine projection: no plane
// cuts it open to show the faces turned away.
bool BetweenNearAndFar(const TMeshSurface& m)
{
  const TMatrix4d mvp = MatrixMultiply4x4D(MatrixMultiply4x4D(m.theMatrix, ModelViewStack->GetMatrix()),
                                           ProjectionStack->GetMatrix());
  if (mvp[3] != 0 || mvp[7] != 0 || mvp[11] != 0 || mvp[15] != 1) return false;
  const auto& b = m.boundingCoords;
  for (int k = 0; k < 8; ++k) {
    const vectord3 corner{b[k & 1][0], b[(k >> 1) & 1][1], b[(k >> 2) & 1][2]};
    const double z = MatrixTransformPoint3D(corner, mvp)[2];
    if (!(z >= -1.0 && z <= 1.0)) return false;
  }
  return true;
}

// The face this draw leaves out, or 0: in the shadow pass that of ClosedSurfaceHiddenFace;
// in a view pass also only for an opaque surface that no clear texel of an alpha texture
// opens and that lies wholly between the near and far planes.
GLenum CulledFace(TMeshSurface& m, const TMeshShaderSwitches& s)
{
  if (DrawPass.ShadowPass) return ClosedSurfaceHiddenFace(m, s);
  if (s.isTransparent || (s.applyTex && s.applyAlphaTex) || DrawPass.HighlightPass ||
      !BetweenNearAndFar(m))
    return 0;
  return ClosedSurfaceHiddenFace(m, s);
}

// Culls the face given (none for 0) counter-clockwise in front, and culls nothing again
// when the scope ends.
class TCullScope {
public:
  explicit TCullScope(GLenum face) : on_(face != 0)
  {
    if (!on_) return;
    glFrontFace(GL_CCW);
    glCullFace(face);
    glEnable(GL_CULL_FACE);
  }
  ~TCullScope()
  {
    if (on_) glDisable(GL_CULL_FACE);
  }
  TCullScope(const TCullScope&) = delete;
  TCullScope& operator=(const TCullScope&) = delete;

private:
  bool on_;
};

// The lit pass may draw each vertex once: filled triangles (outlines become lines, along
// which the position spans no plane for the face normal; points and the wireframe's
// corner marks need the corners) whose vertices carry one value at all their corners of
// every attribute the program reads. Makes the shared-vertex buffers.
bool SharedVerticesDrawable(TMeshSurface& m, const TMeshShaderSwitches& s)
{
  if (DrawPass.ShadowPass || s.vertexMode || s.applyBC || m.fillMode() != 1) return false;
  const TMeshSurface::TOGLSharedVertices::TSharing& sharing = VertexSharing(m);
  const bool coordinatesRead = s.applyTex && m.texMapStyle != tmapReflect;
  if (!sharing.groups || (s.applyAO && !sharing.occlusion) || (coordinatesRead && !sharing.texture))
    return false;
  return UploadPositionBuffers(m) && UploadSharedVertices(m);
}

// The determinant's sign of the model view's linear part: -1 where it mirrors, turning
// the face normal that the winding gives against the plane's.
float WindingSign(const TMeshSurface& m)
{
  const TMatrix4d t = MatrixMultiply4x4D(m.theMatrix, ModelViewStack->GetMatrix());
  const double det = t[0] * (t[5] * t[10] - t[6] * t[9]) - t[1] * (t[4] * t[10] - t[6] * t[8]) +
                     t[2] * (t[4] * t[9] - t[5] * t[8]);
  return det < 0 ? -1.0f : 1.0f;
}

// The runs of the culled face through the vertex indices and the shared vertices.
void DrawSharedVertices(TMeshSurface& m, GLuint program, GLenum culledFace)
{
  const TMeshSurface::TOGLSharedVertices& shared = m.oglSharedVertices;
  const TSharedVertexLayout layout(shared.vertexCount, shared.texture);
  glUniform1f(glGetUniformLocation(program, "windingSign"), WindingSign(m));
  glFrontFace(GL_CCW);
  glBindBuffer(GL_ARRAY_BUFFER, shared.vertices.Name());
  const std::array<GLint, 5> enabled{
      PointAttribute(program, "vertexPos", 3, GL_FLOAT, false, layout.coords),
      PointAttribute(program, "vertexNormal", 3, GL_FLOAT, false, layout.normals),
      shared.texture ? PointAttribute(program, "texCoord", 2, GL_FLOAT, false, layout.texture) : -1,
      PointAttribute(program, "vertexAuxData", 3, GL_UNSIGNED_BYTE, true, layout.aux),
      PointAttribute(program, "vertexColsCoords", 3, GL_UNSIGNED_BYTE, true, layout.colors)};
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.oglPositionBuffers.indices.Name());
  DrawTriangleRuns(GL_TRIANGLES, SentTriangles(m, culledFace), 0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  for (GLint location : enabled)
    if (location >= 0) glDisableVertexAttribArray(GLuint(location));
  ClearMeshNotDrawn(m);
  ReportMeshGLErrors(m);
}

}  // namespace

void DrawMeshBufferChunks(TMeshSurface& m, GLuint program, GLenum mode, bool positionsOnly,
                          GLenum culledFace)
{
  // The corner buffer's stale blocks stay marked for the next full draw.
  if (positionsOnly && mode == GL_TRIANGLES && DrawPositionsIndexed(m, program, mode, culledFace))
    return;
  // The culled cells are left out of a corner buffer that holds the whole mesh, through
  // the corners' places after the vertex indices.
  const bool cells = culledFace != 0 && mode == GL_TRIANGLES && UploadPositionBuffers(m);
  const bool texture = m.HasTexture();
  const int32_t corners = int32_t(m.edges.size());
  m.OGLTrisStepStartIdx = 0;
  do {
    m.UploadOGLTriBuffer();
    if (!m.OGLTriBuffer) break;
    const int32_t n = m.OGLTrisStepCount;
    const TTriBufferLayout layout(size_t(n), texture);
    glBindBuffer(GL_ARRAY_BUFFER, m.OGLTriBuffer.Name());
    std::array<GLint, 6> enabled{-1, -1, -1, -1, -1, -1};
    enabled[0] = PointAttribute(program, "vertexPos", 3, GL_FLOAT, false, layout.coords);
    if (!positionsOnly) {
      enabled[1] = PointAttribute(program, "vertexNormal", 3, GL_FLOAT, false, layout.normals);
      enabled[2] = PointAttribute(program, "triFaceNormal", 3, GL_FLOAT, false, layout.faceNormals);
      enabled[3] = PointAttribute(program, "vertexAuxData", 3, GL_UNSIGNED_BYTE, true, layout.aux);
      if (texture)
        enabled[4] = PointAttribute(program, "texCoord", 2, GL_FLOAT, false, layout.texture);
      enabled[5] =
          PointAttribute(program, "vertexColsCoords", 3, GL_UNSIGNED_BYTE, true, layout.colors);
    }
    if (cells && n == corners) {
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.oglPositionBuffers.indices.Name());
      DrawTriangleRuns(mode, SentTriangles(m, culledFace), sizeof(uint32_t) * size_t(corners));
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    } else {
      glDrawArrays(mode, 0, n);
    }
    for (GLint location : enabled)
      if (location >= 0) glDisableVertexAttribArray(GLuint(location));
    m.OGLTrisStepStartIdx += n;
  } while (m.OGLTrisStepStartIdx < corners && m.OGLTrisStepCount != 0);
  m.FBufferUpdateFlags = 0;
  if (!m.OGLTriBuffer)
    ReportMeshNotDrawn(m, true);
  else
    ClearMeshNotDrawn(m);
  ReportMeshGLErrors(m);
}

void TMeshSurface::DrawOglCore()
{
  if (OGLTrisCoords.empty() || !OpenGLReady) return;
  const bool imageTexture = FShowTexture && ImageTexturePresent(*this);
  TMeshShaderSwitches switches = Switches(*this, imageTexture);
  switches.sharedVertices = SharedVerticesDrawable(*this, switches);
  uint32_t program = DrawPass.ShadowPass ? ShadowDepthProgramFor(switches.clipBox) : MeshProgramFor(switches);
  if (program == 0 && switches.sharedVertices) {
    switches.sharedVertices = false;
    program = MeshProgramFor(switches);
  }
  if (program == 0) return;
  TPrimitiveFrame frame(TPrimitiveFrame::TName(program), TPrimitiveFrame::RestoreProgram);
  if (!HasTexture()) ReleaseImageTexture(*this);
  TTextureGuard selectionTexture;
  glActiveTexture(GL_TEXTURE0);
  LoadSelectionTexture(*this, selectionTexture.Id());
  if (imageTexture) {
    glActiveTexture(GL_TEXTURE1);
    BindImageTexture(*this);
    glActiveTexture(GL_TEXTURE0);
  }
  SetUniforms(*this, frame, switches);
  {
    const GLenum culled = CulledFace(*this, switches);
    const TCullScope cull(culled);
    if (switches.sharedVertices)
      DrawSharedVertices(*this, frame.Program(), culled);
    else
      DrawMeshBufferChunks(*this, frame.Program(), FFillMode == 4 ? GL_POINTS : GL_TRIANGLES,
                           DrawPass.ShadowPass, culled);
  }
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_1D, 0);
  glPointSize(1.0f);
}

// The shared-vertex buffer of the lit pass: each attribute once per vertex, taken from the
// draw arrays (so the picture is that of the corner buffer). Drawn through the position
// indices, the software rasteriser's vertex cache runs the vertex stage about once per
// vertex rather than three times per triangle.

#include <new>
#include <vector>

#include "mesh/draw/mesh_draw_buffer.h"
#include "mesh/draw/mesh_draw_reports.h"
#include "mesh/model/mesh_surface.h"
#include "render/gl_entry_points.h"

namespace {

// The value of each vertex at its first corner.
template <class T>
std::vector<T> ValuesAtVertices(const TMeshSurface& m, const std::vector<T>& corners)
{
  std::vector<T> values(m.vertices.size());
  for (size_t c = m.edges.size(); c-- > 0;) values[size_t(m.edges[c].v)] = corners[c];
  return values;
}

// Every corner of a vertex holds the value its first corner holds.
template <class T, class Equal>
bool SameAtEveryCorner(const TMeshSurface& m, const std::vector<T>& corners, Equal equal)
{
  const std::vector<T> first = ValuesAtVertices(m, corners);
  for (size_t c = 0; c < m.edges.size(); ++c)
    if (!equal(first[size_t(m.edges[c].v)], corners[c])) return false;
  return true;
}

template <class T>
void SendVertexBlock(const std::vector<T>& values, size_t offset)
{
  glBufferSubData(GL_ARRAY_BUFFER, GLintptr(offset), GLsizeiptr(values.size() * sizeof(T)), values.data());
}

}  // namespace

const TMeshSurface::TOGLSharedVertices::TSharing& VertexSharing(TMeshSurface& m)
{
  TMeshSurface::TOGLSharedVertices::TSharing& s = m.oglSharedVertices.sharing;
  const size_t vertexCount = m.vertices.size(), cornerCount = m.edges.size();
  if (s.known && s.vertexCount == vertexCount && s.cornerCount == cornerCount) return s;
  s = {};
  if (m.OGLTrisAux.size() != cornerCount) return s;
  try {
    s.groups = SameAtEveryCorner(m, m.OGLTrisAux,
                                 [](const TOGLDrawDataAux& a, const TOGLDrawDataAux& b) { return a.idx == b.idx; });
    s.occlusion = SameAtEveryCorner(m, m.OGLTrisAux,
                                    [](const TOGLDrawDataAux& a, const TOGLDrawDataAux& b) { return a.ao == b.ao; });
    s.texture = m.OGLTrisTexts.size() == cornerCount &&
                SameAtEveryCorner(m, m.OGLTrisTexts, [](const TOGLDrawDataTexts& a, const TOGLDrawDataTexts& b) {
                  return a.tx == b.tx && a.ty == b.ty;
                });
  } catch (const std::bad_alloc&) {
    s = {};
    return s;
  }
  s.known = true;
  s.vertexCount = vertexCount;
  s.cornerCount = cornerCount;
  return s;
}

bool UploadSharedVertices(TMeshSurface& m)
{
  TMeshSurface::TOGLSharedVertices& s = m.oglSharedVertices;
  const size_t vertexCount = m.vertices.size(), cornerCount = m.edges.size();
  const bool texture = m.HasTexture() && m.OGLTrisTexts.size() == cornerCount;
  if (m.OGLTrisCoords.size() != cornerCount) return false;
  ReportMeshGLErrors(m);
  try {
    if (!s.vertices || s.vertexCount != vertexCount || s.cornerCount != cornerCount || s.texture != texture) {
      s.vertices = NewArrayBuffer(TSharedVertexLayout(vertexCount, texture).bytes, nullptr, GL_STATIC_DRAW);
      if (!s.vertices) return false;
      s.vertexCount = vertexCount;
      s.cornerCount = cornerCount;
      s.texture = texture;
      s.stale = ~0u;
    }
    const TSharedVertexLayout layout(vertexCount, texture);
    glBindBuffer(GL_ARRAY_BUFFER, s.vertices.Name());
    if (s.stale & (1u << bufCoords)) SendVertexBlock(ValuesAtVertices(m, m.OGLTrisCoords), layout.coords);
    if (s.stale & (1u << bufNormals)) SendVertexBlock(ValuesAtVertices(m, m.OGLTrisNormals), layout.normals);
    if (texture && (s.stale & (1u << bufTexture)))
      SendVertexBlock(ValuesAtVertices(m, m.OGLTrisTexts), layout.texture);
    if (s.stale & (1u << bufAux)) {
      std::vector<TOGLDrawDataAux> aux = ValuesAtVertices(m, m.OGLTrisAux);
      for (TOGLDrawDataAux& a : aux) a.bc = 0;  // the wireframe's corner marks need the corners
      SendVertexBlock(aux, layout.aux);
    }
    if (s.stale & (1u << bufColors)) SendVertexBlock(ValuesAtVertices(m, m.OGLTrisColors), layout.colors);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
  } catch (const std::bad_alloc&) {
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    s.vertices.Reset();
    return false;
  }
  s.stale = 0;
  ReportMeshGLErrors(m);
  return true;
}

#pragma once
// Layout of a mesh's GPU buffer: one block per attribute, not interleaved. For n
// corners: coordinates 12 n, vertex normals 12 n, face normals 12 n, aux 3 n,
// texture coordinates 8 n (only when the mesh has a texture), colours 3 n.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "framework/vector_types.h"
#include "mesh/model/mesh_surface.h"

struct TTriBufferLayout {
  TTriBufferLayout(size_t n, bool withTexture)
      : normals(12 * n),
        faceNormals(24 * n),
        aux(36 * n),
        texture(39 * n),
        colors(withTexture ? 47 * n : 39 * n)
  {}
  size_t coords = 0, normals, faceNormals, aux, texture, colors;
};

// Bytes one corner takes in the buffer.
constexpr int CornerBytes(bool withTexture)
{
  return withTexture ? 50 : 42;
}

// Layout of a mesh's shared-vertex buffer, one block per attribute for v vertices:
// coordinates 12 v, vertex normals 12 v, texture coordinates 8 v (only when the mesh has a
// texture), aux 3 v, colours 3 v.
struct TSharedVertexLayout {
  TSharedVertexLayout(size_t v, bool withTexture)
      : normals(12 * v), texture(24 * v), aux(withTexture ? 32 * v : 24 * v), colors(aux + 3 * v),
        bytes(colors + 3 * v)
  {}
  size_t coords = 0, normals, texture, aux, colors, bytes;
};

class TRadChild;

// A new array buffer of `bytes` (filled from data when given; usage a GL usage such as
// GL_STATIC_DRAW), left bound; empty, the driver's errors taken, when it could not be
// allocated. Errors pending before belong to the caller's draw: report them first.
TGLBuffer NewArrayBuffer(size_t bytes, const void* data, uint32_t usage);

// Refreshes the draw arrays when updates are pending, or when the mesh no longer fits
// them (an edit or a new texture that set no update must not have the buffer read past
// the arrays); false, reported, when memory runs out (the updates stay pending, so the
// next draw tries again).
bool RefreshDrawArrays(TMeshSurface& m);

// Makes sure the mesh's position and index buffers hold its vertices and corners as
// they are now; false, nothing kept, when they could not be allocated.
bool UploadPositionBuffers(TMeshSurface& m);
// The mesh's surface as its position buffers were last made: +1 closed with its
// triangles turning counter-clockwise seen from outside, -1 closed and turning the
// other way, 0 open, non-manifold, wound unlike across an edge, with pieces wound
// unlike each other, without volume, or without buffers made.
int8_t PositionBuffersWinding(const TMeshSurface& m);

// Which attributes every vertex's corners share in the mesh's draw arrays (worked out
// when unknown).
const TMeshSurface::TOGLSharedVertices::TSharing& VertexSharing(TMeshSurface& m);
// Makes sure the mesh's shared-vertex buffer holds the draw arrays as they are now,
// uploading only its stale blocks; false, nothing to draw from, when it could not be
// allocated.
bool UploadSharedVertices(TMeshSurface& m);

// The triangles a draw must keep when it culls every face turned away from toward (a
// model direction): runs (first, count) of triangles in the order of the position indices,
// leaving out the facing cells all of whose faces are turned away, neighbouring cells
// joined. Every triangle whose face normal n has dot(n, toward) >= 0 lies in a run.
using TTriangleRun = std::pair<uint32_t, uint32_t>;
std::vector<TTriangleRun> TrianglesTurnedToward(const TMeshSurface& m, const vectord3& toward);

// Frees every draw array (nothing is drawn from them until they are filled again).
void ReleaseOGLArrays(TRadChild& r);

// The draw loop over the mesh's GPU buffer with the program in use: uploads what is
// stale, points the attributes (positions only, or every block the program has) and
// draws each chunk in mode; then clears the stale marks and reports a buffer that
// could not be allocated and any OpenGL error, once.
// With culledFace (GL_BACK or GL_FRONT, culling enabled by the caller) the cells the GL would
// cull whole are not sent at all while the projection is affine.
void DrawMeshBufferChunks(TMeshSurface& m, uint32_t program, uint32_t mode, bool positionsOnly,
                          uint32_t culledFace = 0);

// One occlusion query per vertex against the depth already drawn: each vertex is drawn as
// a point with the flat program under mvp, a batch at a time, and passed(index, samples)
// gets the samples of it that passed. stop, when given, is asked before every batch; true
// ends the walk.
void CountVertexSamples(const TMeshSurface& m, const TMatrix4f& mvp,
                        const std::function<void(size_t vertex, uint32_t samples)>& passed,
                        const std::function<bool()>& stop = {});

// A relief from a picture. The grid's twins follow from index arithmetic, so the
// connectivity is written in one pass without the sort of Consolidate.

#include "mesh/construct/height_field.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "image/processing/grey_arrays.h"
#include "mesh/isosurface/mc_sweep.h"
#include "mesh/model/mesh_surface.h"
#include "platform/bitmap.h"

// Turns a picture into a triangulated vertex grid. Vertices, half-edges and groups are built in
// local arrays and swapped into the mesh only after the last of them is allocated, so a return of
// -1 leaves the mesh as it was. Vertices run row by row and each square of four pixels owns six
// consecutive half-edges, which makes every twin a fixed index offset. Bounds and normals are then
// recomputed from the installed arrays.
int32_t CreateFromBitmap(TMeshSurface& mesh, const Bitmap& aBit, double xPixSize, double yPixSize)
{
  const int64_t W = aBit.Width(), H = aBit.Height();
  const double extent = W * xPixSize * H * yPixSize;
  if (extent == 0 || !std::isfinite(extent)) return -1;
  const int64_t halfEdges = std::max<int64_t>(W - 1, 0) * std::max<int64_t>(H - 1, 0) * 6;
  if (W * H > std::numeric_limits<int32_t>::max() ||
      halfEdges > std::numeric_limits<int32_t>::max())
    return -1;
  // Grey 255 must reach half the longer side: 512 by 256 pixels of size 1 give s = 256 / 255, so
  // white lies at z = 256.
  const double s = std::max(W * xPixSize, H * yPixSize) * 0.5 / 255;
  try {
    T2DByteArray grey;
    BitmapToGrayArray(aBit, grey);
    TMeshVertexArray newVertices(static_cast<size_t>(W * H), TIsoOutput::FreshVertex());
    for (int64_t r = 0; r < H; ++r)
      for (int64_t c = 0; c < W; ++c) {
        TMeshVertex& v = newVertices[static_cast<size_t>(r * W + c)];
        v.x = static_cast<float>(c * xPixSize);
        v.y = static_cast<float>(r * yPixSize);
        v.z = static_cast<float>(grey[c][r] * s);
        // Stays -1 in a picture one pixel wide or high, which has vertices but no half-edges.
        v.e = -1;
      }
    TMeshEdgeArray newEdges(static_cast<size_t>(halfEdges), TMeshEdge{0, TwinOpen, 0});
    const int32_t cells = static_cast<int32_t>(W - 1);
    for (int32_t r = 0; r + 1 < H; ++r)
      for (int32_t c = 0; c + 1 < W; ++c) {
        const int32_t K = cells * r + c;
        const int32_t A = r * static_cast<int32_t>(W) + c, B = A + 1,
                      C = A + static_cast<int32_t>(W), D = C + 1;
        TMeshEdge* e = &newEdges[static_cast<size_t>(6) * K];
        const int32_t h = 6 * K;
        // An entry names the vertex its half-edge points to, so e[0] runs from C to A and pairs
        // with e[4] of the square to its left. For W = 3, r = 1, c = 1: K = 3, h = 18, twin 16 = 6
        // * 2 + 4.
        e[0] = {A, c == 0 ? TwinOpen : h - 2, 0};
        e[1] = {B, r == 0 ? TwinOpen : 6 * (K - cells) + 5, 0};
        e[2] = {C, h + 3, 0};
        e[3] = {B, h + 2, 0};
        e[4] = {D, c + 2 == W ? TwinOpen : 6 * (K + 1), 0};
        e[5] = {C, r + 2 == H ? TwinOpen : 6 * (K + cells) + 1, 0};
      }
    // The lowest half-edge leaving each vertex: half-edge h leaves the vertex of prev(h).
    for (int32_t h = 0; h < static_cast<int32_t>(newEdges.size()); ++h) {
      TMeshVertex& from =
          newVertices[static_cast<size_t>(newEdges[static_cast<size_t>(MeshPrev(h))].v)];
      if (from.e < 0) from.e = h;
    }
    T1DByteVector groups(newEdges.size() / 3, 0);
    mesh.vertices.swap(newVertices);
    mesh.edges.swap(newEdges);
    mesh.groupingTris.swap(groups);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  mesh.CalculateBoundingCoords();
  mesh.CalculateVertexNormalsFromFaces(true);
  mesh.ClipReset(0);
  mesh.SetRenderUpdate(nruFull);
  return 0;
}

int32_t TMeshSurface::CreateFromBitmap(const Bitmap& aBit, double xPixSize, double yPixSize)
{
  return ::CreateFromBitmap(*this, aBit, xPixSize, yPixSize);
}

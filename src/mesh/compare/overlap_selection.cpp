// Triangles by which one surface lies on another within a distance: a band grown from the
// open border inwards between two groups of one mesh, and the border triangles of this
// mesh that lie on another mesh. A corner counts only when its closest point lies inside
// a triangle of the other surface (region 0), at most dThreshold away.

#include "mesh/compare/overlap_selection.h"

#include <stdexcept>

#include "math/geometry/matrix_ops.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/spatial/kd_tree_tri.h"

namespace {

uint8_t OverlapByte(int32_t value)
{
  if (value < 0 || value > 255) throw std::out_of_range("selection byte outside 0..255");
  return static_cast<uint8_t>(value);
}

bool HasOpenSide(const TMeshSurface& mesh, size_t t)
{
  return mesh.edges[3 * t].e < 0 || mesh.edges[3 * t + 1].e < 0 || mesh.edges[3 * t + 2].e < 0;
}

}  // namespace

int32_t SelectOverlapTris(TMeshSurface& mesh, int32_t selOrig, int32_t selFinal, int32_t selOther,
                          float dThreshold)
{
  const uint8_t finalBits = OverlapByte(selFinal), otherMark = OverlapByte(2 * selOther);
  // Masks whose final bits are all in selOrig would mark the same triangles for ever.
  if ((finalBits & ~selOrig) == 0 || !mesh.theKdTreeTri || mesh.theKdTreeTri->nodesArray.empty())
    return 0;
  const TkdTreeTri& tree = *mesh.theKdTreeTri;
  const size_t triangles = mesh.edges.size() / 3;
  int32_t count = 0;
  for (bool marked = true; marked;) {
    marked = false;
    for (size_t t = 0; t < triangles; ++t) {
      if (mesh.groupingTris[t] != selOrig) continue;
      bool frontier = HasOpenSide(mesh, t);
      for (size_t k = 0; k < 3 && !frontier; ++k)
        frontier =
            (mesh.groupingTris[size_t(mesh.edges[3 * t + k].e / 3)] & finalBits) == finalBits;
      if (!frontier) continue;
      for (size_t k = 0; k < 3; ++k) {
        const TMeshVertex& p = mesh.vertices[size_t(mesh.edges[3 * t + k].v)];
        double d = 0;
        int32_t region = -1;
        vectord3 found, bary;
        const int32_t t2 =
            tree.SearchExactNNSelection(p.x, p.y, p.z, d, region, found, bary, mesh.vertices,
                                        mesh.edges, mesh.groupingTris, selOther, mesh.theMatrix);
        if (t2 >= 0 && d <= dThreshold && region == 0) {
          mesh.groupingTris[t] |= finalBits;
          mesh.groupingTris[size_t(t2)] |= otherMark;
          ++count;
          marked = true;
          break;
        }
      }
    }
  }
  return count;
}

int32_t TMeshSurface::SelectOverlapTris(int32_t selOrig, int32_t selFinal, int32_t selOther,
                                        float dThreshold)
{
  return ::SelectOverlapTris(*this, selOrig, selFinal, selOther, dThreshold);
}

bool SelectOverlappedTris(TMeshSurface& mesh, const TMeshSurface& theTarget, float dThreshold)
{
  const uint8_t group = OverlapByte(ActiveSelection);
  // The target's tree in its own frame, private to this call, so that no tree the target
  // holds for others is rebuilt or emptied under them.
  TkdTreeTri tree;
  const TMatrix4d identity = MatrixIdentity4x4D();
  tree.BuildTree(theTarget.vertices, theTarget.edges, identity);
  const TMatrix4d toTarget =
      MatrixMultiply4x4D(mesh.theMatrix, MatrixInverse4x4D(theTarget.theMatrix));
  bool any = false;
  for (size_t t = 0; t < mesh.edges.size() / 3; ++t) {
    if (!HasOpenSide(mesh, t)) continue;
    for (size_t k = 0; k < 3; ++k) {
      const TMeshVertex& v = mesh.vertices[size_t(mesh.edges[3 * t + k].v)];
      const TVector4f p = MatrixProjectVector4S({v.x, v.y, v.z, 1}, toTarget);
      double d = 0;
      int32_t region = -1;
      vectord3 found, bary;
      const int32_t t2 = tree.SearchExactNN(p[0], p[1], p[2], d, region, found, bary, theTarget.vertices,
                                            theTarget.edges, identity);
      if (t2 >= 0 && d <= dThreshold && region == 0) {
        mesh.groupingTris[t] = group;
        any = true;
        break;
      }
    }
  }
  return any;
}

bool TMeshSurface::SelectOverlappedTris(const TMeshSurface& theTarget, float dThreshold)
{
  return ::SelectOverlappedTris(*this, theTarget, dThreshold);
}

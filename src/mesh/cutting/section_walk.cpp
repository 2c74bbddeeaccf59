// Walks along the section of a plane with the mesh, from triangle to triangle through the
// twins of the edges the plane crosses.

#include <algorithm>
#include <vector>

#include "math/geometry/matrix_ops.h"
#include "math/geometry/vector_ops.h"
#include "mesh/model/mesh_surface.h"

namespace {

// The plane seen from the mesh: signed heights of the vertices (world lengths along the
// normal), a vertex on the plane counting as above it, so that a crossed triangle always
// has exactly two crossed edges.
class TSectionPlane {
public:
  TSectionPlane(const TMeshSurface& mesh, const vectord3& pos, const vectord3& normal)
      : mesh_(mesh), pos_(pos), normal_(normal)
  {
  }
  double Height(int32_t v) const
  {
    const TMeshVertex& p = mesh_.vertices[size_t(v)];
    return VectorDot3D(VectorSub3D(MatrixTransformPoint3D({p.x, p.y, p.z}, mesh_.theMatrix), pos_), normal_);
  }
  int32_t Start(int32_t h) const { return mesh_.edges[size_t(MeshPrev(h))].v; }
  int32_t End(int32_t h) const { return mesh_.edges[size_t(h)].v; }
  // Whether the plane crosses half-edge h, and where.
  bool Crosses(int32_t h, TEdgeInterpolation& r) const
  {
    const int32_t a = Start(h), b = End(h);
    const double da = Height(a), db = Height(b);
    if ((da >= 0) == (db >= 0)) return false;
    r = {a, b, db / (db - da)};
    return true;
  }
  // The crossed half-edges of triangle t other than skip.
  std::vector<int32_t> CrossedEdges(int32_t t, int32_t skip) const
  {
    std::vector<int32_t> crossed;
    TEdgeInterpolation r{};
    for (int32_t h = 3 * t; h < 3 * t + 3; ++h)
      if (h != skip && Crosses(h, r)) crossed.push_back(h);
    return crossed;
  }

private:
  const TMeshSurface& mesh_;
  vectord3 pos_, normal_;
};

// Follows the section out of the crossed half-edge exit, appending crossings until the
// length from `from` reaches maxDist, the walk meets an open edge, or it comes back to
// its first crossing.
void FollowSection(const TMeshSurface& mesh, const TSectionPlane& plane, int32_t exit, vectord3 from,
                   double maxDist, TEdgeInterArray& out)
{
  const int32_t first = exit;
  double length = 0;
  for (size_t steps = 0; steps <= mesh.edges.size(); ++steps) {
    TEdgeInterpolation r{};
    plane.Crosses(exit, r);
    const vectord3 p = mesh.EdgeInterPointWorld(r);
    // A vertex on the plane ends several crossed edges in a row: it is one point.
    if (out.empty() || p != mesh.EdgeInterPointWorld(out.back())) out.push_back(r);
    length += VectorLength3D(VectorSub3D(p, from));
    from = p;
    const int32_t twin = mesh.edges[size_t(exit)].e;
    if (length >= maxDist || twin < 0 || twin >= int32_t(mesh.edges.size())) return;
    const std::vector<int32_t> next = plane.CrossedEdges(twin / 3, twin);
    if (next.empty()) return;
    exit = next.front();
    if (exit == first || mesh.edges[size_t(exit)].e == first) return;
  }
}

// The triangle to start from: startIdx, or when the plane passes only through a corner of
// it (a start on a vertex or an edge), the crossed triangle around its corners whose
// crossings come nearest to the plane point.
int32_t CrossedStart(const TMeshSurface& mesh, const TSectionPlane& plane, int32_t startIdx, const vectord3& planePos)
{
  if (plane.CrossedEdges(startIdx, -1).size() >= 2) return startIdx;
  int32_t best = -1;
  double nearest = 0;
  T1DIntegerArray around;
  for (int32_t h = 3 * startIdx; h < 3 * startIdx + 3; ++h) {
    around.clear();
    mesh.GetTriNeighbourhoodVertex(mesh.edges[size_t(h)].v, startIdx, around);
    for (int32_t t : around)
      for (int32_t e : plane.CrossedEdges(t, -1)) {
        TEdgeInterpolation r{};
        plane.Crosses(e, r);
        const double d = VectorLength3D(VectorSub3D(mesh.EdgeInterPointWorld(r), planePos));
        if (best < 0 || d < nearest) best = t, nearest = d;
      }
  }
  return best;
}

}  // namespace

vectord3 TMeshSurface::EdgeInterPoint(const TEdgeInterpolation& r) const
{
  const TMeshVertex &a = vertices[size_t(r.v1)], &b = vertices[size_t(r.v2)];
  const double c = r.c;
  return {a.x * c + b.x * (1 - c), a.y * c + b.y * (1 - c), a.z * c + b.z * (1 - c)};
}

vectord3 TMeshSurface::EdgeInterPointWorld(const TEdgeInterpolation& r) const
{
  return MatrixTransformPoint3D(EdgeInterPoint(r), theMatrix);
}

TEdgeInterArray TMeshSurface::WalkOnMeshCutPlane(int32_t startIdx, const vectord3& planePos,
                                                 const vectord3& planeNorm, const vectord3& startDir,
                                                 double maxDist) const
{
  TEdgeInterArray path;
  if (startIdx < 0 || startIdx >= TriangleCount()) return path;
  const TSectionPlane plane(*this, planePos, planeNorm);
  const int32_t start = CrossedStart(*this, plane, startIdx, planePos);
  if (start < 0) return path;
  const std::vector<int32_t> crossed = plane.CrossedEdges(start, -1);
  // Of the two crossings of the start triangle, the one ahead.
  const auto ahead = [&](int32_t h) {
    TEdgeInterpolation r{};
    plane.Crosses(h, r);
    return VectorDot3D(VectorSub3D(EdgeInterPointWorld(r), planePos), startDir);
  };
  const int32_t exit = *std::max_element(crossed.begin(), crossed.end(),
                                         [&](int32_t a, int32_t b) { return ahead(a) < ahead(b); });
  FollowSection(*this, plane, exit, planePos, maxDist, path);
  return path;
}

TEdgeInterArray TMeshSurface::SliceSectionPointsVertices(int32_t startIdx, const vectord3& planePos,
                                                         const vectord3& planeNorm, double maxDist) const
{
  TEdgeInterArray chain;
  if (startIdx < 0 || startIdx >= TriangleCount()) return chain;
  const TSectionPlane plane(*this, planePos, planeNorm);
  const int32_t start = CrossedStart(*this, plane, startIdx, planePos);
  if (start < 0) return chain;
  const std::vector<int32_t> crossed = plane.CrossedEdges(start, -1);
  TEdgeInterArray back, ahead;
  FollowSection(*this, plane, crossed[0], planePos, maxDist, back);
  FollowSection(*this, plane, crossed[1], planePos, maxDist, ahead);
  // A closed section met from both sides: each side keeps the crossings the other lacks.
  chain.assign(back.rbegin(), back.rend());
  for (const TEdgeInterpolation& r : ahead) {
    const bool seen = std::any_of(chain.begin(), chain.end(), [&](const TEdgeInterpolation& s) {
      return (s.v1 == r.v1 && s.v2 == r.v2) || (s.v1 == r.v2 && s.v2 == r.v1);
    });
    if (!seen) chain.push_back(r);
  }
  return chain;
}

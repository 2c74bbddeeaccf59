// The queries of the segment-classifying booleans: whether a point lies inside the
// closed surface of a flagged subset of the triangles (the side of the first triangle
// each of a set of rays meets), the flood of a connected piece from a seed triangle, and
// the crossings between two flagged parts of one mesh.

#include "mesh/solid/segment_queries.h"

#include <algorithm>
#include <deque>
#include <limits>

#include "math/geometry/matrix_ops.h"
#include "math/geometry/predicates.h"
#include "math/geometry/vector_ops.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/spatial/bounding_volume.h"

namespace {

bool CarriesFlags(uint8_t byte, int32_t mask)
{
  return (byte & mask) == mask;
}

// Half-edges lie three to a triangle, so h = 3 * t + k gives corner k of triangle t.
vectord3 SegmentCorner(const TMeshSurface& mesh, size_t h)
{
  const TMeshVertex& v = mesh.vertices[size_t(mesh.edges[h].v)];
  return {v.x, v.y, v.z};
}

}  // namespace

// Solves each ray against every triangle of the subset for the barycentric coordinates u, v and
// the distance along, keeps the nearest hit and checks which way its face points. No tree is used,
// so the cost is rays times triangles.
bool IsInside(const TMeshSurface& mesh, const vectord3& thePt, int32_t selection,
              const TV3Array& theRays)
{
  constexpr double Tiny = 1e-8;
  int32_t count = 0;
  for (const vector3& ray : theRays) {
    const vectord3 r{ray[0], ray[1], ray[2]};
    double best = std::numeric_limits<double>::max();
    vectord3 normal{0, 0, 0};
    bool hit = false;
    for (size_t t = 0; t < mesh.groupingTris.size(); ++t) {
      if (!CarriesFlags(mesh.groupingTris[t], selection)) continue;
      const vectord3 V0 = SegmentCorner(mesh, 3 * t), V1 = SegmentCorner(mesh, 3 * t + 1),
                     V2 = SegmentCorner(mesh, 3 * t + 2);
      const vectord3 E1 = VectorSub3D(V1, V0), E2 = VectorSub3D(V2, V0);
      const vectord3 P = VectorCross3D(r, E2);
      const double det = VectorDot3D(E1, P);
      // det nears zero as the ray turns parallel to the triangle, where the divisions below lose
      // meaning. Both signs pass, because faces met from behind are the ones that count.
      if (det > -Tiny && det < Tiny) continue;
      const vectord3 T = VectorSub3D(thePt, V0);
      const double u = VectorDot3D(T, P) / det;
      if (u < 0 || u > 1) continue;
      const vectord3 Q = VectorCross3D(T, E1);
      const double v = VectorDot3D(r, Q) / det;
      if (v < 0 || u + v > 1) continue;
      const double along = VectorDot3D(E2, Q) / det;
      // The distance is in lengths of the ray; the lower bound keeps a surface running through the
      // point itself from being the first hit.
      if (along > Tiny && along < best) {
        best = along;
        normal = VectorCross3D(E1, E2);
        hit = true;
      }
    }
    // Only the sign matters, so the normal stays unnormalised: positive means the ray leaves
    // through the face. This relies on the subset being wound consistently, with its normals
    // outward.
    if (hit && VectorDot3D(normal, r) > 0) ++count;
  }
  // A strict majority is needed: 8 of 15 rays or 13 of 25. A tie, such as 2 of 4, answers false,
  // and so does an empty set of rays.
  return count > double(theRays.size()) / 2.0;
}

bool TMeshSurface::IsInside(const vectord3& thePt, int32_t selection, const TV3Array& theRays) const
{
  return ::IsInside(*this, thePt, selection, theRays);
}

int32_t SelectContinuousSegment(TMeshSurface& mesh, int32_t aTri, int32_t selFlag,
                                T1DIntegerArray& vertexIdxAr)
{
  vertexIdxAr.assign(10, -1);
  if (aTri < 0) return 0;
  const auto flag = uint8_t(selFlag);
  // Triangles are flagged when queued, not when taken out, so none is queued twice through
  // different sides. selFlag has to fit in a byte, since the wall test compares all of it.
  mesh.groupingTris[size_t(aTri)] |= flag;
  std::deque<int32_t> queue{aTri};
  vertexIdxAr[0] = mesh.edges[size_t(3 * aTri)].v;
  int32_t samples = 0, n = 1;
  while (!queue.empty()) {
    const int32_t t = queue.front();
    queue.pop_front();
    for (int32_t h = 3 * t; h < 3 * t + 3; ++h) {
      const int32_t twin = mesh.edges[size_t(h)].e;
      if (twin < 0) continue;
      const int32_t neighbour = twin / 3;
      if (CarriesFlags(mesh.groupingTris[size_t(neighbour)], selFlag)) continue;
      mesh.groupingTris[size_t(neighbour)] |= flag;
      queue.push_back(neighbour);
      const int32_t first = mesh.edges[size_t(3 * neighbour)].v;
      bool known = false;
      // samples is the index of the last filled place, so the scan covers 0 to samples, and the
      // bound of 9 below keeps the list within its ten places.
      for (int32_t k = 0; k <= samples && !known; ++k) known = vertexIdxAr[size_t(k)] == first;
      if (samples < 9 && !known) vertexIdxAr[size_t(++samples)] = first;
      ++n;
    }
  }
  return n;
}

int32_t TMeshSurface::SelectContinuousSegment(int32_t aTri, int32_t selFlag,
                                              T1DIntegerArray& vertexIdxAr)
{
  return ::SelectContinuousSegment(*this, aTri, selFlag, vertexIdxAr);
}

// One tree over the whole mesh serves every cutting triangle, as only flags change here, not
// positions; the parts are told apart at the leaves. If setFlag shared bits with cutsFlag, marks
// made on the way could add cutters.
void IntersectMeshTriBoolean(TMeshSurface& mesh, int32_t isCutByFlag, int32_t cutsFlag,
                             int32_t setFlag)
{
  TBoundingVolume hierarchy;
  hierarchy.SetMaxTrisInLeaf(10);
  hierarchy.BuildHierarchy(mesh.edges, mesh.vertices, MatrixIdentity4x4D());
  const TBVH_NodeArray& nodes = hierarchy.Nodes();
  if (nodes.empty()) return;
  std::vector<int32_t> pending;
  for (size_t c = 0; c < mesh.groupingTris.size(); ++c) {
    if (!CarriesFlags(mesh.groupingTris[c], cutsFlag)) continue;
    const vectord3 C0 = SegmentCorner(mesh, 3 * c), C1 = SegmentCorner(mesh, 3 * c + 1),
                   C2 = SegmentCorner(mesh, 3 * c + 2);
    vectord3 lo = C0, hi = C0;
    for (const vectord3& p : {C1, C2})
      for (size_t k = 0; k < 3; ++k) {
        lo[k] = std::min(lo[k], p[k]);
        hi[k] = std::max(hi[k], p[k]);
      }
    // The worklist starts at the root, node 0, and is read forward without popping; children are
    // appended behind the reading position.
    pending.assign(1, 0);
    for (size_t read = 0; read < pending.size(); ++read) {
      const TBVH_Node& node = nodes[size_t(pending[read])];
      bool overlap = true;
      for (size_t k = 0; k < 3 && overlap; ++k) overlap = double(node.max[k]) > lo[k] && hi[k] > double(node.min[k]);
      if (!overlap) continue;
      if (!node.isLeaf) {
        pending.push_back(node.nodeLeft);
        pending.push_back(node.nodeRight);
        continue;
      }
      for (int32_t p = node.binIdx; p < node.binIdx + node.binLen; ++p) {
        // A leaf's range counts places in TriIndexArray, which turns them into triangle numbers.
        const auto t = size_t(hierarchy.TriIndexArray[size_t(p)]);
        if (!CarriesFlags(mesh.groupingTris[t], isCutByFlag)) continue;
        if (TriTriIntersectRobust(SegmentCorner(mesh, 3 * t), SegmentCorner(mesh, 3 * t + 1),
                                  SegmentCorner(mesh, 3 * t + 2), C0, C1, C2))
          mesh.groupingTris[t] |= uint8_t(setFlag);
      }
    }
  }
}

void TMeshSurface::IntersectMeshTriBoolean(int32_t isCutByFlag, int32_t cutsFlag, int32_t setFlag)
{
  ::IntersectMeshTriBoolean(*this, isCutByFlag, cutsFlag, setFlag);
}

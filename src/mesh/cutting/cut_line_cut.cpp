// The cut along the cut line: a band standing across the surface along the line (the cut
// depth above and below it along each point's normal) marks the triangles it meets; they
// are refined by square-root-of-3 subdivision down to the cut thickness and marked again,
// then removed, or put into the active selection group instead.

#include "mesh/cutting/cut_line_cut.h"

#include <algorithm>

#include "framework/program/progress_bar_step.h"
#include "framework/program/progress_gauge.h"
#include "math/geometry/matrix_ops.h"
#include "math/geometry/predicates.h"
#include "math/geometry/vector_ops.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/resample/sqrt3_subdivision.h"
#include "mesh/spatial/bounding_volume.h"

namespace {

// Turns the cut settings from world to mesh lengths, then alternates between refining the marked
// triangles and marking afresh until the triangle count settles or the rounds run out. The group
// byte of each triangle is the state these steps share: marking writes it, subdivision selects by
// it and the final removal reads it. Each marking pass builds its own box hierarchy, because one
// built before a subdivision would no longer match the triangles.
constexpr uint8_t BandMark = 0x80;
constexpr int32_t MaxRefinements = 20;

// A world length along x as a length in mesh coordinates.
double MeshLength(double world, const TMatrix4d& inverse)
{
  // Subtracting the projected origin cancels the matrix's translation. For a mesh placed at twice
  // its size, a world length of 4 becomes 2. Only x is measured, so the result holds for other
  // directions when the scale is uniform.
  const TVector4f a = MatrixProjectVector4S({float(world), 0, 0, 1}, inverse);
  const TVector4f o = MatrixProjectVector4S({0, 0, 0, 1}, inverse);
  return VectorDistance3D({a[0], a[1], a[2]}, {o[0], o[1], o[2]});
}

vectord3 Along(const vectord3& p, const vectord3& n, double d)
{
  return VectorAdd3D(p, VectorScale3D(n, d));
}

// Marks every triangle the band along the line meets, through a box hierarchy over the
// mesh as it is.
void MarkCutBand(TMeshSurface& mesh, const std::vector<TMeshCutLinePt>& line, double depth,
                 int32_t sel)
{
  TBoundingVolume bv;
  bv.SetMaxTrisInLeaf(1000);
  bv.BuildHierarchy(mesh.edges, mesh.vertices, MatrixIdentity4x4D());
  const auto band = [&](const vectord3& p1, const vectord3& n1, const vectord3& p2,
                        const vectord3& n2) {
    const vectord3 a1 = Along(p1, n1, -depth), b1 = Along(p1, n1, depth);
    const vectord3 a2 = Along(p2, n2, -depth), b2 = Along(p2, n2, depth);
    // The strip a1, b1, b2, a2 is split into three triangles that meet at p2, the middle of its
    // far side. The strip may be twisted when the two normals differ, and this split still takes
    // it through the line's own point.
    mesh.IntersectMeshTri(bv, a1, b1, p2, sel);
    mesh.IntersectMeshTri(bv, b1, b2, p2, sel);
    mesh.IntersectMeshTri(bv, a1, p2, a2, sel);
  };
  const size_t n = line.size();
  for (size_t i = 0; i < n; ++i) {
    const TMeshCutLinePt& pt = line[i];
    if (i == 0 && !MeshCutClosed && CutLineEndExtensions) {
      // Mirrors the second point through the first: points at x = 0 and x = 3 extend the band to x
      // = -3. This reads line[1], so the line needs at least two points.
      const vectord3 e = VectorSub3D(pt.coords, VectorSub3D(line[1].coords, pt.coords));
      band(pt.coords, pt.ray, e, pt.ray);
    }
    if (i + 1 < n) {
      band(pt.coords, pt.ray, line[i + 1].coords, line[i + 1].ray);
    } else if (MeshCutClosed) {
      band(pt.coords, pt.ray, line[0].coords, line[0].ray);
    } else if (CutLineEndExtensions) {
      const vectord3 e = VectorAdd3D(pt.coords, VectorSub3D(pt.coords, line[n - 2].coords));
      band(pt.coords, pt.ray, e, pt.ray);
    }
  }
}

}  // namespace

void IntersectMeshTri(TMeshSurface& mesh, const TBoundingVolume& bv, const vectord3& t0,
                      const vectord3& t1, const vectord3& t2, int32_t sel)
{
  const TBVH_NodeArray& nodes = bv.Nodes();
  if (nodes.empty()) return;
  vectord3 lo = t0, hi = t0;
  for (const vectord3* p : {&t1, &t2})
    for (size_t a = 0; a < 3; ++a) {
      lo[a] = std::min(lo[a], (*p)[a]);
      hi[a] = std::max(hi[a], (*p)[a]);
    }
  std::vector<int32_t> work{0};
  // Walks by index because the list grows, and may be reallocated, while it is read. Entry 0 is
  // the root.
  for (size_t next = 0; next < work.size(); ++next) {
    const TBVH_Node& node = nodes[size_t(work[next])];
    bool overlaps = true;
    // The comparisons are strict, so boxes that merely touch are skipped. This is only a coarse
    // filter; the triangle test below decides.
    for (size_t a = 0; a < 3; ++a)
      overlaps = overlaps && node.min[a] < hi[a] && lo[a] < node.max[a];
    if (!overlaps) continue;
    if (!node.isLeaf) {
      work.push_back(node.nodeLeft);
      work.push_back(node.nodeRight);
      continue;
    }
    for (int32_t i = node.binIdx; i < node.binIdx + node.binLen; ++i) {
      const int32_t t = bv.TriIndexArray[size_t(i)];
      vectord3 c[3];
      for (size_t k = 0; k < 3; ++k) {
        const TMeshVertex& v = mesh.vertices[size_t(mesh.edges[3 * size_t(t) + k].v)];
        c[k] = {v.x, v.y, v.z};
      }
      if (!TriTriIntersectRobust(c[0], c[1], c[2], t0, t1, t2)) continue;
      uint8_t& g = mesh.groupingTris[size_t(t)];
      // Setting the bit keeps the group below it: group 5 becomes 0x85 and returns to 5 once the
      // bit is cleared, which relies on groups staying below 128. A nonzero sel overwrites the
      // group instead.
      g = sel == 0 ? uint8_t(g | BandMark) : uint8_t(sel);
    }
  }
}

void TMeshSurface::IntersectMeshTri(const TBoundingVolume& bv, const vectord3& t0,
                                    const vectord3& t1, const vectord3& t2, int32_t sel)
{
  ::IntersectMeshTri(*this, bv, t0, t1, t2, sel);
}

bool CutLineCut(TMeshSurface& mesh, TProgressGauge* aGauge)
{
  if (mesh.cutLinePtsN < 2) return true;
  const TMatrix4d inverse = MatrixInverse4x4D(mesh.theMatrix);
  const double depth = MeshLength(MeshCutDepth, inverse);
  const double thickness = MeshLength(MeshCutThickness, inverse);
  std::vector<TMeshCutLinePt> line;
  bool dropped = false;
  for (int32_t i = 0; i < mesh.cutLinePtsN; ++i) {
    const TMeshCutLinePt& pt = mesh.cutLineTriPts[size_t(i)];
    dropped = i > 0 && !dropped &&
              VectorDistance3D(pt.coords, mesh.cutLineTriPts[size_t(i) - 1].coords) < 1e-8;
    if (!dropped) line.push_back(pt);
  }
  // The shortened line is stored back in the mesh, even when too few points remain to cut.
  mesh.cutLineTriPts = line;
  mesh.cutLinePtsN = int32_t(line.size());
  if (line.size() < 2) return true;
  if (aGauge) {
    aGauge->SetPosition(0);
    aGauge->SetMax(MaxRefinements);
  }
  const int32_t sel = MeshCutSelectOnly ? ActiveSelection : 0;
  MarkCutBand(mesh, line, depth, sel);
  for (int32_t i = 1; i <= MaxRefinements; ++i) {
    const int32_t before = mesh.TriangleCount();
    mesh.SubdivideMeshSqrt3(subdivideSelection | subdivideSwap,
                            MeshCutSelectOnly ? ActiveSelection : BandMark, thickness, true);
    // Old marks go before the new pass, so that refined pieces the band no longer meets are
    // neither refined again nor removed.
    for (uint8_t& g : mesh.groupingTris)
      if (!MeshCutSelectOnly)
        g &= uint8_t(~BandMark);
      else if (g == ActiveSelection)
        g = 0;
    MarkCutBand(mesh, line, depth, sel);
    ProgressBarStep(aGauge, i);
    // Tested after marking, so the marks match the final triangles whichever way the loop ends.
    if (mesh.TriangleCount() == before) break;
  }
  if (!MeshCutSelectOnly) {
    // The marks move into a separate list and leave the group bytes before the deletion, so a
    // failed deletion leaves no band marks behind.
    std::vector<bool> marked(mesh.groupingTris.size());
    for (size_t t = 0; t < marked.size(); ++t) {
      marked[t] = (mesh.groupingTris[t] & BandMark) != 0;
      mesh.groupingTris[t] &= uint8_t(~BandMark);
    }
    if (!mesh.DeleteTriangles(marked)) {
      // The subdivision has already changed the mesh, so it needs redrawing even though nothing
      // was removed.
      mesh.SetRenderUpdate(nruFull);
      return false;
    }
  }
  mesh.SetRenderUpdate(nruFull);
  return true;
}

bool TMeshSurface::CutLineCut(TProgressGauge* aGauge)
{
  return ::CutLineCut(*this, aGauge);
}

// Isotropic remeshing towards one target edge length L: each iteration splits the edges
// longer than 4/3 L, collapses those not longer than 4/5 L, flips by the angle test and
// moves every inner vertex part of the way to the area-weighted centroid of its ring,
// within its tangent plane.

#include "mesh/resample/isotropic_remeshing.h"

#include <cmath>
#include <vector>

#include "framework/program/long_process.h"
#include "framework/program/progress_gauge.h"
#include "framework/program/services.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/resample/collapse_tests.h"
#include "mesh/resample/edge_split.h"
#include "mesh/resample/edge_swap.h"
#include "mesh/resample/resample_common.h"

namespace {

// How often the long loops ask whether to go on.
constexpr int32_t CheckEvery = 1024;

class TRemeshSelection {
public:
  TRemeshSelection(const TMeshSurface& m, bool active, int32_t group) : m_(m), active_(active), group_(group) {}
  bool active() const { return active_; }
  bool Triangle(int32_t t) const
  {
    const uint8_t byte = m_.groupingTris[size_t(t)];
    return group_ < 32 ? (byte & 31) == group_ : (byte & 224) == group_;
  }
  // Every triangle around v is in the selection.
  bool Vertex(int32_t v) const
  {
    fan_.clear();
    m_.GetEmanatingEdges(v, fan_);
    for (int32_t g : fan_)
      if (!Triangle(g / 3)) return false;
    return true;
  }

private:
  const TMeshSurface& m_;
  bool active_;
  int32_t group_;
  mutable T1DIntegerArray fan_;
};

// Collapses the half-edges not longer than limit that the rules allow; false on Stop.
bool CollapseShortEdges(TMeshSurface& m, double limit, bool keepBorders, const TRemeshSelection& sel)
{
  const double limitSq = limit * limit;
  const TPinchedVertices pinched(m);
  vectori4 vDeleted, vShifted, vShiftTo;
  for (int32_t h = 0; h < int32_t(m.edges.size()); ++h) {
    if (h % CheckEvery == 0 && !LongProcessGoOn()) return false;
    const int32_t aV = m.edges[size_t(h)].v, origin = m.edges[size_t(MeshPrev(h))].v;
    if (keepBorders &&
        (m.edges[size_t(h)].e < 0 || m.VertexOnBoundary(aV) || m.VertexOnBoundary(origin)))
      continue;
    if (SquaredVertexDistance(m, aV, origin) > limitSq) continue;
    if (sel.active() && (!sel.Vertex(aV) || !sel.Vertex(origin))) continue;
    if (m.EdgeCollapsible(h, aV, false, true, &pinched))
      m.CollapseEdgeComplete(h, aV, vDeleted, vShifted, vShiftTo, true);
  }
  return LongProcessGoOn();
}

// Moves each inner vertex 0.4 of the way to the centroid of its ring, each neighbour
// weighted by the area of its own triangles, taken in the vertex's tangent plane. All
// from the old positions; on Stop the vertices computed so far are written. False on Stop.
bool RelaxTangentially(TMeshSurface& m, const TRemeshSelection& sel)
{
  const int32_t n = int32_t(m.vertices.size());
  std::vector<double> area(size_t(n), 0.0);
  for (int32_t h = 0; h < int32_t(m.edges.size()); h += 3) {
    const double a = m.GetTriAreaPrivate(h);
    for (int32_t k = 0; k < 3; ++k) area[size_t(m.edges[size_t(h + k)].v)] += a;
  }
  std::vector<vectord3> moved(static_cast<size_t>(n));
  for (int32_t v = 0; v < n; ++v) {
    const TMeshVertex& p = m.vertices[size_t(v)];
    moved[size_t(v)] = {p.x, p.y, p.z};
  }
  bool goOn = true;
  T1DIntegerArray ring;
  for (int32_t v = 0; v < n && goOn; ++v) {
    goOn = v % CheckEvery != 0 || LongProcessGoOn();
    const TMeshVertex& p = m.vertices[size_t(v)];
    if (p.e < 0 || (sel.active() && !sel.Vertex(v))) continue;
    bool border;
    m.GetRingNeighbourhood(v, ring, border);
    if (ring.empty() || border) continue;
    double s[3] = {0, 0, 0}, w = 0;
    for (int32_t q : ring) {
      const TMeshVertex& pq = m.vertices[size_t(q)];
      const double a = area[size_t(q)];
      s[0] += a * pq.x, s[1] += a * pq.y, s[2] += a * pq.z;
      w += a;
    }
    if (w <= 0) w = 1;
    const double d[3] = {s[0] / w - p.x, s[1] / w - p.y, s[2] / w - p.z};
    const double nd = p.nx * d[0] + p.ny * d[1] + p.nz * d[2];
    const double nn[3] = {p.nx, p.ny, p.nz};
    for (size_t k = 0; k < 3; ++k) moved[size_t(v)][k] += 0.4 * (d[k] - nn[k] * nd);
  }
  for (int32_t v = 0; v < n; ++v) {
    TMeshVertex& p = m.vertices[size_t(v)];
    p.x = float(moved[size_t(v)][0]), p.y = float(moved[size_t(v)][1]), p.z = float(moved[size_t(v)][2]);
  }
  return goOn && LongProcessGoOn();
}

}  // namespace

void RefineRemeshMesh(TMeshSurface& mesh, TLongProcessStruct& aStruct)
{
  if (!mesh.ResamplingFault().empty()) {
    aStruct.returnType = rtFatal;
    aStruct.errorCode = EC_InvalidBoundary;
    return;
  }
  const int32_t iterations = aStruct.int1, group = aStruct.int2;
  const bool keepBorders = aStruct.bool2;
  const TRemeshSelection sel(mesh, aStruct.bool1 && mesh.ContainsSelection(group), group);
  const double target = std::fabs(double(aStruct.single1));
  const double splitLength = target * 4 / 3, collapseLength = target * 4 / 5;
  StartGauge(aStruct.gauge, iterations);
  for (int32_t i = 0; i < iterations; ++i) {
    if (!LongProcessStep(aStruct.gauge, i + 1)) break;
    aStruct.int3 = SplitLongEdges(
        mesh, splitLength, keepBorders,
        [&](int32_t h) { return !sel.active() || sel.Triangle(h / 3); }, true);
    if (!LongProcessGoOn()) break;
    if (!CollapseShortEdges(mesh, collapseLength, keepBorders, sel)) break;
    mesh.SwapEdges(swapDelaunayAngle | (sel.active() ? swapSelectionOnly : 0), group);
    if (!LongProcessGoOn()) break;
    const bool goOn = RelaxTangentially(mesh, sel);
    mesh.CalculateVertexNormalsFromFaces(true);
    // The user watches the mesh change, iteration by iteration.
    mesh.SetRenderUpdate(nruFull);
    MainServices().DrawDisplay();
    if (!goOn) break;
  }
  mesh.SetRenderUpdate(nruFull);
  mesh.CalculateBoundingCoords();
  mesh.ClipReset(0);
  mesh.ClearMeshHolesInfo();
}

void TMeshSurface::RefineRemeshMesh(TLongProcessStruct& aStruct)
{
  ::RefineRemeshMesh(*this, aStruct);
}

// The cut line's points: placed where a viewing ray meets the surface, moved, deleted and
// inserted halfway between two, each with the surface normal about it.

#include <algorithm>

#include "math/geometry/vector_ops.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"

namespace {

TMeshCutLinePt CutPointOn(const TMeshSurface& mesh, int32_t tri, const vectord3& coords)
{
  T1DIntegerArray ring;
  mesh.GetTriRingNeighbourhood(tri, ring);
  TMeshCutLinePt point;
  point.coords = coords;
  mesh.CalculateAverageNormal(ring, point.ray);
  return point;
}

}  // namespace

void TMeshSurface::AddCutLinePt(const vectord3& thePt, const vectord3& theDir)
{
  vectord3 hit{};
  const int32_t tri = TriRayIntersection(thePt, theDir, hit, true);
  if (tri < 0) return;
  if (int32_t(cutLineTriPts.size()) < cutLinePtsN + 1)
    cutLineTriPts.resize(size_t(cutLinePtsN) + 100);
  cutLineTriPts[size_t(cutLinePtsN)] = CutPointOn(*this, tri, hit);
  ++cutLinePtsN;
}

void TMeshSurface::MoveCutLinePt(int32_t idx, const vectord3& thePt, const vectord3& theDir)
{
  if (idx < 0 || idx >= int32_t(cutLineTriPts.size())) return;
  vectord3 hit{};
  const int32_t tri = TriRayIntersection(thePt, theDir, hit, true);
  if (tri >= 0) cutLineTriPts[size_t(idx)] = CutPointOn(*this, tri, hit);
}

void TMeshSurface::DeleteCutLinePt(int32_t idx)
{
  if (idx < 0 || idx >= std::min(cutLinePtsN, int32_t(cutLineTriPts.size()))) return;
  cutLineTriPts.erase(cutLineTriPts.begin() + idx);
  --cutLinePtsN;
  cutLineTriPts.resize(size_t(cutLinePtsN));
}

void TMeshSurface::InsertCutLinePt(int32_t idx)
{
  const int32_t n = std::min(cutLinePtsN, int32_t(cutLineTriPts.size()));
  if (idx < 0 || idx >= n) return;
  const bool last = idx == n - 1;
  if (last && !MeshCutClosed) return;
  const vectord3& a = cutLineTriPts[size_t(idx)].coords;
  const vectord3& b = cutLineTriPts[last ? 0 : size_t(idx) + 1].coords;
  const vectord3 middle = VectorScale3D(VectorAdd3D(a, b), 0.5);
  vectord3 found{};
  const int32_t tri = ClosestToPt(middle[0], middle[1], middle[2], found, false, false, false);
  if (tri < 0) return;
  const TMeshCutLinePt point = CutPointOn(*this, tri, found);
  cutLineTriPts.resize(size_t(n));
  cutLineTriPts.insert(cutLineTriPts.begin() + idx + 1, point);
  cutLinePtsN = n + 1;
}

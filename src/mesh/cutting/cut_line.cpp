// The cut line's points: placed where a viewing ray meets the surface, moved, deleted and
// inserted halfway between two, each with the surface normal about it.

#include "mesh/cutting/cut_line.h"

#include <algorithm>

#include "math/geometry/vector_ops.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"

namespace {

// Edits the cut line stored in the mesh as an array of points and a separate count, cutLinePtsN.
// The array may be longer than the count, since adding grows it in blocks, while deleting and
// inserting trim it to the points in use. Each new or moved point starts from a triangle found on
// the surface, whose ring of neighbours supplies the averaged normal. When no triangle is found,
// the line stays as it was.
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

void ClearCutLine(TMeshSurface& mesh)
{
  mesh.cutLineTriPts.clear();
  mesh.cutLinePtsN = 0;
}

void TMeshSurface::ClearCutLine()
{
  ::ClearCutLine(*this);
}

bool HasCutLine(const TMeshSurface& mesh)
{
  return !mesh.cutLineTriPts.empty();
}

bool TMeshSurface::HasCutLine() const
{
  return ::HasCutLine(*this);
}

void AddCutLinePt(TMeshSurface& mesh, const vectord3& thePt, const vectord3& theDir)
{
  vectord3 hit{};
  const int32_t tri = mesh.TriRayIntersection(thePt, theDir, hit, true);
  if (tri < 0) return;
  // The first point makes room for 100 entries, and the next growth comes with point 101, to 200.
  // Entries past the count are spare.
  if (int32_t(mesh.cutLineTriPts.size()) < mesh.cutLinePtsN + 1)
    mesh.cutLineTriPts.resize(size_t(mesh.cutLinePtsN) + 100);
  mesh.cutLineTriPts[size_t(mesh.cutLinePtsN)] = CutPointOn(mesh, tri, hit);
  ++mesh.cutLinePtsN;
}

void TMeshSurface::AddCutLinePt(const vectord3& thePt, const vectord3& theDir)
{
  ::AddCutLinePt(*this, thePt, theDir);
}

void MoveCutLinePt(TMeshSurface& mesh, int32_t idx, const vectord3& thePt, const vectord3& theDir)
{
  if (idx < 0 || idx >= int32_t(mesh.cutLineTriPts.size())) return;
  vectord3 hit{};
  const int32_t tri = mesh.TriRayIntersection(thePt, theDir, hit, true);
  if (tri >= 0) mesh.cutLineTriPts[size_t(idx)] = CutPointOn(mesh, tri, hit);
}

void TMeshSurface::MoveCutLinePt(int32_t idx, const vectord3& thePt, const vectord3& theDir)
{
  ::MoveCutLinePt(*this, idx, thePt, theDir);
}

void DeleteCutLinePt(TMeshSurface& mesh, int32_t idx)
{
  if (idx < 0 || idx >= std::min(mesh.cutLinePtsN, int32_t(mesh.cutLineTriPts.size()))) return;
  mesh.cutLineTriPts.erase(mesh.cutLineTriPts.begin() + idx);
  --mesh.cutLinePtsN;
  // Drops the spare entries too, so that deleting the last remaining point leaves the array empty
  // and HasCutLine false.
  mesh.cutLineTriPts.resize(size_t(mesh.cutLinePtsN));
}

void TMeshSurface::DeleteCutLinePt(int32_t idx)
{
  ::DeleteCutLinePt(*this, idx);
}

void InsertCutLinePt(TMeshSurface& mesh, int32_t idx)
{
  const int32_t n = std::min(mesh.cutLinePtsN, int32_t(mesh.cutLineTriPts.size()));
  if (idx < 0 || idx >= n) return;
  const bool last = idx == n - 1;
  // The last point has a following segment only on a closed line, where it runs back to point 0.
  // With four points, index 3 then halves the segment 3-0 and the new point becomes index 4.
  if (last && !MeshCutClosed) return;
  const vectord3& a = mesh.cutLineTriPts[size_t(idx)].coords;
  const vectord3& b = mesh.cutLineTriPts[last ? 0 : size_t(idx) + 1].coords;
  const vectord3 middle = VectorScale3D(VectorAdd3D(a, b), 0.5);
  vectord3 found{};
  // The halfway point of a straight segment can lie off a curved surface, so the closest surface
  // point is taken instead.
  const int32_t tri = mesh.ClosestToPt(middle[0], middle[1], middle[2], found, false, false, false);
  if (tri < 0) return;
  const TMeshCutLinePt point = CutPointOn(mesh, tri, found);
  // Spare entries go first, so the array ends up exactly n + 1 long. Resizing and inserting may
  // invalidate a and b, which are no longer needed here.
  mesh.cutLineTriPts.resize(size_t(n));
  mesh.cutLineTriPts.insert(mesh.cutLineTriPts.begin() + idx + 1, point);
  mesh.cutLinePtsN = n + 1;
}

void TMeshSurface::InsertCutLinePt(int32_t idx)
{
  ::InsertCutLinePt(*this, idx);
}

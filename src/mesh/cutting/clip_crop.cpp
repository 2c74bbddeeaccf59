// Cropping to the clipping box (straight along its faces, with caps, or jagged) and slicing
// by a plane: what lies outside is removed in place, in the mesh's own coordinates.

#include "mesh/cutting/clip_crop.h"

#include <cmath>
#include <vector>

#include "framework/program/long_process.h"
#include "math/geometry/matrix_ops.h"
#include "math/geometry/predicates.h"
#include "math/geometry/vector_ops.h"
#include "mesh/cutting/plane_split.h"
#include "mesh/model/mesh_surface.h"

namespace {

constexpr uint8_t kCropCutMark = 32;

// One face of the clipping box: its outward normal and whether it lies inside the bounds.
struct TClipFace {
  int axis;  // 0 x, 1 y, 2 z
  bool maximum;
  int capPlane;
};

// The faces in the order of the straight crop and of the capped crop.
constexpr TClipFace StraightFaces[] = {{0, false, 5}, {0, true, 2},  {1, false, 4},
                                       {1, true, 1},  {2, false, 3}, {2, true, 0}};
constexpr TClipFace CappedFaces[] = {{2, true, 0},  {2, false, 3}, {1, true, 1},
                                     {1, false, 4}, {0, true, 2},  {0, false, 5}};

bool FaceCuts(const TClipFace& f, const TClipAr& clip, const TClipAr& bounds)
{
  const auto a = size_t(f.axis);
  return f.maximum ? bounds[1][a] > clip[1][a] : clip[0][a] > bounds[0][a];
}

void SplitByFace(TMeshSurface& mesh, const TClipFace& f, const TClipAr& clip)
{
  vectord3 n{0, 0, 0}, p{0, 0, 0};
  const auto a = size_t(f.axis);
  n[a] = f.maximum ? 1 : -1;
  p[a] = clip[f.maximum ? 1 : 0][a];
  SplitByPlaneDroppingFront(mesh, n[0], n[1], n[2], p[0], p[1], p[2]);
}

// Marks the triangles lying in the face's plane that face into the box: the solid they
// bound lies outside, so nothing of them is kept, and a cap over their outline would lie
// on them, a sheet of no volume. Those facing out bound the solid inside and stay.
void MarkFacesLookingIn(TMeshSurface& mesh, const TClipFace& f, const TClipAr& clip)
{
  const auto a = size_t(f.axis), u = (a + 1) % 3, v = (a + 2) % 3;
  const double at = clip[f.maximum ? 1 : 0][a];
  const auto coord = [](const TMeshVertex& p, size_t i) { return double(i == 0 ? p.x : i == 1 ? p.y : p.z); };
  for (size_t t = 0; t < mesh.groupingTris.size(); ++t) {
    if ((mesh.groupingTris[t] & kCropCutMark) != 0) continue;
    const TMeshVertex* c[3];
    bool inPlane = true;
    for (size_t k = 0; k < 3 && inPlane; ++k) {
      c[k] = &mesh.vertices[size_t(mesh.edges[3 * t + k].v)];
      inPlane = coord(*c[k], a) == at;
    }
    if (!inPlane) continue;
    // The triangle's normal along the axis, exactly: its winding in the (u, v) plane.
    const double along = Orient2D({coord(*c[0], u), coord(*c[0], v)}, {coord(*c[1], u), coord(*c[1], v)},
                                  {coord(*c[2], u), coord(*c[2], v)});
    if (f.maximum ? along < 0 : along > 0) mesh.groupingTris[t] |= kCropCutMark;
  }
}

void ClearCutMarks(T1DByteVector& groups)
{
  for (uint8_t& g : groups) g &= uint8_t(~kCropCutMark);
}

// Deletes the triangles with the cut mark, clearing it; false, nothing deleted, without
// memory. `updated` tells whether the deletion brought the mesh's dependents up to date
// itself (it does when it removed something), so the caller need not do it again.
bool DeleteMarked(TMeshSurface& mesh, bool& updated)
{
  std::vector<bool> marked(mesh.groupingTris.size());
  bool any = false;
  for (size_t t = 0; t < marked.size(); ++t) {
    marked[t] = (mesh.groupingTris[t] & kCropCutMark) != 0;
    any = any || marked[t];
    mesh.groupingTris[t] &= uint8_t(~kCropCutMark);
  }
  const bool deleted = mesh.DeleteTriangles(marked);
  updated = any && deleted;
  return deleted;
}

}  // namespace

bool CropToClipped(TMeshSurface& mesh)
{
  ClearCutMarks(mesh.groupingTris);
  const TClipAr box = mesh.clip, bounds = mesh.boundingCoords;
  for (const TClipFace& f : StraightFaces)
    if (FaceCuts(f, box, bounds)) SplitByFace(mesh, f, box);
  bool updated = false;
  const bool deleted = DeleteMarked(mesh, updated);
  if (!updated) mesh.SurfaceHasChangedSoUpdateDependents({tcAll});
  return deleted;
}

bool TMeshSurface::CropToClipped()
{
  return ::CropToClipped(*this);
}

bool CropToClippedCapped(TMeshSurface& mesh)
{
  ClearCutMarks(mesh.groupingTris);
  const TClipAr box = mesh.clip;
  bool deleted = true, updated = false;
  for (const TClipFace& f : CappedFaces) {
    if (!LongProcessGoOn()) break;
    if (!FaceCuts(f, box, mesh.boundingCoords)) continue;
    SplitByFace(mesh, f, box);
    MarkFacesLookingIn(mesh, f, box);
    mesh.CapPlaneCut(f.capPlane, true);
    if (!DeleteMarked(mesh, updated)) deleted = false;
  }
  if (!updated) mesh.SurfaceHasChangedSoUpdateDependents({tcAll});
  return deleted;
}

bool TMeshSurface::CropToClippedCapped()
{
  return ::CropToClippedCapped(*this);
}

bool CropToClippedJagged(TMeshSurface& mesh)
{
  constexpr double Tolerance = 1e-5;
  const auto outside = [&mesh](const TMeshVertex& v) {
    const double p[3] = {v.x, v.y, v.z};
    for (size_t a = 0; a < 3; ++a)
      if (p[a] < mesh.clip[0][a] - Tolerance || p[a] > mesh.clip[1][a] + Tolerance) return true;
    return false;
  };
  std::vector<bool> marked(mesh.groupingTris.size());
  for (size_t t = 0; t < marked.size(); ++t)
    for (size_t h = 3 * t; h < 3 * t + 3 && !marked[t]; ++h)
      marked[t] = outside(mesh.vertices[size_t(mesh.edges[h].v)]);
  const bool deleted = mesh.DeleteTriangles(marked);
  mesh.SetRenderUpdate(nruFull);
  return deleted;
}

bool TMeshSurface::CropToClippedJagged()
{
  return ::CropToClippedJagged(*this);
}

bool Slice(TMeshSurface& mesh, const TMatrix4d& sliceMatrix, bool otherSide)
{
  const TMatrix4d m = MatrixMultiply4x4D(sliceMatrix, MatrixInverse4x4D(mesh.theMatrix));
  const auto project = [&m](double x, double y) {
    const TVector4d p = MatrixProjectVector4D({x, y, 0, 1}, m);
    return vectord3{p[0], p[1], p[2]};
  };
  const vectord3 o = project(0, 0);
  vectord3 n = VectorCross3D(VectorSub3D(project(100, 0), o), VectorSub3D(project(0, 100), o));
  if (otherSide) n = {-n[0], -n[1], -n[2]};
  SplitByPlaneDroppingFront(mesh, n[0], n[1], n[2], o[0], o[1], o[2]);
  bool updated = false;
  const bool deleted = DeleteMarked(mesh, updated);
  if (!updated) mesh.SurfaceHasChangedSoUpdateDependents({tcAll});
  // The opening the cut leaves is listed at once, for the holes window and hole commands.
  mesh.DetectHoles(0);
  return deleted;
}

bool TMeshSurface::Slice(const TMatrix4d& sliceMatrix, bool otherSide)
{
  return ::Slice(*this, sliceMatrix, otherSide);
}

bool DeleteByPlane(TMeshSurface& mesh, double a, double b, double c, double x0, double y0,
                   double z0)
{
  const double s = a * a + b * b + c * c;
  if (s == 0) return true;
  // Whole triangles reaching more than this far behind the plane go.
  constexpr double Behind = -0.0001;
  const double k = 1 / std::sqrt(s), d = -(a * x0 + b * y0 + c * z0);
  std::vector<bool> marked(mesh.groupingTris.size());
  for (size_t t = 0; t < marked.size(); ++t)
    for (size_t h = 3 * t; h < 3 * t + 3 && !marked[t]; ++h) {
      const TMeshVertex& v = mesh.vertices[size_t(mesh.edges[h].v)];
      marked[t] = (a * v.x + b * v.y + c * v.z + d) * k < Behind;
    }
  return mesh.DeleteTriangles(marked);
}

bool TMeshSurface::DeleteByPlane(double a, double b, double c, double x0, double y0, double z0)
{
  return ::DeleteByPlane(*this, a, b, c, x0, y0, z0);
}

TV3Array SegmentsIntersectedBySlicePlane(const TMeshSurface& /*mesh*/,
                                         const TMatrix4d& /*sliceMatrix*/)
{
  return {};
}

TV3Array TMeshSurface::SegmentsIntersectedBySlicePlane(const TMatrix4d& sliceMatrix) const
{
  return ::SegmentsIntersectedBySlicePlane(*this, sliceMatrix);
}

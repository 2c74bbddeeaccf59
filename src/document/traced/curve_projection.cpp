// Moving a curve's vertices onto another record: an image plane, a mesh, a volume's
// isosurface or a plane of a volume slice.

#include <limits>

#include "document/patient/image_plane.h"
#include "document/patient/surface_projector.h"
#include "document/traced/dig_snake.h"

namespace {

enum class TProjection { kMoved, kNoTriangle, kNoSurface };

// p moved onto aChild. On a mesh the search keeps to the active selection group when
// selectedOnly, and takes the whole mesh when the group offers no triangle; a mesh
// without a triangle to offer leaves p and answers kNoTriangle. An isosurface search
// that fails leaves p where it was.
TProjection ProjectOnto(TRadChild* aChild, bool selectedOnly, int32_t slicePlane, vectord3& p)
{
  const vectord3 from = p;
  if (const TImagePlane* image = ImagePlaneOf(aChild)) {
    image->ProjectPtOnPlane(from[0], from[1], from[2], p);
    return TProjection::kMoved;
  }
  if (TMeshSurfaceProjector* mesh = MeshProjectorOf(aChild)) {
    if (selectedOnly && mesh->ClosestToPtOnSelection(from, p)) return TProjection::kMoved;
    const vectord3 anyDirection{std::numeric_limits<double>::quiet_NaN(), 0, 0};
    return mesh->ClosestToPtNN(from, anyDirection, p) ? TProjection::kMoved
                                                      : TProjection::kNoTriangle;
  }
  if (TIsosurfaceProjector* volume = IsosurfaceProjectorOf(aChild)) {
    volume->ClosestToPt(from, p);
    return TProjection::kMoved;
  }
  if (const TSlicePlaneProjector* slice = SlicePlaneProjectorOf(aChild)) {
    slice->ProjectPtOnSlicePlane(from, slicePlane, p);
    return TProjection::kMoved;
  }
  return TProjection::kNoSurface;
}

// Whether aChild offers a surface or plane to project onto.
bool OffersProjection(TRadChild* aChild)
{
  return ImagePlaneOf(aChild) || MeshProjectorOf(aChild) || IsosurfaceProjectorOf(aChild) ||
         SlicePlaneProjectorOf(aChild);
}

}  // namespace

void TDigSnake::ProjectPoints(TRadChild* aChild, bool selectedOnly, int32_t slicePlane)
{
  if (!OffersProjection(aChild)) return;
  for (TXROwnedPoint* vertex : activePoints) {
    vectord3 p = PointCoords(*vertex);
    const TProjection result = ProjectOnto(aChild, selectedOnly, slicePlane, p);
    if (result != TProjection::kMoved) return;
    vertex->SetXYZ(p[0], p[1], p[2]);
  }
  isDirty = true;
}

void TDigSnake::ProjectPoint(int32_t ptIdx, TRadChild* aChild, bool selectedOnly,
                             int32_t slicePlane)
{
  if (ptIdx < 0 || size_t(ptIdx) >= activePoints.size()) return;
  TXROwnedPoint* vertex = activePoints[size_t(ptIdx)];
  vectord3 p = PointCoords(*vertex);
  if (ProjectOnto(aChild, selectedOnly, slicePlane, p) == TProjection::kNoTriangle) return;
  vertex->SetXYZ(p[0], p[1], p[2]);
  isDirty = true;
}

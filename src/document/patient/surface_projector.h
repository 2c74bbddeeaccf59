#pragma once
// What a record with a surface answers to tracing operations that move points onto it.
// A surface mesh record implements TMeshSurfaceProjector, a volume record
// TIsosurfaceProjector, next to TRadChild; tracings find them from the record with
// MeshProjectorOf and IsosurfaceProjectorOf and treat a record with neither as no surface.
// The queries only read the record: the warping window's worker thread asks them too.

#include <cstdint>

#include "framework/vector_types.h"

class TRadChild;

class TMeshSurfaceProjector {
public:
  virtual ~TMeshSurfaceProjector() = default;
  // The closest point to p on a triangle whose interpolated normal faces the same way as
  // dir, or on any triangle when dir[0] is a quiet NaN (no direction). False, closest
  // untouched, when no triangle faces dir.
  virtual bool ClosestToPtNN(const vectord3& p, const vectord3& dir, vectord3& closest) = 0;
  // The closest point of the whole mesh to p, world coordinates, not forced inside.
  virtual vectord3 ClosestToPt(const vectord3& p) = 0;
  // The mean edge length of the triangles in world coordinates.
  virtual float AverageTriangleSize() = 0;
  // Where computed landmarks are placed, world coordinates; each false, found untouched,
  // when it finds nothing (the defaults find nothing):
  // the vertex of the whole mesh farthest along dir;
  virtual bool ExtremeVertexAlongDir(const vectord3& dir, vectord3& found);
  // one point at random on the surface, on the active selection group when there is one;
  virtual bool RandomSurfacePoint(vectord3& found);
  // the area-weighted centroid of the active selection group, else of the whole surface.
  virtual bool AreaCentroid(vectord3& found);
  // Two unit vectors of the tangent plane at the mesh point closest to p (semilandmarks
  // slide in it); false, v and w untouched, when there is none. The default has none.
  virtual bool TangentAtPt(const vectord3& p, vectord3& v, vectord3& w);
  // The closest point to p on the triangles of the active selection group, world
  // coordinates, not forced inside; false, closest untouched, when the group holds no
  // triangle. The default has none.
  virtual bool ClosestToPtOnSelection(const vectord3& p, vectord3& closest);
};

class TIsosurfaceProjector {
public:
  virtual ~TIsosurfaceProjector() = default;
  // Searches the current isosurface outward from p; false, found untouched, when it is not
  // met within the search limit.
  virtual bool ClosestToPt(const vectord3& p, vectord3& found) = 0;
  // Two unit vectors of the isosurface's tangent plane near p, as for a mesh.
  virtual bool TangentAtPt(const vectord3& p, vectord3& v, vectord3& w);
};

// A record of planes through a volume (the volume slice): points are projected onto one
// of its planes.
class TSlicePlaneProjector {
public:
  virtual ~TSlicePlaneProjector() = default;
  // The orthogonal projection of the world point p onto plane thePlane (0 to 2; another
  // value: the active plane).
  virtual void ProjectPtOnSlicePlane(const vectord3& p, int32_t thePlane,
                                     vectord3& found) const = 0;
};

// The record as a mesh, a volume surface or a slice; null when it is not one (or is null).
TMeshSurfaceProjector* MeshProjectorOf(TRadChild* aChild);
TIsosurfaceProjector* IsosurfaceProjectorOf(TRadChild* aChild);
TSlicePlaneProjector* SlicePlaneProjectorOf(TRadChild* aChild);

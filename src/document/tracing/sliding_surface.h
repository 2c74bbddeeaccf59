#pragma once
// The surface that surface semilandmarks slide on. Meshes and volumes implement it; a
// record that does not is no surface.

#include "document/patient/rad_child.h"
#include "framework/vector_types.h"

class TSlidingSurface {
public:
  virtual ~TSlidingSurface() = default;
  // Two unit vectors of the tangent plane at the surface point nearest (x, y, z); false
  // when the surface has none there.
  virtual bool TangentAtPt(double x, double y, double z, vectord3& v, vectord3& w) = 0;
  // True for a mesh, false for a volume (only the step-factor operations use volumes).
  virtual bool IsMesh() const = 0;
};

// The record as a sliding surface; null for null or a record of another kind.
inline TSlidingSurface* SlidingSurfaceOf(TRadChild* aSurface)
{
  return dynamic_cast<TSlidingSurface*>(aSurface);
}

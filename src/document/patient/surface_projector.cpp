/*
 * Finds the projector interface of a record at run time and supplies the defaults for queries a
 * record kind need not answer.
 */
#include "document/patient/surface_projector.h"

#include "document/patient/rad_child.h"

TMeshSurfaceProjector* MeshProjectorOf(TRadChild* aChild)
{
  // The projector is a base beside TRadChild, not derived from it, so static_cast cannot make this
  // step; dynamic_cast looks at the whole object.
  return dynamic_cast<TMeshSurfaceProjector*>(aChild);
}

TIsosurfaceProjector* IsosurfaceProjectorOf(TRadChild* aChild)
{
  return dynamic_cast<TIsosurfaceProjector*>(aChild);
}

TSlicePlaneProjector* SlicePlaneProjectorOf(TRadChild* aChild)
{
  return dynamic_cast<TSlicePlaneProjector*>(aChild);
}

bool TMeshSurfaceProjector::ClosestToPtOnSelection(const vectord3&, vectord3&)
{
  return false;
}

bool TMeshSurfaceProjector::TangentAtPt(const vectord3&, vectord3&, vectord3&)
{
  return false;
}

bool TMeshSurfaceProjector::ExtremeVertexAlongDir(const vectord3&, vectord3&)
{
  return false;
}

bool TMeshSurfaceProjector::RandomSurfacePoint(vectord3&)
{
  return false;
}

bool TMeshSurfaceProjector::AreaCentroid(vectord3&)
{
  return false;
}

bool TIsosurfaceProjector::TangentAtPt(const vectord3&, vectord3&, vectord3&)
{
  return false;
}

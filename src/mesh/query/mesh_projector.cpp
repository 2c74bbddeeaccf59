// The mesh as the surface tracings project and slide points on, in world coordinates.

#include <utility>

#include "mesh/model/mesh_surface.h"

bool TMeshSurface::ClosestToPtNN(const vectord3& p, const vectord3& dir, vectord3& closest)
{
  // The normal is dropped here; the caller learns only whether a point facing dir was found.
  vectord3 norm{};
  return std::as_const(*this).ClosestToPtNN(p, dir, closest, norm) == 0;
}

vectord3 TMeshSurface::ClosestToPt(const vectord3& p)
{
  // Starting from p makes p its own answer when no triangle is found, since the search then leaves
  // found alone.
  vectord3 found = p;
  std::as_const(*this).ClosestToPt(p[0], p[1], p[2], found, false, false, true);
  return found;
}

float TMeshSurface::AverageTriangleSize()
{
  // The const view picks the const overload; without it this method would call itself without end.
  return std::as_const(*this).AverageTriangleSize();
}

bool TMeshSurface::ClosestToPtOnSelection(const vectord3& p, vectord3& closest)
{
  return std::as_const(*this).ClosestToPt(p[0], p[1], p[2], closest, true, false, true) >= 0;
}

bool TMeshSurface::ExtremeVertexAlongDir(const vectord3& dir, vectord3& found)
{
  // Selection 0 considers every vertex; the index of the winner is dropped.
  int32_t vertex = -1;
  return ExtremeAlongDir(dir, 0, found, vertex);
}

bool TMeshSurface::RandomSurfacePoint(vectord3& found)
{
  TVd3Array one(1);
  if (!DistributePointsRandom(one, 1)) return false;
  found = one[0];
  return true;
}

bool TMeshSurface::AreaCentroid(vectord3& found)
{
  // A local takes the result so that found keeps its value when MeshCentroid fails.
  vectord3 centroid{};
  if (!MeshCentroid(centroid, true, true)) return false;
  found = centroid;
  return true;
}

bool TMeshSurface::TangentAtPt(const vectord3& p, vectord3& v, vectord3& w)
{
  return std::as_const(*this).TangentAtPt(p[0], p[1], p[2], v, w);
}

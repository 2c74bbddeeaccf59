// Inset and offset surfaces: the iso-surface of the mesh's signed distance field at the
// wall thickness, as a new mesh or joined to the mesh as the second wall of a shell.

#include "mesh/solid/hollow.h"

#include <cmath>

#include "framework/program/long_process.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/solid/hollow_shell.h"

int32_t Hollow(TMeshSurface& mesh, bool createNew, TMeshSurface* newMesh, int32_t dir, double wall,
               int32_t detail, bool selectTris, TProgressGauge* aGauge)
{
  if (createNew && !newMesh) return -1;
  const double w = WallInMeshUnits(mesh, wall);
  if (!(w > 0) || !std::isfinite(w)) return -1;
  TSdfGrid grid;
  if (!BuildSignedDistanceGrid(mesh, detail, dir != 0 ? w : 0, aGauge, grid)) return -1;
  T3D16bitData volume;
  float isoValue = 0;
  if (!QuantiseField(grid, dir == 0 ? w : -w, volume, isoValue)) return -1;
  grid.dist = {};
  grid.tri = {};
  TMeshSurface surface;
  if (surface.ConstructMesh_TopologicalMCNoSkinny_Stream(isoValue, volume, aGauge) < 0) return -1;
  volume = {};
  if (!LongProcessGoOn()) return -1;
  const int32_t added = surface.TriangleCount();

  if (createNew) {
    for (TMeshVertex& v : surface.vertices) PlaceOnGrid(v, grid);
    newMesh->vertices = std::move(surface.vertices);
    newMesh->edges = std::move(surface.edges);
    newMesh->groupingTris = std::move(surface.groupingTris);
    newMesh->ClearMeshHolesInfo();
    newMesh->theMatrix = mesh.theMatrix;
    newMesh->CalculateBoundingCoords();
    newMesh->CalculateVertexNormalsFromFaces(true);
    newMesh->ClipReset(0);
    newMesh->SetRenderUpdate(nruFull);
    return added;
  }

  // The iso-surface faces the lower distances, outwards: an inner wall is turned to face
  // the cavity, or for an offset the mesh itself becomes the inner wall.
  JoinShellWall(mesh, surface, grid, dir == 0, selectTris);
  mesh.SurfaceHasChangedSoUpdateDependents({tcAll});
  return added;
}

int32_t TMeshSurface::Hollow(bool createNew, TMeshSurface* newMesh, int32_t dir, double wall,
                             int32_t detail, bool selectTris, TProgressGauge* aGauge)
{
  return ::Hollow(*this, createNew, newMesh, dir, wall, detail, selectTris, aGauge);
}

#include "mesh/repair/repair_sequence.h"

#include <stdexcept>

#include "framework/program/services.h"
#include "framework/text/format_settings.h"
#include "mesh/model/mesh_surface.h"

int32_t FixNonManifold(TMeshSurface& mesh, uint8_t, TProgressGauge* aGauge)
{
  TMainServices& services = MainServices();
  const int32_t repeated = mesh.DeleteRepeatedCornerTris();
  if (repeated != 0)
    services.PostToConsole(
        Format("Triangles with a repeated corner found and deleted: %d.", {repeated}), 0, -1);
  const int32_t unreferenced = mesh.DeleteUnreferencedVertices();
  services.PostToConsole(Format("Unreferenced vertices found and deleted: %d.", {unreferenced}), 0, -1);

  int32_t numEdges = 0, numVertices = 0, deletedTris = 0;
  mesh.TestManifold(numEdges, numVertices, true, true, nullptr, {}, &deletedTris);
  services.PostToConsole(Format("Triangles with non-manifold edges found and deleted: %d.", {deletedTris}), 0, -1);

  int32_t added;
  try {
    added = mesh.RepairNonManifoldVertex(aGauge);
  } catch (const std::logic_error&) {
    added = -1;  // unreferenced vertices remain when their deletion ran out of memory
  }
  services.PostToConsole(Format("Non-manifold vertices repaired. Vertices added: %d.", {added}), 0, -1);

  mesh.TestManifold(numEdges, numVertices, false, false, nullptr, {});
  if (!mesh.FixOrientable())
    services.PostToConsole("Mesh is not consistently oriented and cannot be fixed.", 1, -1);
  mesh.SurfaceHasChangedSoUpdateDependents({tcAll});
  return 0;
}

// The members of the mesh record forward to the functions above.
int32_t TMeshSurface::FixNonManifold(uint8_t fixWhat, TProgressGauge* aGauge)
{
  return ::FixNonManifold(*this, fixWhat, aGauge);
}

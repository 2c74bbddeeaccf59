/*
 * Runs a fixed chain of topology repairs on one mesh, in place, and reports to the console as it
 * goes. Each step works on what the one before it left, so the counts depend on the order of the
 * calls. The member function at the end only hands its own mesh to the free function.
 */
#include "mesh/repair/repair_sequence.h"

#include <stdexcept>

#include "framework/program/services.h"
#include "framework/text/format_settings.h"
#include "framework/translation/resource_string.h"
#include "mesh/model/mesh_surface.h"

namespace {

const ResourceString SRepeatedCornerTris{"repair_sequence.SRepeatedCornerTris",
                                         "Triangles with a repeated corner found and deleted: %d."};
const ResourceString SUnreferencedDeleted{"repair_sequence.SUnreferencedDeleted",
                                          "Unreferenced vertices found and deleted: %d."};
const ResourceString SNonManifoldEdgesDeleted{
    "repair_sequence.SNonManifoldEdgesDeleted",
    "Triangles with non-manifold edges found and deleted: %d."};
const ResourceString SNonManifoldVerticesRepaired{
    "repair_sequence.SNonManifoldVerticesRepaired",
    "Non-manifold vertices repaired. Vertices added: %d."};
const ResourceString SNotOrientable{"repair_sequence.SNotOrientable",
                                    "Mesh is not consistently oriented and cannot be fixed."};

}  // namespace

int32_t FixNonManifold(TMeshSurface& mesh, uint8_t, TProgressGauge* aGauge)
{
  TMainServices& services = MainServices();
  const int32_t repeated = mesh.DeleteRepeatedCornerTris();
  // Silent at zero, unlike the counts below, which are posted even when nothing was found.
  if (repeated != 0)
    services.PostToConsole(
        Format(SRepeatedCornerTris.str(), {repeated}), 0, -1);
  // Follows the triangle deletion so that a vertex only those triangles used can be found too.
  const int32_t unreferenced = mesh.DeleteUnreferencedVertices();
  services.PostToConsole(Format(SUnreferencedDeleted.str(), {unreferenced}), 0, -1);

  int32_t numEdges = 0, numVertices = 0, deletedTris = 0;
  mesh.TestManifold(numEdges, numVertices, true, true, aGauge, {}, &deletedTris);
  services.PostToConsole(Format(SNonManifoldEdgesDeleted.str(), {deletedTris}), 0, -1);

  int32_t added;
  try {
    // Only std::logic_error is caught; std::bad_alloc does not derive from it and would leave this
    // function.
    added = mesh.RepairNonManifoldVertex(aGauge);
  } catch (const std::logic_error&) {
    added = -1;  // unreferenced vertices remain when their deletion ran out of memory
  }
  services.PostToConsole(Format(SNonManifoldVerticesRepaired.str(), {added}), 0, -1);

  mesh.TestManifold(numEdges, numVertices, false, false, nullptr, {});
  if (!mesh.FixOrientable())
    services.PostToConsole(SNotOrientable.str(), 1, -1);
  // Reached even when orientation failed, since the earlier steps may already have changed the
  // mesh.
  mesh.SurfaceHasChangedSoUpdateDependents({tcAll});
  return 0;
}

// The members of the mesh record forward to the functions above.
int32_t TMeshSurface::FixNonManifold(uint8_t fixWhat, TProgressGauge* aGauge)
{
  // The leading :: is needed: inside the member the plain name finds the member itself.
  return ::FixNonManifold(*this, fixWhat, aGauge);
}

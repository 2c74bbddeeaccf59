/*
 * Runs the repair, normals and diagnostics commands on the selected mesh. Registration wraps each
 * operation in a command that looks the mesh up when triggered and does nothing when the selected
 * record is no mesh. An operation that changes triangles or normals first stores an undo step,
 * ending there if that returns false, then edits, marks the mesh modified and redraws. Diagnostics
 * and the selection commands store no step; two counting methods serve both, their bool argument
 * telling counting from selecting.
 */
#include "app/objects/mesh_repair_commands.h"

#include "app/commands/command_host.h"
#include "app/objects/mesh_undo_step.h"
#include "app/panels/mesh_page.h"
#include "app/panels/property_pages.h"
#include "app/state/open_patients.h"
#include "framework/program/long_run.h"
#include "framework/text/format_settings.h"
#include "framework/widgets/control_helpers.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"

namespace {

// One diagnostics line: a warning with the count when found is 1 or more, else the OK
// line (none when there is no OK line).
void Tell(TCommandContext& window, int32_t found, const char* warning, const char* ok)
{
  if (found > 0)
    window.PostToConsole(Format(warning, {found}), 1);
  else if (ok)
    window.PostToConsole(ok, 0);
}

void Diagnose(TCommandContext& window, TMeshSurface& mesh)
{
  {
    TWaitCursor wait;
    Tell(window, mesh.CountZeroAreaTris(), "Triangles with zero area: %d.",
         "Searched for triangles with zero area, none found: OK.");
    // This call and SelectIsolatedTris get false here, while the selection commands pass true to
    // the same methods; diagnostics must keep false to leave the selection alone.
    Tell(window, mesh.CountFacingFlatTris(false), "Adjacent triangles folded on each other: %d.",
         "Searched for adjacent triangles folded on each other, none found: OK.");
    Tell(window, mesh.CountUnreferencedVertices(), "Unreferenced vertices: %d.",
         "Searched for unreferenced vertices, none found: OK.");
    Tell(window, mesh.SelectIsolatedTris(false), "Isolated triangles: %d.", nullptr);
    if (!mesh.IsConsistentlyOriented())
      window.PostToConsole("Mesh is not consistently oriented.", 1);
  }
  int32_t edges = 0;
  int32_t vertices = 0;
  int32_t result = 0;
  RunLongProcess(
      [&](TLongProcessStruct& s) {
        result = mesh.TestManifold(edges, vertices, true, false, s.gauge, {});
      },
      {}, {.message = " Checking mesh... ", .butCaption = ""});
  // Tested before the counts: both start at 0, so a failed check with result -1 would otherwise
  // end in the OK line.
  if (result < 0)
    window.PostToConsole("Mesh topology could not be checked. Not enough memory.", 1);
  else if (edges > 0 || vertices > 0)
    window.PostToConsole(
        Format("Non-manifold edges: %d. Non-manifold vertices: %d.", {edges, vertices}), 1);
  else
    window.PostToConsole("Searched for non-manifold edges or vertices, none found: OK.", 0);
  window.UpdateRadAuxPages();
}

}  // namespace

// The repair posts a line per step; it changes the triangles, so it is one undo step.
void MeshRepair(TCommandContext& window, TMeshSurface& mesh)
{
  {
    // The block ends the wait cursor before RunLongProcess opens its own progress window.
    TWaitCursor wait;
    if (!SnapshotMeshOrAsk(mesh, {uatMeshAll}, "Repair", window.FileQuestions())) return;
  }
  RunLongProcess([&mesh](TLongProcessStruct& s) { mesh.FixNonManifold(0, s.gauge); }, {},
                 {.message = " Repairing mesh... ", .butCaption = ""});
  mesh.SetDirty(true, d_MeshRepaired, "");
  window.OpenPatients().UpdateAllOpenWindows();
  window.UpdateActionsAndMenus();
  window.DrawDisplay();
}

// Turns the triangles of group sel (0: every triangle) and their normals.
void MeshFlipNormals(TCommandContext& window, TMeshSurface& mesh, int32_t sel)
{
  {
    TWaitCursor wait;
    if (!SnapshotMeshOrAsk(mesh, {uatMeshAll}, "Flip Normals", window.FileQuestions())) return;
    // Both calls take the same sel, so triangles and normals turn together; turning one alone
    // would leave the normals pointing against their triangles.
    mesh.FlipTriangles(-1, -1, sel);
    mesh.FlipNormals(sel);
  }
  mesh.SetDirty(true, d_MeshFlipped, "");
  window.UpdateRadAuxPages();
  window.OpenPatients().UpdateAllOpenWindows();
  window.DrawDisplay();
}

void MeshCalcNormals(TCommandContext& window, TMeshSurface& mesh)
{
  {
    TWaitCursor wait;
    // Only normals are recomputed, so the step covers uatMeshCoordsNorms rather than the
    // uatMeshAll of repair and flipping.
    if (!SnapshotMeshOrAsk(mesh, {uatMeshCoordsNorms}, "Calculate Normals",
                           window.FileQuestions()))
      return;
    mesh.CalculateVertexNormalsFromFaces(true);
  }
  mesh.SetDirty(true, d_MeshNormalsCalc, "");
  window.DrawDisplay();
}

void RegisterMeshRepairCommands(TCommandRegistry& commands, TCommandContext& window)
{
  // The stored command copies run but holds window by reference, so window must outlive the
  // registered commands.
  const auto onMesh = [&commands, &window](ActionId id, auto&& run) {
    commands.Register(id, [&window, run] {
      if (auto* mesh = dynamic_cast<TMeshSurface*>(SelectedRecord(window))) run(window, *mesh);
    });
  };
  onMesh(ActionId::ActionMeshManifoldTest, Diagnose);
  onMesh(ActionId::ActionMeshManifold, MeshRepair);
  // TabMesh is dereferenced during registration, so the pages must exist before this function is
  // called.
  window.Pages().TabMesh->ShowManifoldStateOn(&commands.Action(ActionId::ActionMeshManifold));
  onMesh(ActionId::ActionMeshCalcNormals, MeshCalcNormals);
  onMesh(ActionId::ActionMeshFlipNormals,
         [](TCommandContext& w, TMeshSurface& m) { MeshFlipNormals(w, m, 0); });
  // ActiveSelection is read when the command runs, not at registration: with group 3 active at
  // that moment, group 3 is turned.
  onMesh(ActionId::ActionMeshFlipNormalsSelected,
         [](TCommandContext& w, TMeshSurface& m) { MeshFlipNormals(w, m, ActiveSelection); });
  // The selections of faulty parts change no triangle: no undo step.
  const auto select = [&onMesh](ActionId id, auto&& operation) {
    // onMesh is borrowed by reference only while registering; the stored command owns its copy of
    // operation.
    onMesh(id, [operation](TCommandContext& w, TMeshSurface& m) {
      {
        TWaitCursor wait;
        operation(m);
      }
      w.UpdateActionsAndMenus();
      // A hidden mesh needs no redraw for a new selection; the actions are refreshed either way.
      if (m.FVisible) w.DrawDisplay();
    });
  };
  select(ActionId::ActionMeshSelectZeroAreaTris, [](TMeshSurface& m) { m.SelectZeroAreaTris(); });
  select(ActionId::ActionMeshSelectIsolatedTris, [](TMeshSurface& m) { m.SelectIsolatedTris(true); });
  select(ActionId::ActionMeshSelectNonManVertices,
         [](TMeshSurface& m) { m.SelectNonManifoldVertices(); });
  // Differs from select in refreshing the pages instead of the actions and in redrawing even for a
  // hidden mesh. The count returned is not used.
  onMesh(ActionId::ActionMeshSelectFlatFolded, [](TCommandContext& w, TMeshSurface& m) {
    {
      TWaitCursor wait;
      m.CountFacingFlatTris(true);
    }
    w.UpdateRadAuxPages();
    w.DrawDisplay();
  });
}

/*
 * Runs a boolean of the selected mesh with a partner as one undoable step: checks, settings,
 * snapshot, long run, then either a topology check or removal of the snapshot. The windows, menus
 * and view are updated after every run, failed ones included.
 */
#include "app/objects/mesh_boolean_commands.h"

#include "app/commands/command_host.h"
#include "app/objects/mesh_partner_commands.h"
#include "app/objects/mesh_selection_commands.h"
#include "app/objects/mesh_undo_step.h"
#include "app/state/open_patients.h"
#include "framework/program/long_run.h"
#include "framework/widgets/control_helpers.h"
#include "mesh/model/mesh_surface.h"

namespace {

// Indexed directly by mode, without a range check, so callers must pass 0, 1 or 2.
constexpr const char* UndoCaptions[] = {"Mesh Union", "Mesh Difference", "Mesh Intersection"};

// Drops the undo step taken before a boolean that left the mesh as it was.
void DropUndoStep(TMeshSurface& mesh, size_t stepsBefore)
{
  // With 3 steps before and 4 now, the newest is ours and goes; if no step was stored the count is
  // still 3 and nothing is dropped.
  if (mesh.undoStack.size() > stepsBefore) mesh.DropNewestUndo();
}

}  // namespace

void MeshBooleanWith(const TMeshPartnerContext& context, TMeshSurface& partner, int32_t mode)
{
  TCommandContext& window = context.window;
  if (!window.OpenPatients().CurrentPatient) return;
  auto* mesh = dynamic_cast<TMeshSurface*>(SelectedRecord(window));
  // The settings dialog is the last condition, so it opens only for a valid pair of meshes.
  if (!mesh || mesh == &partner || !context.editIntersectSettings()) return;
  const size_t steps = mesh->undoStack.size();
  {
    const TWaitCursor wait;
    if (!SnapshotMeshOrAsk(*mesh, {uatMeshAll}, UndoCaptions[mode], window.FileQuestions())) return;
  }
  TReturnStruct result;
  RunLongProcess(
      [&](TLongProcessStruct& s) {
        result = mesh->BooleanMeshUnionTestNew(partner, mode, s.gauge);
      },
      {}, {.message = " Applying Boolean to Mesh... "});
  if (result.returnType == rtOK) {
    // A result worth a word (an empty one) is said on the console.
    if (!result.subtitle.empty()) window.PostToConsole(result.subtitle, 1);
    MeshTopologyCheck(*mesh);
  } else {
    DropUndoStep(*mesh, steps);
    if (result.returnType == rtWarning)
      window.PostToConsole(result.subtitle, 1);
    else if (result.errorCode != EC_UserCancelled)
      window.FileQuestions().Message(result.title, result.subtitle, true);
  }
  window.OpenPatients().UpdateAllOpenWindows();
  window.UpdateActionsAndMenus();
  window.DrawDisplay();
}

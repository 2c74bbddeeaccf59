#include "app/objects/mesh_selection_commands.h"

#include <QAction>
#include <QCheckBox>
#include <QRadioButton>
#include <QSlider>
#include <memory>

#include "app/commands/command_host.h"
#include "app/commands/file_questions.h"
#include "app/objects/mesh_undo_step.h"
#include "app/objects/object_rendering.h"
#include "app/state/open_patients.h"
#include "framework/program/long_run.h"
#include "framework/program/services.h"
#include "framework/text/format_settings.h"
#include "framework/widgets/control_helpers.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"
#include "ui/mesh/mesh_expand_opt_frm.h"
#include "ui/mesh/mesh_select_visibility_frm.h"

namespace {

// Takes the undo step of an edit that changes the triangles; false when there is no memory
// to keep it and the user does not want to go on without.
bool SnapshotTriangles(TMeshSurface& aMesh, const std::string& caption, TFileQuestions& ask)
{
  return SnapshotMeshOrAsk(aMesh, {uatMeshAll}, caption, ask);
}

// Deletes by remove (the active group or what lies outside it) as one undo step, then tells
// how many triangles went.
bool DeleteTriangles(TMeshSurface& aMesh, TFileQuestions& ask, void (TMeshSurface::*remove)())
{
  TWaitCursor wait;
  if (!SnapshotTriangles(aMesh, "Deletion", ask)) return false;
  const int32_t before = aMesh.TriangleCount();
  (aMesh.*remove)();
  const int32_t removed = before - aMesh.TriangleCount();
  MainServices().PostToConsole(
      Format("Mesh Triangles Deleted. %d triangles removed (%.0f%% of original).",
             {removed, before > 0 ? 100.0 * removed / before : 0.0}),
      0, -1);
  aMesh.SetDirty(true, d_MeshTrisDeleted, "");
  MeshTopologyCheck(aMesh);
  return true;
}

}  // namespace

// After triangles went: a mesh left non-manifold is told and, when the settings say so,
// repaired at once.
void MeshTopologyCheck(TMeshSurface& aMesh)
{
  int32_t result = 0;
  RunLongProcess([&](TLongProcessStruct& s) { result = aMesh.TestManifold(s.gauge, {}); }, {},
                 {.message = " Checking mesh... ", .butCaption = ""});
  if (result < 0) {
    MainServices().PostToConsole("Mesh topology could not be checked. Not enough memory.", 1, -1);
    return;
  }
  if (!aMesh.isNonManifold) return;
  MainServices().PostToConsole(
      "This mesh is not 2-manifold. Some functions are not supported. Try [Repair Mesh].", 1, -1);
  if (AutoCorrectMeshTopology) aMesh.FixNonManifold(4, nullptr);
}

bool MeshSelectionDelete(TMeshSurface& aMesh, TFileQuestions& ask)
{
  if (aMesh.SelectionTriCount(ActiveSelection) == 0) return false;
  return DeleteTriangles(aMesh, ask, &TMeshSurface::DeleteSelection);
}

bool MeshInvertedSelectionDelete(TMeshSurface& aMesh, TFileQuestions& ask)
{
  return DeleteTriangles(aMesh, ask, &TMeshSurface::DeleteInvertedSelection);
}

void RegisterMeshSelectionCommands(TCommandRegistry& commands, TCommandContext& window,
                                   TObjectRendering& rendering)
{
  const auto selectedMesh = [&window] {
    return dynamic_cast<TMeshSurface*>(SelectedRecord(window));
  };
  // Selections change no triangle: no undo step; the display shows them.
  const auto select = [&commands, &window, selectedMesh](ActionId id, auto&& operation) {
    commands.Register(id, [&window, selectedMesh, operation] {
      TMeshSurface* mesh = selectedMesh();
      if (!mesh) return;
      operation(*mesh);
      window.UpdateActionsAndMenus();
      if (mesh->FVisible) window.DrawDisplay();
    });
  };
  select(ActionId::ActionMeshSelClearAll, [](TMeshSurface& m) { m.ClearAllSelections(); });
  select(ActionId::ActionMeshSelClear, [](TMeshSurface& m) { m.ClearSelection(); });
  select(ActionId::ActionMeshSelInvert, [](TMeshSurface& m) { m.InvertSelection(); });
  select(ActionId::ActionMeshSelExpand,
         [](TMeshSurface& m) { m.ExpandSelection(true, -1, true, 1); });
  select(ActionId::ActionMeshSelContract,
         [](TMeshSurface& m) { m.ExpandSelection(false, -1, true, 1); });
  select(ActionId::ActionMeshSelectFromVertices,
         [](TMeshSurface& m) { m.SelectTrisFromSelectedVertices(); });
  // The options dialogs, made at first use and kept with the user's last choices.
  auto expandDialog = std::make_shared<TMeshExpandOptFrm*>(nullptr);
  commands.Register(ActionId::ActionMeshSelExpandContract, [&window, selectedMesh, expandDialog] {
    TMeshSurface* mesh = selectedMesh();
    if (!mesh) return;
    if (!*expandDialog) *expandDialog = CreateForm<TMeshExpandOptFrm>(window.DialogParent());
    TMeshExpandOptFrm& dialog = **expandDialog;
    if (dialog.exec() != QDialog::Accepted) return;
    mesh->ExpandSelection(dialog.ExpandRB->isChecked(), -1, dialog.OverwriteCB->isChecked(),
                          dialog.RepeatsTB->value());
    window.UpdateActionsAndMenus();
    if (mesh->FVisible) window.DrawDisplay();
  });
  auto visibilityDialog = std::make_shared<TMeshSelectVisibilityFrm*>(nullptr);
  commands.Register(ActionId::ActionMeshSelAmbient,
                    [&window, &rendering, selectedMesh, visibilityDialog] {
    TMeshSurface* mesh = selectedMesh();
    if (!mesh) return;
    if (!*visibilityDialog)
      *visibilityDialog = CreateForm<TMeshSelectVisibilityFrm>(window.DialogParent());
    TMeshSelectVisibilityFrm& dialog = **visibilityDialog;
    if (dialog.exec() != QDialog::Accepted) return;
    TWaitCursor wait;
    // A bake already due stays due; the box can only ask for one more.
    if (!mesh->needsAmbientRecalc) mesh->needsAmbientRecalc = dialog.RecalcOcclusionCB->isChecked();
    rendering.BakeAmbientOcclusion(*mesh);
    mesh->SelectNonVisible(dialog.VisibilityTB->value());
    window.UpdateRadAuxPages();
    window.DrawDisplay();
  });
  commands.Register(ActionId::ActionMeshRegionGrow, [&window, selectedMesh] {
    TMeshSurface* mesh = selectedMesh();
    if (!mesh) return;
    {
      TWaitCursor wait;
      mesh->RegionGrow();
    }
    window.UpdateRadAuxPages();
    window.DrawDisplay();
  });
  const auto remove = [&commands, &window, selectedMesh](ActionId id, auto&& deletion) {
    commands.Register(id, [&window, selectedMesh, deletion] {
      TMeshSurface* mesh = selectedMesh();
      if (!mesh || !deletion(*mesh, window.FileQuestions())) return;
      // The holes and the Align Meshes window's counts follow.
      window.OpenPatients().UpdateAllOpenWindows();
      window.UpdateActionsAndMenus();
      window.UpdateRadAuxPages();
      window.DrawDisplay();
    });
  };
  remove(ActionId::ActionMeshSelDelete, MeshSelectionDelete);
  remove(ActionId::ActionMeshSelDeleteInv, MeshInvertedSelectionDelete);
}

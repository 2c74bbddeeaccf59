#include "app/objects/mesh_smoothing_commands.h"

#include <QCheckBox>
#include <memory>

#include "app/commands/command_host.h"
#include "app/commands/file_questions.h"
#include "app/objects/mesh_undo_step.h"
#include "framework/program/long_run.h"
#include "framework/widgets/control_helpers.h"
#include "mesh/model/mesh_surface.h"
#include "ui/mesh/mesh_fair_opt_frm.h"
#include "ui/mesh/mesh_smooth_opt_frm.h"
#include "ui/mesh/smoothing_effect_group.h"

namespace {

// One run of a smoothing operation on a mesh: what to run and how to tell it.
struct TSmoothingRun {
  void (TMeshSurface::*operation)(TLongProcessStruct&);
  const char* caption;  // of the undo step, and of the line a stop posts
  const char* progress;  // above the bar
};

// The line a refused run posts.
std::string RefusalText(const TSmoothingRun& run, TErrorCode code)
{
  switch (code) {
    case EC_UserCancelled: return std::string(run.caption) + " stopped. The mesh is unchanged.";
    case EC_InvalidBoundary:
      return "The mesh has edges shared by more than two triangles and cannot be smoothed.";
    case EC_NoMemory: return "Not enough memory to smooth the mesh.";
    default: return {};
  }
}

// Takes the undo step, runs the operation with Stop and, when it finished, marks the mesh
// changed; a refused or stopped run drops its undo step again and says why. False when the
// mesh was not changed.
bool RunSmoothing(TCommandContext& window, TMeshSurface& mesh, const TSmoothingRun& run,
                  const TLongProcessStruct& params, const std::string& emptyText)
{
  bool snapshot = false;
  {
    TWaitCursor wait;
    if (!SnapshotMeshOrAsk(mesh, {uatMeshCoordsNorms}, run.caption, window.FileQuestions(),
                           &snapshot))
      return false;
  }
  const auto operation = run.operation;
  const TLongProcessStruct result =
      RunLongProcess([&mesh, operation](TLongProcessStruct& s) { (mesh.*operation)(s); }, params,
                     {.message = run.progress, .butCaption = "Stop"});
  if (result.returnType != rtFatal) {
    mesh.SetDirty(true, d_MeshSmoothed, "");
    return true;
  }
  if (snapshot) mesh.DropNewestUndo();
  const std::string text =
      result.errorCode == EC_NoMeshData ? emptyText : RefusalText(run, result.errorCode);
  window.PostToConsole(text, 1);
  return false;
}

// The normals step after a smoothing that asked for it.
void RecalculateNormals(TMeshSurface& mesh)
{
  mesh.CalculateVertexNormalsFromFaces(true);
  mesh.SetDirty(true, d_MeshNormalsCalc, "");
}

// After a finished run: normals recomputed when recalc (and done posted), else a warning.
void CloseSmoothing(TCommandContext& window, TMeshSurface& mesh, bool recalc, const char* done)
{
  if (recalc) {
    RecalculateNormals(mesh);
    window.PostToConsole(done, 0);
  } else {
    window.PostToConsole("Mesh Smoothed. Normals need to be recalculated.", 1);
  }
}

// The dialogs, made at first use and kept (with the user's last choices) by the window.
struct TSmoothingDialogs {
  TMeshSmoothOptFrm* smooth = nullptr;
  TMeshFairOptFrm* fair = nullptr;
};

}  // namespace

void MeshSmoothNormals(TMeshSurface& aMesh)
{
  TWaitCursor wait;
  aMesh.SmoothNormals(1);
  aMesh.SetDirty(true, d_MeshSmoothed, "");
}

void RegisterMeshSmoothingCommands(TCommandRegistry& commands, TCommandContext& window)
{
  const auto selectedMesh = [&window] {
    return dynamic_cast<TMeshSurface*>(SelectedRecord(window));
  };
  const auto dialogs = std::make_shared<TSmoothingDialogs>();
  const auto changed = [&window] {
    window.UpdateActionsAndMenus();
    window.DrawDisplay();
  };
  // "Smooth..." and "Smooth Along Normals" share their dialog.
  const auto smooth = [&window, selectedMesh, dialogs, changed](bool alongNormals) {
    TMeshSurface* mesh = selectedMesh();
    if (!mesh) return;
    if (!dialogs->smooth) dialogs->smooth = CreateForm<TMeshSmoothOptFrm>(window.DialogParent());
    TMeshSmoothOptFrm& dialog = *dialogs->smooth;
    dialog.setWindowTitle(alongNormals ? QStringLiteral("Smooth Mesh to Normals")
                                       : QStringLiteral("Smooth Mesh"));
    dialog.AggresiveCB->setVisible(!alongNormals);
    if (dialog.exec() != QDialog::Accepted) return;
    TLongProcessStruct params;
    params.bool1 = dialog.RespectBorderCB->isChecked();
    params.bool2 = !alongNormals && dialog.AggresiveCB->isChecked();
    params.bool3 = dialog.SelectionOnlyCB->isChecked();
    params.int1 = dialog.Iterations();
    params.single1 = dialog.SmoothingEffectRG->Effect();
    const TSmoothingRun run =
        alongNormals ? TSmoothingRun{&TMeshSurface::SmoothMeshAlongNormals,
                                     "Smoothing Along Normals", " Smoothing mesh... "}
                     : TSmoothingRun{&TMeshSurface::SmoothMesh, "Smoothing", " Smoothing mesh... "};
    if (RunSmoothing(window, *mesh, run, params, {}))
      CloseSmoothing(window, *mesh, dialog.RecalcNormalsCB->isChecked(), "Mesh smoothed.");
    changed();
  };
  commands.Register(ActionId::ActionMeshSmooth, [smooth] { smooth(false); });
  commands.Register(ActionId::ActionMeshSmoothAlongNs, [smooth] { smooth(true); });
  commands.Register(ActionId::ActionMeshFair, [&window, selectedMesh, dialogs, changed] {
    TMeshSurface* mesh = selectedMesh();
    if (!mesh) return;
    if (!dialogs->fair) dialogs->fair = CreateForm<TMeshFairOptFrm>(window.DialogParent());
    TMeshFairOptFrm& dialog = *dialogs->fair;
    if (dialog.exec() != QDialog::Accepted) return;
    TLongProcessStruct params;
    params.bool1 = dialog.RespectBorderCB->isChecked();
    params.bool2 = dialog.SelectionOnlyCB->isChecked();
    params.int1 = dialog.Iterations();
    params.single1 = dialog.SmoothingEffectRG->Effect();
    if (RunSmoothing(
            window, *mesh,
            {&TMeshSurface::FairMeshSelection, "Fairing",
             " Sliding vertices to improve quality of triangles... "},
            params,
            "Nothing to fair: no vertex lies inside the selection and away from kept borders."))
      CloseSmoothing(window, *mesh, dialog.RecalcNormalsCB->isChecked(),
                     "Mesh vertices moved to improve triangle quality.");
    changed();
  });
  commands.Register(ActionId::ActionMeshSmoothBoundary, [&window, selectedMesh, changed] {
    TMeshSurface* mesh = selectedMesh();
    if (!mesh) return;
    TLongProcessStruct params;
    params.int1 = 10;
    params.int2 = 2;
    params.single1 = 0.2f;
    if (RunSmoothing(window, *mesh,
                     {&TMeshSurface::SmoothBoundary, "Smoothing of Selection Boundary",
                      " Smoothing selection boundary... "},
                     params, "Select at least two triangles to smooth the selection boundary.")) {
      RecalculateNormals(*mesh);
      window.PostToConsole("Mesh vertices moved to improve triangle quality.", 0);
    }
    changed();
  });
  commands.Register(ActionId::ActionMeshSmoothNormals, [&window, selectedMesh] {
    if (TMeshSurface* mesh = selectedMesh()) MeshSmoothNormalsCommand(window, *mesh);
  });
}

void MeshSmoothNormalsCommand(TCommandContext& window, TMeshSurface& aMesh)
{
  // One undo step, as for the other normals commands.
  if (!SnapshotMeshOrAsk(aMesh, {uatMeshCoordsNorms}, "Smooth Normals", window.FileQuestions())) return;
  MeshSmoothNormals(aMesh);
  window.UpdateRadAuxPages();
  window.DrawDisplay();
}

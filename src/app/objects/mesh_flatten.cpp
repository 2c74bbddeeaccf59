/*
 * Asks for options in a modal dialog and then flattens the selected mesh in one of two ways, a
 * direct projection or a long run that can be stopped. Both paths meet in one result structure,
 * which decides whether the normals are recomputed or a reason is reported. The undo snapshot
 * comes before either, and nothing is changed when it is declined.
 */
#include "app/objects/mesh_flatten.h"

#include <QCheckBox>
#include <QRadioButton>

#include "app/commands/command_host.h"
#include "app/commands/file_questions.h"
#include "app/objects/mesh_undo_step.h"
#include "framework/program/long_run.h"
#include "framework/text/format_settings.h"
#include "framework/widgets/control_helpers.h"
#include "mesh/model/mesh_surface.h"
#include "ui/mesh/flatten_mesh_opt_form.h"

namespace {

const char* FlattenErrorReason(TErrorCode code)
{
  // A stopped run arrives here too, since stopping is reported through the same error code as a
  // real failure.
  switch (code) {
    case EC_InvalidBoundary: return "invalid boundary";
    case EC_ZeroAreaTri: return "zero area triangle";
    case ECW_UserCancelled: return "user cancelled";
    default: return "unknown error";
  }
}

// Flattens aMesh as the dialog says. A flattening that fails or is stopped leaves the
// mesh as it was, normals included.
void FlattenMesh(TMeshSurface& aMesh, const TFlattenMeshToZOptForm& dialog, TCommandContext& window)
{
  TWaitCursor wait;
  // The snapshot covers coordinates and normals because a successful flattening rewrites both.
  if (!SnapshotMeshOrAsk(aMesh, {uatMeshCoordsNorms}, "Flattening", window.FileQuestions())) return;
  // The plain projection reports nothing, so on that path the test below sees this structure's
  // initial state.
  TLongProcessStruct result;
  if (dialog.Option1PlainProjectionRB->isChecked()) {
    aMesh.FlattenPlain(TFlattenMeshToZOptForm::ItemIndex(dialog.PlainProjRB),
                       dialog.SimpleProjSelectedOnlyCB->isChecked());
  } else {
    TLongProcessStruct params;
    // The solver chosen in the dialog travels to the run in int1, as the position of the checked
    // button in its group.
    params.int1 = TFlattenMeshToZOptForm::ItemIndex(dialog.MatrixSolverRG);
    result = RunLongProcess([&aMesh](TLongProcessStruct& s) { aMesh.BFF_1_Flatten(s); }, params,
                            {.message = " Flattening mesh vertices... ", .butCaption = "Stop"});
  }
  if (result.returnType != rtOK) {
    window.PostToConsole(
        Format("Error during mesh flattening: %s.", {FlattenErrorReason(result.errorCode)}), 2);
  } else {
    // Moving the vertices leaves the old normals pointing the wrong way, so they are rebuilt from
    // the flattened faces. This is skipped on failure, which keeps the old normals with the old
    // shape.
    aMesh.CalculateVertexNormalsFromFaces(true);
    aMesh.SetDirty(true, d_MeshNormalsCalc, "");
    window.PostToConsole("Mesh vertices projected. Normals have been recalculated.", 0);
  }
}

}  // namespace

void RegisterMeshFlattenCommand(TCommandRegistry& commands, TCommandContext& window)
{
  commands.Register(ActionId::ActionMeshFlattenRigid, [&window] {
    auto* mesh = dynamic_cast<TMeshSurface*>(SelectedRecord(window));
    if (!mesh) return;
    TFlattenMeshToZOptForm dialog(window.DialogParent());
    dialog.AfterConstruction();
    if (dialog.exec() != QDialog::Accepted) return;
    // The accepted dialog still exists at this point, and the options are read straight from its
    // controls.
    FlattenMesh(*mesh, dialog, window);
    window.UpdateActionsAndMenus();
    window.DrawDisplay();
  });
  commands.Register(ActionId::ActionMeshCurvatures, [&window] {
    if (!dynamic_cast<TMeshSurface*>(SelectedRecord(window))) return;
    TWaitCursor wait;
    window.DrawDisplay();
  });
}

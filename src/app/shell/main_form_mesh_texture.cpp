// The texture commands of the selected mesh: "Load...", "Texture Properties..." and
// "Texture Transparency".
#include <QAction>
#include <QCheckBox>
#include <QSlider>

#include "app/commands/file_questions.h"
#include "app/objects/mesh_texture_commands.h"
#include "app/shell/main_form.h"
#include "app/state/action_rules.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "mesh/model/mesh_surface.h"
#include "ui/mesh/mesh_tex_prop_frm.h"

void TMainForm::InstallMeshTextureCommands()
{
  // Null unless the current patient's selected child is a mesh. It is copied into each handler, so
  // every run sees the selection of that moment.
  const auto selectedMesh = [this]() -> TMeshSurface* {
    TQXPatient* patient = openPatients_->CurrentPatient;
    return patient ? dynamic_cast<TMeshSurface*>(patient->SelectedChild) : nullptr;
  };
  // Supplies the action rules with the selected mesh's transparency flag, or false when no mesh is
  // selected.
  AddActionInputs([selectedMesh](TActionInputs& inputs) {
    const TMeshSurface* mesh = selectedMesh();
    inputs.selectedMeshTextureAlpha = mesh && mesh->textureAlphaMesh;
  });
  // A change to a hidden mesh is stored without a redraw, as it would show nothing new.
  const auto redrawIfVisible = [this](const TMeshSurface& mesh) {
    if (mesh.FVisible) DrawDisplay();
  };
  Action("ActionMeshLoadTexture")->setToolTip(QStringLiteral("Load Texture"));
  OnAction("ActionMeshLoadTexture", [this, selectedMesh, redrawIfVisible] {
    TMeshSurface* mesh = selectedMesh();
    // Without a selected mesh the loader is not called, so no file is asked for. When it returns
    // false, the pages and display are left alone.
    if (!mesh || !MeshLoadTexture(*mesh, FileQuestions(), openPatients_->OpenFolders.textures))
      return;
    UpdateRadAuxPages();
    redrawIfVisible(*mesh);
  });
  OnAction("ActionMeshTexProperties", [this, selectedMesh, redrawIfVisible] {
    TMeshSurface* mesh = selectedMesh();
    if (!mesh) return;
    TMeshTexPropFrm dialog(this);
    dialog.SetTiles(mesh->texTileX, mesh->texTileY);
    dialog.ClampCB->setChecked(mesh->texClamp);
    // Until the dialog is accepted the mesh is untouched, so cancelling needs no undo.
    if (dialog.exec() != QDialog::Accepted) return;
    // The sliders hold whole tenths: a position of 25 gives 2.5 tiles, and 0.1 is the smallest
    // step.
    mesh->texTileX = dialog.TrackBarX->value() / 10.0;
    mesh->texTileY = dialog.TrackBarY->value() / 10.0;
    mesh->texClamp = dialog.ClampCB->isChecked();
    mesh->SetTextureMapping(tmapDefault);
    redrawIfVisible(*mesh);
  });
  QAction* transparent = Action("ActionMeshTexTransparent");
  transparent->setCheckable(true);
  OnAction(transparent, [this, selectedMesh, redrawIfVisible, transparent] {
    TMeshSurface* mesh = selectedMesh();
    if (!mesh) return;
    // The mesh's flag decides, not the action's check mark. Setting the mark from the flag
    // afterwards keeps both equal, whatever the click itself did to the mark.
    mesh->textureAlphaMesh = !mesh->textureAlphaMesh;
    transparent->setChecked(mesh->textureAlphaMesh);
    redrawIfVisible(*mesh);
  });
}

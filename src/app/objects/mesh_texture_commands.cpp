#include "app/objects/mesh_texture_commands.h"

#include <QAction>
#include <QCheckBox>
#include <QSlider>

#include "app/commands/command_host.h"
#include "app/commands/file_questions.h"
#include "app/state/action_rules.h"
#include "app/state/open_patients.h"
#include "framework/program/program_folders.h"
#include "framework/program/services.h"
#include "framework/widgets/control_helpers.h"
#include "mesh/model/mesh_surface.h"
#include "ui/mesh/mesh_tex_prop_frm.h"

namespace {

const char* const TextureFilter =
    "All (*.jpg;*.jpeg;*.bmp;*.png)|*.jpg;*.jpeg;*.bmp;*.png|JPEG Image files "
    "(*.jpg;*.jpeg)|*.jpg;*.jpeg|Bitmap files (*.bmp)|*.bmp|PNG files (*.png)|*.png|All files "
    "(*.*)|*.*";

}  // namespace

bool MeshLoadTexture(TMeshSurface& aMesh, TFileQuestions& ask, std::string& folder)
{
  if (folder.empty()) folder = RenderingFolder;
  const std::string file = ask.OpenFile("Load Texture", folder, aMesh.texFileName, TextureFilter);
  if (file.empty()) return false;
  int32_t result = -1;
  {
    TWaitCursor wait;
    result = aMesh.LoadTexture(file);
  }
  if (result < 0) {
    MainServices().PostToConsole("Could not load texture for mesh.", 1, -1);
    return false;
  }
  aMesh.SetTextureMapping(tmapDefault);
  aMesh.SetShowTexture(true);
  return true;
}

void RegisterMeshTextureCommands(TCommandRegistry& commands, TCommandContext& window)
{
  const auto selectedMesh = [&window] {
    return dynamic_cast<TMeshSurface*>(SelectedRecord(window));
  };
  commands.AddRuleInputs([selectedMesh](TActionInputs& inputs) {
    const TMeshSurface* mesh = selectedMesh();
    inputs.selectedMeshTextureAlpha = mesh && mesh->textureAlphaMesh;
  });
  const auto redrawIfVisible = [&window](const TMeshSurface& mesh) {
    if (mesh.FVisible) window.DrawDisplay();
  };
  commands.Action(ActionId::ActionMeshLoadTexture).setToolTip(QStringLiteral("Load Texture"));
  commands.Register(ActionId::ActionMeshLoadTexture, [&window, selectedMesh, redrawIfVisible] {
    TMeshSurface* mesh = selectedMesh();
    if (!mesh ||
        !MeshLoadTexture(*mesh, window.FileQuestions(), window.OpenPatients().OpenFolders.textures))
      return;
    window.UpdateRadAuxPages();
    redrawIfVisible(*mesh);
  });
  commands.Register(ActionId::ActionMeshTexProperties, [&window, selectedMesh, redrawIfVisible] {
    TMeshSurface* mesh = selectedMesh();
    if (!mesh) return;
    TMeshTexPropFrm dialog(window.DialogParent());
    dialog.SetTiles(mesh->texTileX, mesh->texTileY);
    dialog.ClampCB->setChecked(mesh->texClamp);
    if (dialog.exec() != QDialog::Accepted) return;
    mesh->texTileX = dialog.TrackBarX->value() / 10.0;
    mesh->texTileY = dialog.TrackBarY->value() / 10.0;
    mesh->texClamp = dialog.ClampCB->isChecked();
    mesh->SetTextureMapping(tmapDefault);
    redrawIfVisible(*mesh);
  });
  QAction& transparent = commands.Action(ActionId::ActionMeshTexTransparent);
  transparent.setCheckable(true);
  commands.Register(ActionId::ActionMeshTexTransparent,
                    [selectedMesh, redrawIfVisible, &transparent] {
                      TMeshSurface* mesh = selectedMesh();
                      if (!mesh) return;
                      mesh->textureAlphaMesh = !mesh->textureAlphaMesh;
                      transparent.setChecked(mesh->textureAlphaMesh);
                      redrawIfVisible(*mesh);
                    });
}

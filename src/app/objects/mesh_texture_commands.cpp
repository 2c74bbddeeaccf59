/*
 * Connects the texture actions and the mesh page's controls to the selected mesh. Each handler
 * looks the mesh up anew when it runs and does nothing if the selected record is not a mesh. The
 * three functions for loading, mapping and extracting work on a given mesh and report by their
 * result whether anything was done; they leave the refresh of page, menus and display to the
 * handlers. No handler here takes an undo step, so the steps that lose data ask the user first.
 */
#include "app/objects/mesh_texture_commands.h"

#include <QAction>
#include <QCheckBox>
#include <QSlider>
#include <QToolButton>
#include <memory>

#include "app/commands/command_host.h"
#include "app/commands/file_questions.h"
#include "app/objects/object_create.h"
#include "app/panels/mesh_page.h"
#include "app/panels/property_pages.h"
#include "app/state/action_rules.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "framework/program/program_folders.h"
#include "framework/program/services.h"
#include "framework/widgets/control_helpers.h"
#include "image/record/raw_image.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/texture/mesh_texture.h"
#include "platform/bitmap.h"
#include "ui/mesh/mesh_tex_prop_frm.h"

namespace {

// Label and pattern alternate, parted by a bar; several patterns under one label are parted by
// semicolons.
const char* const TextureFilter =
    "All (*.jpg;*.jpeg;*.bmp;*.png)|*.jpg;*.jpeg;*.bmp;*.png|JPEG Image files "
    "(*.jpg;*.jpeg)|*.jpg;*.jpeg|Bitmap files (*.bmp)|*.bmp|PNG files (*.png)|*.png|All files "
    "(*.*)|*.*";

// Indexed by an action's distance from ActionMeshMapUV, so the order here has to match the order
// of the action ids: 0 gives tmapUV, 3 gives tmapReflect.
constexpr TTexMapStyle MapStyleOfTag[] = {tmapUV, tmapCube, tmapSphere, tmapReflect};

}  // namespace

// The question comes only when a textured mesh leaves tmapUV and holds more than one texture
// coordinate; a list of none or one counts as nothing to lose. Going from cube to sphere, or from
// UV to UV again, passes without asking.
bool MeshSetTextureMapping(TMeshSurface& aMesh, TTexMapStyle style, TFileQuestions& ask)
{
  // Coordinates the mesh brought with it cannot be had back once another style replaced them.
  if (aMesh.texMapStyle == tmapUV && style != tmapUV && aMesh.HasTexture() &&
      aMesh.texVertices.size() > 1 &&
      !ask.AskYes("", "This will result in re-calculation of the texture coordinates.\r\n\r\nUndo "
                      "is not available. Are you sure?",
                  false))
    return false;
  aMesh.SetTextureMapping(style);
  // Only the reflection style touches the shading mode; a later change to another style leaves
  // mode 2 in place.
  if (style == tmapReflect) aMesh.SetShadingMode(2);
  return true;
}

TRawImage* MeshExtractTexture(TOpenPatients& open, TMeshSurface& aMesh)
{
  // The image is added to the mesh's own patient, so a mesh without a parent gives null just as
  // one without a texture does.
  if (!aMesh.HasTexture() || !aMesh.parent) return nullptr;
  TQXPatient& patient = *aMesh.parent;
  const Bitmap picture = aMesh.TexturePicture();
  // The cast holds because the factory passed to AddChild makes a TRawImage.
  auto* image = static_cast<TRawImage*>(patient.AddChild(&NewRecord<TRawImage>));
  image->GetBitsFromBitmap(&picture);
  image->DrawToBitmap(&image->RI_bitmap);
  image->PrepareTexture();
  open.SetSelected(&patient, image);
  return image;
}

bool MeshLoadTexture(TMeshSurface& aMesh, TFileQuestions& ask, std::string& folder)
{
  // folder is the caller's own string, so this start value stays in it even when the user then
  // cancels the dialog.
  if (folder.empty()) folder = RenderingFolder;
  const std::string file = ask.OpenFile("Load Texture", folder, aMesh.texFileName, TextureFilter);
  if (file.empty()) return false;
  TStatus result;
  {
    TWaitCursor wait;
    result = ReadTexture(aMesh, file);
  }
  // A failed read returns before the mapping and the show flag are touched.
  if (!result) {
    MainServices().PostToConsole("Could not load texture for mesh. " + result.Message(), 1, -1);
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
  // Feeds the rules that decide the state of the actions; with no mesh selected both inputs are
  // false.
  commands.AddRuleInputs([selectedMesh](TActionInputs& inputs) {
    const TMeshSurface* mesh = selectedMesh();
    inputs.selectedMeshTextureAlpha = mesh && mesh->textureAlphaMesh;
    inputs.selectedMeshHasTexture = mesh && mesh->HasTexture();
  });
  const auto redrawIfVisible = [&window](const TMeshSurface& mesh) {
    if (mesh.FVisible) window.DrawDisplay();
  };
  commands.Action(ActionId::ActionMeshLoadTexture).setToolTip(QStringLiteral("Load Texture"));
  commands.Register(ActionId::ActionMeshLoadTexture, [&window, selectedMesh, redrawIfVisible] {
    TMeshSurface* mesh = selectedMesh();
    // The folder string lives with the open patients, so it carries over from one load to the
    // next.
    if (!mesh ||
        !MeshLoadTexture(*mesh, window.FileQuestions(), window.OpenPatients().OpenFolders.textures))
      return;
    window.UpdateRadAuxPages();
    redrawIfVisible(*mesh);
  });
  // One dialog for the window's lifetime: the ratio lock stays as the user left it.
  auto texProperties = std::make_shared<TMeshTexPropFrm*>(nullptr);
  commands.Register(ActionId::ActionMeshTexProperties, [&window, selectedMesh, redrawIfVisible,
                                                        texProperties] {
    TMeshSurface* mesh = selectedMesh();
    if (!mesh) return;
    if (!*texProperties) *texProperties = CreateForm<TMeshTexPropFrm>(window.DialogParent());
    TMeshTexPropFrm& dialog = **texProperties;
    // The kept dialog may still show another mesh's values, so tiling and clamp are filled in from
    // this mesh before each showing.
    dialog.SetTiles(mesh->texTileX, mesh->texTileY);
    dialog.ClampCB->setChecked(mesh->texClamp);
    dialog.CenterInOwner();
    if (dialog.exec() != QDialog::Accepted) return;
    // The sliders count in tenths: position 25 gives a tile factor of 2.5. Dividing by 10.0 rather
    // than 10 keeps the fraction.
    mesh->texTileX = dialog.TrackBarX->value() / 10.0;
    mesh->texTileY = dialog.TrackBarY->value() / 10.0;
    mesh->texClamp = dialog.ClampCB->isChecked();
    // Comes after the three fields are stored, so that the mapping is set with the new values in
    // place.
    mesh->SetTextureMapping(tmapDefault);
    redrawIfVisible(*mesh);
  });
  // One handler for each of the four styles, with tag captured by value: tag 2 registers the
  // second action after ActionMeshMapUV and maps with tmapSphere.
  for (int tag = 0; tag < 4; ++tag)
    commands.Register(ActionAfter(ActionId::ActionMeshMapUV, tag), [&window, selectedMesh,
                                                                  redrawIfVisible, tag] {
      TMeshSurface* mesh = selectedMesh();
      if (!mesh || !MeshSetTextureMapping(*mesh, MapStyleOfTag[tag], window.FileQuestions()))
        return;
      window.UpdateRadAuxPages();
      redrawIfVisible(*mesh);
    });
  commands.Register(ActionId::ActionMeshExtractTexture, [&window, selectedMesh] {
    TMeshSurface* mesh = selectedMesh();
    if (!mesh || !MeshExtractTexture(window.OpenPatients(), *mesh)) return;
    window.UpdateActionsAndMenus();
    window.UpdateIconArea();
    window.DrawDisplay();
  });
  TMeshPage& page = *window.Pages().TabMesh;
  page.PlaceTextureCommands(
      &commands.Action(ActionId::ActionMeshTexTransparent),
      {&commands.Action(ActionId::ActionMeshMapUV), &commands.Action(ActionId::ActionMeshMapCube),
       &commands.Action(ActionId::ActionMeshMapSphere),
       &commands.Action(ActionId::ActionMeshMapSpecial)},
      &commands.Action(ActionId::ActionMeshTexProperties));
  // With the page as context object, Qt drops the connection when the page is destroyed. The mesh
  // is looked up only after the question is answered, so the deletion meets the record selected at
  // that moment.
  QObject::connect(page.MeshTextureDelete, &QToolButton::clicked, &page,
                   [&window, selectedMesh, redrawIfVisible] {
                     if (!window.FileQuestions().AskYes("", "Delete texture?", false)) return;
                     TMeshSurface* mesh = selectedMesh();
                     if (!mesh) return;
                     mesh->DeleteTexture();
                     window.UpdateRadAuxPages();
                     redrawIfVisible(*mesh);
                   });
  QObject::connect(page.MeshTexConvertVertexCol, &QAction::triggered, &page,
                   [&window, selectedMesh, redrawIfVisible] {
                     TMeshSurface* mesh = selectedMesh();
                     if (!mesh) return;
                     // The colours are taken from the texture first, then the display switches
                     // from texture to vertex colours. The texture is only hidden here, not
                     // deleted.
                     mesh->ConvertTexToVertexColors();
                     mesh->SetShowVertexColors(true);
                     mesh->SetShowTexture(false);
                     window.UpdateActionsAndMenus();
                     window.UpdateRadAuxPages();
                     redrawIfVisible(*mesh);
                   });
  QAction& transparent = commands.Action(ActionId::ActionMeshTexTransparent);
  transparent.setCheckable(true);
  commands.Register(ActionId::ActionMeshTexTransparent,
                    [selectedMesh, redrawIfVisible, &transparent] {
                      TMeshSurface* mesh = selectedMesh();
                      if (!mesh) return;
                      mesh->textureAlphaMesh = !mesh->textureAlphaMesh;
                      // Qt flips a checkable action by itself when it is triggered; setting the
                      // check from the mesh's flag keeps the two in step even if they differed
                      // before the click.
                      transparent.setChecked(mesh->textureAlphaMesh);
                      redrawIfVisible(*mesh);
                    });
}

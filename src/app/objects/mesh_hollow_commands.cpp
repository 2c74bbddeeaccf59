/*
 * Makes an inset or offset surface of a closed mesh, either as a new record or joined to the mesh
 * itself. The command checks the mesh, asks the options and takes the undo step before it calls
 * MeshHollow, which runs the computation and then stores the result. MeshHollow takes no undo step
 * of its own, so other callers must see to that themselves.
 */
#include "app/objects/mesh_hollow_commands.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSlider>

#include "app/commands/command_host.h"
#include "app/objects/mesh_construct.h"
#include "app/objects/mesh_undo_step.h"
#include "app/objects/object_create.h"
#include "app/panels/create_page.h"
#include "app/panels/property_pages.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "framework/program/long_run.h"
#include "framework/program/services.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/qcolor_conversions.h"
#include "mesh/model/mesh_surface.h"
#include "ui/mesh/mesh_hollow_opt_frm.h"

TMeshSurface* MeshHollow(TOpenPatients& open, TMeshSurface& aMesh, int32_t dir, double wall,
                         int32_t detail, bool selectResult, bool createNew,
                         const TNewMeshLook& look)
{
  // Written as a negated comparison so that a volume that is not a number is refused along with
  // zero and negative ones.
  if (!(aMesh.MeshVolume() > 0) || !aMesh.parent) return nullptr;
  const TWaitCursor wait;
  // The result is built in a loose mesh first, so a stopped or empty run leaves no record behind
  // in the patient.
  std::unique_ptr<TMeshSurface> surface = createNew ? std::make_unique<TMeshSurface>() : nullptr;
  // Stays negative unless the run sets it: 0 means no surface and gets a console line, a negative
  // count ends silently, and a positive one goes on.
  int32_t added = -1;
  RunLongProcess(
      [&](TLongProcessStruct& s) {
        added = aMesh.Hollow(createNew, surface.get(), dir, wall, detail, selectResult, s.gauge);
      },
      {}, {.message = " Creating surface... ", .butCaption = "Stop"});
  if (added == 0)
    MainServices().PostToConsole("Inset / Offset: the distance leaves no surface.", 1, -1);
  if (added <= 0) return nullptr;
  // Null is returned here although the mesh was changed, so callers cannot read null as failure.
  if (!createNew) {
    aMesh.SetDirty(true, d_ObjectModified, "");
    return nullptr;
  }
  auto* mesh = static_cast<TMeshSurface*>(aMesh.parent->AddChild(&NewRecord<TMeshSurface>));
  mesh->CopyDataFrom(*surface);
  // The copied data is in aMesh's own coordinates; the same matrix puts the new mesh in the same
  // place.
  mesh->theMatrix = aMesh.theMatrix;
  mesh->name = look.name;
  mesh->SetColor(look.colour);
  mesh->SurfaceHasChangedSoUpdateDependents({tcAll});
  NextCreationColor();
  open.SetSelected(aMesh.parent, mesh);
  return mesh;
}

void RegisterMeshHollowCommands(TCommandRegistry& commands, TCommandContext& window)
{
  TCreatePage& page = *window.Pages().TabCreate;
  auto dialog = std::make_shared<TMeshHollowOptFrm*>(nullptr);
  commands.Register(ActionId::ActionMeshHollow, [&window, &page, dialog] {
    auto* mesh = dynamic_cast<TMeshSurface*>(SelectedRecord(window));
    if (!mesh) return;
    // The same test as in MeshHollow, made here so that the user gets a message before the options
    // are asked; there it returns without a word.
    if (!(mesh->MeshVolume() > 0)) {
      window.FileQuestions().Message(
          "", "Mesh is not watertight. Mesh needs to be completely closed", false);
      return;
    }
    if (!*dialog) *dialog = CreateForm<TMeshHollowOptFrm>(window.DialogParent());
    TMeshHollowOptFrm& form = **dialog;
    if (form.exec() != QDialog::Accepted) return;
    {
      TWaitCursor wait;
      if (!SnapshotMeshOrAsk(*mesh, {uatMeshAll}, "Inset / Offset", window.FileQuestions())) return;
    }
    const TNewMeshLook look{page.MeshCreateNameEd->text().toStdString(),
                            ToRgbTriple(page.MeshCreateColor())};
    MeshHollow(window.OpenPatients(), *mesh, form.Direction(), form.ThicknessTB->value(),
               form.DetailTB->value(), form.SelectCB->isChecked(), form.CreateNewCB->isChecked(),
               look);
    // MeshHollow may have moved the offered colour on, so the page is brought back in step with
    // it.
    page.SetCreateColor(ToQColor(CreationColor()));
    window.UpdateActionsAndMenus();
    window.UpdateIconArea();
    window.DrawDisplay();
  });
}

/*
 * Connects the mesh-hole commands to the windows and mesh calls behind them. A lambda reads the
 * selected record afresh when it runs, so a command acts on whatever mesh is selected at that
 * moment and does nothing when the record is no mesh. The holes window and the VIFF options dialog
 * are built on first use and then reused through shared pointers held by the lambdas. A zip
 * follows a strict order: undo snapshot, change, then refresh of windows, menus and display.
 */
#include "app/objects/mesh_holes_commands.h"

#include <QAction>
#include <QMenu>

#include "app/commands/command_host.h"
#include "app/objects/mesh_undo_step.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "framework/widgets/arrow_over_wait.h"
#include "framework/widgets/control_helpers.h"
#include "mesh/io/viff_mesh.h"
#include "mesh/model/mesh_settings.h"
#include "ui/mesh/mesh_holes_form.h"
#include "ui/mesh/viff_mesh_load_options.h"

namespace {

// Hands the window its access to the program as callbacks. The lambdas keep references to window
// and command, so both must outlive the form.
TMeshHolesForm* MakeHolesWindow(TCommandContext& window, QAction& command)
{
  TMeshHolesHost host;
  host.currentMesh = [&window] { return dynamic_cast<TMeshSurface*>(SelectedRecord(window)); };
  host.takeUndo = [&window](TMeshSurface& mesh, const std::string& caption) {
    const TWaitCursor wait;
    return SnapshotMeshOrAsk(mesh, {uatMeshAll}, caption, window.FileQuestions());
  };
  host.postToConsole = [&window](const std::string& text, uint8_t priority) {
    window.PostToConsole(text, priority);
  };
  host.updateRadAuxPages = [&window] { window.UpdateRadAuxPages(); };
  host.drawDisplay = [&window] { window.DrawDisplay(); };
  host.closed = [&command] { command.setChecked(false); };
  auto* form = CreateForm<TMeshHolesForm>(std::move(host), window.DialogParent());
  // The refresh holds a plain pointer to the form, so the form object has to survive being closed.
  // A hidden form skips the work.
  window.OpenPatients().AddOpenWindowRefresh(TOpenWindowStep::meshHoles, [form, &window] {
    if (!form->isVisible()) return;
    form->MyUpdate();
    window.DrawDisplay();
  });
  return form;
}

}  // namespace

void MeshZipWith(TCommandContext& window, TMeshSurface& partner)
{
  auto* mesh = dynamic_cast<TMeshSurface*>(SelectedRecord(window));
  if (!mesh || mesh == &partner) return;
  // The depth is noted before the snapshot, so that a failed zip removes a step only if one was
  // added. With 3 steps before and 4 after, the newest goes; if the count is still 3, the older
  // steps stay.
  const size_t steps = mesh->undoStack.size();
  {
    const TWaitCursor wait;
    if (!SnapshotMeshOrAsk(*mesh, {uatMeshAll}, "Mesh Zip", window.FileQuestions())) return;
    if (mesh->ZipMeshRefine(partner)) {
      mesh->SetDirty(true, d_MeshHoleFilled, "");
    } else {
      // Nothing was joined: the undo step would undo nothing.
      if (mesh->undoStack.size() > steps) mesh->DropNewestUndo();
      window.PostToConsole("The meshes were not joined: no hole of one faces a hole of the other.",
                           1);
    }
  }
  window.OpenPatients().UpdateAllOpenWindows();
  window.UpdateActionsAndMenus();
  window.DrawDisplay();
}

void RegisterMeshHolesCommands(TCommandRegistry& commands, TCommandContext& window)
{
  QAction& holes = commands.Action(ActionId::ActionMeshCloseHoles);
  holes.setCheckable(true);
  auto form = std::make_shared<TMeshHolesForm*>(nullptr);
  commands.Register(ActionId::ActionMeshCloseHoles, [&window, &holes, form] {
    // Read before the form is created, since afterwards the pointer can no longer tell a first
    // showing from a later one.
    const bool first = !*form;
    if (first) *form = MakeHolesWindow(window, holes);
    TMeshHolesForm& holesForm = **form;
    if (holesForm.isVisible()) {
      holesForm.close();
    } else {
      holesForm.show();
      // The first showing stands centred on the main window; later ones keep where the
      // user put it.
      if (first) holesForm.CenterInOwner();
      // Needed on each showing: the registered refresh skips a hidden window, so its contents may
      // be out of date by now.
      holesForm.MyUpdate();
    }
    // A checkable action flips its own mark when clicked, so the mark is set again from the
    // window's real state.
    holes.setChecked(MeshHolesWindowShowing);
    window.DrawDisplay();
  });

  QAction& selected = commands.Action(ActionId::ActionMeshHoleSelect);
  selected.setCheckable(true);
  auto* menu = new QMenu(window.DialogParent());
  menu->setObjectName(QStringLiteral("PopupMenuMeshHoles"));
  menu->addAction(&selected);
  commands.Register(ActionId::ActionMeshHoleSelect, [&window, &selected] {
    auto* mesh = dynamic_cast<TMeshSurface*>(SelectedRecord(window));
    if (!mesh) return;
    // The hole menu of the 3D view leaves the hole under the mouse in the action's data.
    const int32_t hole = selected.data().toInt();
    mesh->ToggleSelectHole(hole);
    // The mark is read back from the mesh for the same reason: the click has already flipped it,
    // whatever the hole's state.
    selected.setChecked(mesh->IsHoleSelected(hole));
    window.OpenPatients().UpdateAllOpenWindows();
    window.DrawDisplay();
  });

  auto dialog = std::make_shared<TVIFFMeshLoadOptions*>(nullptr);
  // Installs a program-wide callback that refers to window, which must therefore live as long as
  // the callback can be called.
  AskVIFFMeshLoadOptions = [&window, dialog](TVIFFLoadChoices& choices) {
    if (!*dialog) *dialog = CreateForm<TVIFFMeshLoadOptions>(window.DialogParent());
    const TArrowOverWait arrow;  // asked while the mesh loads under the wait cursor
    return (*dialog)->Execute(choices);
  };
}

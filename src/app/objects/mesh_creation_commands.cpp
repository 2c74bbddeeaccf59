/*
 * Binds the actions that build new meshes to handlers which find their source object when
 * triggered, call a builder and refresh the window. The handlers run long after the registering
 * call has returned, so they hold the window and the Create page by reference, and both must
 * outlive the commands. The small helper lambdas are locals and are therefore captured by copy.
 * Name and colour are read from the Create page at the moment of building, not at registration.
 */
#include "app/objects/mesh_creation_commands.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

#include "app/commands/command_host.h"
#include "app/objects/mesh_construct.h"
#include "app/objects/mesh_from_selection.h"
#include "app/objects/mesh_merge.h"
#include "app/objects/object_create.h"
#include "app/panels/cloud_page.h"
#include "app/panels/create_page.h"
#include "app/panels/property_pages.h"
#include "app/state/open_patients.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/qcolor_conversions.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/pointcloud/point_cloud.h"
#include "ui/mesh/ball_pivot_opt_form.h"

namespace {

// The merge's grid from the page's list: 0 automatic, else voxels along the longest side.
int32_t MergeMaxVoxels(const QComboBox& list)
{
  const int index = list.currentIndex();
  // Index 0 and the -1 of a list without a current entry both mean automatic. An entry "256" gives
  // 256; text that is not a whole number gives 0 as well, because toInt returns 0 when it fails.
  return index <= 0 ? 0 : list.itemText(index).toInt();
}

}  // namespace

void RegisterMeshCreationCommands(TCommandRegistry& commands, TCommandContext& window)
{
  TCreatePage& page = *window.Pages().TabCreate;
  const auto selectedMesh = [&window] {
    // The cast gives null for a selected record of another kind, so a handler tests the pointer
    // and does nothing then.
    return dynamic_cast<TMeshSurface*>(SelectedRecord(window));
  };
  const auto created = [&window, &page] {
    // A builder may have moved the offered colour on, as the copies from selections do through
    // NextCreationColor, so the page has to be given the current one.
    page.SetCreateColor(ToQColor(CreationColor()));
    window.UpdateActionsAndMenus();
    window.UpdateIconArea();
    window.DrawDisplay();
  };
  const auto hint = [&commands](ActionId id, const char* text) {
    SetControlHint(&commands.Action(id), QString::fromLatin1(text));
  };
  hint(ActionId::ActionMeshCreateFromSel, "Create a new mesh from the current selection.");
  hint(ActionId::ActionMeshCreateAll, "Create a new mesh from each selection.");
  hint(ActionId::ActionMeshCreateSeparate,
       "Separate into objects|Create a new mesh from each separate (non-connected) part. "
       "Selections are ignored.");
  commands.Register(ActionId::ActionMeshCreateFromSel, [&window, selectedMesh, created] {
    if (TMeshSurface* mesh = selectedMesh()) {
      MeshCreateFromSelection(window.OpenPatients(), *mesh);
      created();
    }
  });
  commands.Register(ActionId::ActionMeshCreateAll, [selectedMesh, created] {
    // The builder gets no TOpenPatients because, unlike the single-selection command, it does not
    // select what it makes.
    if (TMeshSurface* mesh = selectedMesh()) {
      MeshCreateFromAllSelections(*mesh);
      created();
    }
  });
  commands.Register(ActionId::ActionMeshCreateSeparate, [selectedMesh, created] {
    if (TMeshSurface* mesh = selectedMesh()) {
      MeshCreateSeparate(*mesh);
      created();
    }
  });
  commands.Register(ActionId::ActionMeshCreateMergeMeshes, [&window, &page, created] {
    // A merge needs a current patient, which receives the result, but no selected mesh.
    TQXPatient* patient = window.OpenPatients().CurrentPatient;
    if (!patient) return;
    TMeshMergeOptions options;
    options.maxVoxels = MergeMaxVoxels(*page.MeshMergeVoxelsCB);
    options.useWeights = page.MeshMergeUseWeightsCB->isChecked();
    options.errorRange = MeshMergeErrorRange;
    options.ramp = MeshMergeRamp;
    MeshCreateFromMeshes(window.OpenPatients(), *patient, options,
                         page.MeshCreateNameEd->text().toStdString(), ToRgbTriple(page.MeshCreateColor()));
    created();
  });
  page.MeshMergeBut->setDefaultAction(&commands.Action(ActionId::ActionMeshCreateMergeMeshes));

  const auto look = [&page] {
    return TNewMeshLook{page.MeshCreateNameEd->text().toStdString(),
                        ToRgbTriple(page.MeshCreateColor())};
  };
  commands.Register(ActionId::ActionMeshConvexHull, [&window, selectedMesh, created, look] {
    // The window is refreshed only when the builder reports a result; look() is evaluated only
    // once a mesh is known to be there.
    if (TMeshSurface* mesh = selectedMesh(); mesh && CreateConvexHull(window.OpenPatients(), *mesh, look()))
      created();
  });
  commands.Register(ActionId::ActionPtCloudConvexHull, [&window, created, look] {
    auto* cloud = dynamic_cast<TPointCloud*>(SelectedRecord(window));
    if (cloud && CreateConvexHull(window.OpenPatients(), *cloud, look())) created();
  });
  commands.Register(ActionId::ActionMeshBallPivot, [&window, selectedMesh, created, look] {
    TMeshSurface* mesh = selectedMesh();
    // Tested before the dialog is built, so the user is not asked for options that could not be
    // used.
    if (!mesh) return;
    TBallPivotOptForm dialog(window.DialogParent());
    dialog.AfterConstruction();
    if (dialog.exec() != QDialog::Accepted) return;
    if (CreateBallPivotSurface(window.OpenPatients(), *mesh, dialog.Radius(),
                               dialog.FrontRB->isChecked(), look()))
      created();
  });
  window.Pages().TabCloud->CloudConvexHullBut->setDefaultAction(
      &commands.Action(ActionId::ActionPtCloudConvexHull));
}

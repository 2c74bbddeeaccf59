// New meshes made of a mesh's selections or parts, the merge of the visible meshes of the
// Create page, and the mesh page's menus of editing commands.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

#include "app/objects/mesh_from_selection.h"
#include "app/objects/mesh_merge.h"
#include "app/objects/object_create.h"
#include "app/options/session_settings.h"
#include "app/panels/create_page.h"
#include "app/panels/property_pages.h"
#include "app/shell/main_form.h"
#include "app/shell/main_form_properties.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "mesh/model/mesh_surface.h"

namespace {

// The struct's channels are bytes, so each value already lies in QColor's range of 0 to 255. With
// three arguments QColor takes full opacity: red 255, green 128, blue 0 gives an opaque orange.
QColor ToQColor(const tagRGBTRIPLE& c)
{
  return QColor(c.rgbtRed, c.rgbtGreen, c.rgbtBlue);
}

}  // namespace

// Connects the creation commands, then builds the editing menus. The handlers keep references to
// the Create page, so the page must exist before this call and live as long as the handlers can
// run.
void TMainForm::InstallMeshCreationCommands()
{
  TCreatePage& page = *properties_->Pages().TabCreate;
  // Looked up again at every trigger, because the current patient and its selection change after
  // the handlers are installed. The result is null without a patient, without a selected child, or
  // when that child is not a mesh; the commands then do nothing.
  const auto selectedMesh = [this]() -> TMeshSurface* {
    TQXPatient* patient = openPatients_->CurrentPatient;
    return patient ? dynamic_cast<TMeshSurface*>(patient->SelectedChild) : nullptr;
  };
  // Shared last step of the four creating commands: it puts the value of CreationColor() into the
  // page, then refreshes the actions, the object tree and the display. The handlers hold copies of
  // this lambda. Capturing page by reference stays valid after the method returns, since page is
  // itself a reference to the page object and not a local object.
  const auto created = [this, &page] {
    page.SetCreateColor(ToQColor(CreationColor()));
    UpdateActionsAndMenus();
    UpdateIconArea();
    DrawDisplay();
  };
  // An empty tip leaves the action's tool tip as it is, while the status text is always set.
  const auto hint = [this](ActionId id, const char* tip, const char* status) {
    QAction* action = Action(id);
    if (*tip) action->setToolTip(QString::fromLatin1(tip));
    action->setStatusTip(QString::fromLatin1(status));
  };
  hint(ActionId::ActionMeshCreateFromSel, "", "Create a new mesh from the current selection.");
  hint(ActionId::ActionMeshCreateAll, "", "Create a new mesh from each selection.");
  hint(ActionId::ActionMeshCreateSeparate, "Separate into objects",
       "Create a new mesh from each separate (non-connected) part. Selections are ignored.");
  OnAction(ActionId::ActionMeshCreateFromSel, [this, selectedMesh, created] {
    if (TMeshSurface* mesh = selectedMesh()) {
      MeshCreateFromSelection(*openPatients_, *mesh);
      created();
    }
  });
  OnAction(ActionId::ActionMeshCreateAll, [selectedMesh, created] {
    if (TMeshSurface* mesh = selectedMesh()) {
      MeshCreateFromAllSelections(*mesh);
      created();
    }
  });
  OnAction(ActionId::ActionMeshCreateSeparate, [selectedMesh, created] {
    if (TMeshSurface* mesh = selectedMesh()) {
      MeshCreateSeparate(*mesh);
      created();
    }
  });

  // An index of 0 or below, which includes Qt's -1 for no current item, stores 0. Any other entry
  // is read as a number from its text, so an entry "256" stores 256; text that is no number also
  // gives 0.
  connect(page.MeshMergeVoxelsCB, &QComboBox::currentIndexChanged, this, [this, &page](int index) {
    MeshMergeMaxVoxels = index <= 0 ? 0 : page.MeshMergeVoxelsCB->itemText(index).toInt();
  });
  // The merge works on the patient's meshes, so unlike the commands above it needs a current
  // patient but no selected mesh.
  OnAction(ActionId::ActionMeshCreateMergeMeshes, [this, &page, created] {
    TQXPatient* patient = openPatients_->CurrentPatient;
    if (!patient) return;
    TMeshMergeOptions options;
    // The voxel limit comes from the setting the combo box handler keeps, while the weights box,
    // name and colour are read from the page at the moment of the click.
    options.maxVoxels = MeshMergeMaxVoxels;
    options.useWeights = page.MeshMergeUseWeightsCB->isChecked();
    options.errorRange = MeshSessionSettings.mergeErrorRange;
    options.ramp = MeshSessionSettings.mergeRamp;
    const QColor colour = page.CreateColor();
    tagRGBTRIPLE rgb;
    // QColor reports its channels as 0 to 255, so the narrowing to a byte loses nothing.
    rgb.rgbtRed = uint8_t(colour.red());
    rgb.rgbtGreen = uint8_t(colour.green());
    rgb.rgbtBlue = uint8_t(colour.blue());
    MeshCreateFromMeshes(*openPatients_, *patient, options,
                         page.MeshCreateNameEd->text().toStdString(), rgb);
    created();
  });
  // As its default action, the command gives the button its text, tips and enabled state, and a
  // click on the button triggers it.
  page.MeshMergeBut->setDefaultAction(Action(ActionId::ActionMeshCreateMergeMeshes));
  InstallMeshEditingMenus();
}

void TMainForm::InstallMeshEditingMenus()
{
  // The menus the mesh page's "Crop", "Repair" and "Normals" drop; their commands come
  // with the mesh editing commands and wait until then.
  const auto menu = [this](const char* name, const char* title) {
    // The form owns each menu, so the references kept below need no deleting. The object name
    // identifies the menu and the title becomes its first section.
    auto* m = new QMenu(this);
    m->setObjectName(QLatin1String(name));
    m->addSection(QString::fromLatin1(title));
    return m;
  };
  const auto add = [this](QMenu& m, ActionId id) { m.addAction(Action(id)); };
  QMenu& crop = *menu("PopupMenuMeshCrop", "Crop / Slice Mesh");
  add(crop, ActionId::ActionMeshCropStraight);
  add(crop, ActionId::ActionMeshCropCaps);
  add(crop, ActionId::ActionMeshCropJagged);
  crop.addSeparator();
  add(crop, ActionId::ActionMeshSlice);
  QMenu& repair = *menu("PopupMenuMeshRepair", "Repair");
  add(repair, ActionId::ActionMeshManifold);
  repair.addSeparator();
  add(repair, ActionId::ActionMeshManifoldTest);
  add(repair, ActionId::ActionMeshSelectZeroAreaTris);
  add(repair, ActionId::ActionMeshSelectFlatFolded);
  add(repair, ActionId::ActionMeshSelectIsolatedTris);
  add(repair, ActionId::ActionMeshSelectNonManVertices);
  QMenu& normals = *menu("PopupMenuMeshNormals", "Normals");
  add(normals, ActionId::ActionMeshCalcNormals);
  // The submenu is created and owned by the Normals menu, and takes its place after the entry
  // added before it.
  QMenu* flip = normals.addMenu(QStringLiteral("Flip"));
  add(*flip, ActionId::ActionMeshFlipNormals);
  add(*flip, ActionId::ActionMeshFlipNormalsSelected);
  add(normals, ActionId::ActionMeshSmoothNormals);
}

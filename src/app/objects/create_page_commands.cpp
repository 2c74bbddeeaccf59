/*
 * Connects the Create page to the functions that make shapes, meshes and point clouds. Each
 * creating handler reads the page's name, colour and options when it runs, not when it is
 * registered, and passes them on with the current patient. A result that is not null leads to one
 * shared function, which offers the next colour and refreshes the window; a null result leaves the
 * page and the views as they were. The window and page are captured by reference and must outlive
 * the registered commands.
 */
#include "app/objects/create_page_commands.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include "app/commands/command_host.h"
#include "app/commands/file_questions.h"
#include "app/objects/cloud_commands.h"
#include "app/objects/mesh_create.h"
#include "app/objects/object_create.h"
#include "app/panels/create_page.h"
#include "app/panels/property_pages.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "framework/text/format_settings.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/qcolor_conversions.h"
#include "image/record/raw_image.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/pointcloud/point_cloud.h"
#include "volume/record/raw_volume.h"

namespace {

void RegisterShapeCommands(TCommandRegistry& commands, TCommandContext& window,
                           const std::function<void()>& created)
{
  TCreatePage& page = *window.Pages().TabCreate;
  auto* menu = new QMenu(window.DialogParent());
  menu->setObjectName(QStringLiteral("PopupMenuCreateShapes"));
  menu->addSection(QStringLiteral("Create Shape"));
  for (ActionId shape : {ActionId::ActionShapeCube, ActionId::ActionShapeSphereLow,
                         ActionId::ActionShapeSphere, ActionId::ActionShapeSphereHigh,
                         ActionId::ActionShapeTorus}) {
    // The menu shows the registry's own actions, so their enabling and text are shared with other
    // places that show them.
    menu->addAction(&commands.Action(shape));
    // The tag is read once here and captured by value, which lets one handler body serve all the
    // listed shapes.
    const int32_t kind = ActionEntry(shape).tag;
    commands.Register(shape, [&window, &page, created, kind] {
      TQXPatient* patient = window.OpenPatients().CurrentPatient;
      if (!patient) return;
      if (CreateShapeMesh(window.OpenPatients(), *patient,
                          page.MeshCreateNameEd->text().toStdString(),
                          ToRgbTriple(page.MeshCreateColor()), kind))
        created();
    });
  }
}

void RegisterMeshFromImageCommand(TCommandRegistry& commands, TCommandContext& window,
                                  const std::function<void()>& created)
{
  TCreatePage& page = *window.Pages().TabCreate;
  QAction& action = commands.Action(ActionId::ActionMeshCreateFromIm);
  SetControlHint(&action, QStringLiteral("Create height field mesh from image"));
  commands.Register(ActionId::ActionMeshCreateFromIm, [&window, &page, created] {
    TQXPatient* patient = window.OpenPatients().CurrentPatient;
    const auto* image = dynamic_cast<const TRawImage*>(SelectedRecord(window));
    // The cast gives null both when nothing is selected and when the selected record is not an
    // image.
    if (!image) return;
    if (CreateMeshFromImage(window.OpenPatients(), *patient, *image,
                            page.MeshCreateNameEd->text().toStdString(),
                            ToRgbTriple(page.MeshCreateColor())))
      created();
  });
  // As the default action, it supplies the tool button's text, tooltip and enabling and is
  // triggered by its click.
  page.CreateMeshFromImBut->setDefaultAction(&action);
}

void RegisterVolumeSourceCommands(TCommandRegistry& commands, TCommandContext& window,
                                  const std::function<void()>& created)
{
  TCreatePage& page = *window.Pages().TabCreate;
  // The page's volume: told when there is none to choose.
  const auto chosenVolume = [&window, &page]() -> const TRawVolume* {
    // Looked up afresh at each use, since patients may have been opened or closed since the last
    // command.
    const TRawVolume* volume = page.ChosenVolume(OpenPatientsInOrder(window.OpenPatients()));
    if (volume) return volume;
    // An empty list and a list without a choice get different messages, because only the second
    // can be cured by choosing. Callers get null in both cases and simply stop.
    window.FileQuestions().Message(
        page.MeshSelectVolumeCB->count() == 0
            ? "There are no volumes available to create a mesh."
            : "No volume selected. Please select a volume from the list.",
        "", false);
    return nullptr;
  };
  // With named true the mesh takes the name typed on the page; with false it keeps the name its
  // creation gave it. A null mesh returns before the refresh, so the offered colour is not read
  // again.
  const auto meshCreated = [&page, created](TMeshSurface* mesh, bool named) {
    if (!mesh) return;
    if (named) mesh->name = page.MeshCreateNameEd->text().toStdString();
    created();
  };
  commands.Register(ActionId::ActionMeshCreateFrom, [&window, &page, chosenVolume, meshCreated] {
    TQXPatient* patient = window.OpenPatients().CurrentPatient;
    if (!patient) return;
    // The volume is asked for after the patient check, so without a patient no message about
    // volumes appears.
    if (const TRawVolume* volume = chosenVolume())
      meshCreated(CreateMeshFromVolume(window.OpenPatients(), *patient, *volume,
                                       page.MeshOptions(), ToRgbTriple(page.MeshCreateColor()),
                                       window.FileQuestions()),
                  true);
  });
  commands.Register(ActionId::ActionMeshCreateSeg, [&window, &page, chosenVolume, meshCreated] {
    TQXPatient* patient = window.OpenPatients().CurrentPatient;
    if (!patient) return;
    if (const TRawVolume* volume = chosenVolume())
      meshCreated(CreateMeshFromVolumeLabel(window.OpenPatients(), *patient, *volume,
                                            ToRgbTriple(page.MeshCreateColor()),
                                            window.FileQuestions()),
                  true);
  });
  commands.Register(ActionId::ActionMeshCreateFromCur, [&window, &page, meshCreated] {
    TQXPatient* patient = window.OpenPatients().CurrentPatient;
    if (!patient) return;
    // This command takes the patient's selected record instead of the page's list, so it needs its
    // own check and message and does not use chosenVolume.
    const auto* volume = dynamic_cast<const TRawVolume*>(patient->SelectedChild);
    if (!volume) {
      window.FileQuestions().Message(
          "No volume selected. Please select a volume to create a mesh", "", false);
      return;
    }
    meshCreated(CreateMeshFromVolume(window.OpenPatients(), *patient, *volume, page.MeshOptions(),
                                     ToRgbTriple(page.MeshCreateColor()), window.FileQuestions()),
                false);
  });
  commands.Register(ActionId::ActionPtCloudCreateFrom, [&window, &page, created] {
    TQXPatient* patient = window.OpenPatients().CurrentPatient;
    if (!patient) return;
    // The choice is made from the open patients, so the source may belong to another patient than
    // the current one, which receives the new cloud.
    TRadChild* source = page.ChosenCloudSource(OpenPatientsInOrder(window.OpenPatients()));
    if (!source) {
      window.FileQuestions().Message(
          page.PtCloudSelectSourceCB->count() == 0
              ? "There are no Volumes or Meshes available to create a Point Cloud."
              : "No Volume or Mesh selected. Please select from the list.",
          "", false);
      return;
    }
    // Null means the source was of an unsuitable kind. A cloud that ended up without points is
    // still a result and refreshes the views.
    if (CreateCloudFrom(window.OpenPatients(), *patient, *source, page.CloudThreshold(),
                        page.CloudCreateNameEd->text().toStdString(),
                        ToRgbTriple(page.CloudCreateColor())))
      created();
  });
  page.CreateCloudBut->setDefaultAction(&commands.Action(ActionId::ActionPtCloudCreateFrom));
  // Not the action's own button: its enabling follows the source, not the action rules.
  QAction& histogram = commands.Action(ActionId::ActionVTransferFunctDlg);
  QToolButton* sticky = page.ShowHistoStickButCloud;
  sticky->setText(histogram.text());
  // A click can flip the button's own check before the action has run. Copying the action's state
  // back afterwards corrects this: if the action stays unchecked, a button that the click had
  // checked is unchecked again.
  QObject::connect(sticky, &QToolButton::clicked, &histogram, [&histogram, sticky] {
    histogram.trigger();
    sticky->setChecked(histogram.isChecked());
  });
  // Covers changes made elsewhere, such as from a menu. setChecked does not emit clicked, so the
  // two connections cannot trigger each other in a loop.
  QObject::connect(&histogram, &QAction::toggled, sticky, &QToolButton::setChecked);
  page.CreateMeshThresholdBut->setDefaultAction(&commands.Action(ActionId::ActionMeshCreateFrom));
  page.CreateMeshSegBut->setDefaultAction(&commands.Action(ActionId::ActionMeshCreateSeg));
}

}  // namespace

void RegisterCreatePageCommands(TCommandRegistry& commands, TCommandContext& window)
{
  TCreatePage& page = *window.Pages().TabCreate;
  page.SetCreateColor(ToQColor(CreationColor()));
  // The name fields offer the first default names.
  page.MeshCreateNameEd->setText(
      QString::fromStdString(Format(TMeshSurface().NameTemplate(), {1})));
  // A temporary cloud supplies the name template, which is filled with the number 1; no patient
  // receives that cloud.
  page.CloudCreateNameEd->setText(
      QString::fromStdString(Format(TPointCloud().NameTemplate(), {1})));
  // The handlers keep copies of this function object, as the local one is gone when registration
  // returns.
  const std::function<void()> created = [&window, &page] {
    // Creating a record moves the shared creation colour on, so the page has to read it again.
    page.SetCreateColor(ToQColor(CreationColor()));
    window.UpdateActionsAndMenus();
    window.UpdateIconArea();
    window.DrawDisplay();
  };
  // "New Dataset..." under the page's own caption, enabled as the command is.
  QAction& newDataset = commands.Action(ActionId::ActionNew);
  QPushButton* datasetBut = page.RadAuxCreateDatasetBut;
  // A plain push button has no default action, so its click is forwarded by hand and its enabling
  // is followed below.
  QObject::connect(datasetBut, &QPushButton::clicked, &newDataset, &QAction::trigger);
  QObject::connect(&newDataset, &QAction::changed, datasetBut,
                   [&newDataset, datasetBut] { datasetBut->setEnabled(newDataset.isEnabled()); });
  // The changed signal tells only of later changes, so the state at start has to be copied once.
  datasetBut->setEnabled(newDataset.isEnabled());
  RegisterShapeCommands(commands, window, created);
  RegisterMeshFromImageCommand(commands, window, created);
  RegisterVolumeSourceCommands(commands, window, created);
}

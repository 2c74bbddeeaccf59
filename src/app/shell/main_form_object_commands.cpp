// Opening, saving and creating meshes, point clouds, soft bodies and volumes of the
// current patient.

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

#include "app/commands/file_questions.h"
#include "app/commands/patient_questions.h"
#include "app/objects/cloud_commands.h"
#include "app/objects/create_page_commands.h"
#include "app/objects/mesh_create.h"
#include "app/objects/mesh_open.h"
#include "app/objects/object_commands.h"
#include "app/objects/object_create.h"
#include "app/objects/object_properties.h"
#include "app/objects/object_save.h"
#include "app/objects/volume_labels.h"
#include "app/objects/volume_open.h"
#include "app/objects/volume_processing.h"
#include "app/panels/cloud_page.h"
#include "app/panels/create_page.h"
#include "app/panels/object_tree.h"
#include "app/panels/object_tree_rows.h"
#include "app/panels/property_pages.h"
#include "app/panels/volume_page.h"
#include "app/shell/cancel_long_process_form.h"
#include "app/shell/main_form.h"
#include "app/shell/main_form_command_host.h"
#include "app/shell/main_form_properties.h"
#include "app/state/action_rules.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "framework/program/services.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/task_message.h"
#include "image/record/raw_image.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/pointcloud/point_cloud.h"
#include "ui/objects/rad_obj_prop_dlg.h"
#include "volume/record/raw_volume.h"
#include "volume/render/volume_render_settings.h"
#include "volume/slices/vol_slice.h"

void TMainForm::SaveLinkedObject(TRadChild* record)
{
  bool saved = false;
  if (auto* image = dynamic_cast<TRawImage*>(record))
    saved = DoImageSave(*image);
  else if (auto* mesh = dynamic_cast<TMeshSurface*>(record))
    saved = SaveLinkedMesh(*mesh, FileQuestions(), this);
  else if (auto* cloud = dynamic_cast<TPointCloud*>(record))
    saved = SaveLinkedCloud(*cloud, FileQuestions(), this);
  else if (auto* volume = dynamic_cast<TRawVolume*>(record))
    saved = SaveLinkedVolume(*volume, FileQuestions());
  if (!saved) return;
  UpdateIconArea();
  UpdateActionsAndMenus();
}

namespace {

bool IsMesh(const TRadChild& record)
{
  return dynamic_cast<const TMeshSurface*>(&record) != nullptr;
}

bool IsVolume(const TRadChild& record)
{
  return dynamic_cast<const TRawVolume*>(&record) != nullptr;
}

bool IsCloud(const TRadChild& record)
{
  return dynamic_cast<const TPointCloud*>(&record) != nullptr;
}

TObjectKind ObjectKindOf(const TRadChild& record)
{
  if (dynamic_cast<const TVolSlice*>(&record)) return TObjectKind::Slice;
  if (IsMesh(record)) return TObjectKind::Mesh;
  if (IsVolume(record)) return TObjectKind::Volume;
  if (IsCloud(record)) return TObjectKind::PointCloud;
  return ImageOrOtherKind(record);
}

}  // namespace

void TMainForm::ShowObjectProperties(TRadChild& record)
{
  if (!RadObjPropDlg) RadObjPropDlg = CreateForm<TRadObjPropDlg>(this);
  bool redraw = false;
  if (!ObjectProperties(*RadObjPropDlg, record, redraw)) return;
  UpdateIconArea();
  UpdateRadAuxPages();
  if (redraw) DrawDisplay();
}

void TMainForm::InstallObjectFileCommands()
{
  // Meshes, volumes and point clouds in the object tree, the action rules and as
  // reference objects.
  SetRecordRowKindTest(TTreeRowKind::Mesh, IsMesh);
  SetRecordRowKindTest(TTreeRowKind::Volume, IsVolume);
  SetRecordRowKindTest(TTreeRowKind::PointCloud, IsCloud);
  AddReferenceObjectKind(IsMesh);
  AddReferenceObjectKind(IsVolume);
  AddActionInputs([](TActionInputs& inputs) { inputs.objectKind = ObjectKindOf; });
  OnAction(ActionId::ActionMeshOpen, [this] {
    const auto newPatient = [this] {
      CreateNewPatient(false);
      return openPatients_->CurrentPatient != nullptr;
    };
    const auto refresh = [this] {
      UpdateActionsAndMenus();
      UpdateIconArea();
      DrawDisplay();
    };
    repaint();
    OpenMeshes(*openPatients_, FileQuestions(), newPatient, refresh);
  });

  const auto openVolume = [this](auto open) {
    return [this, open] {
      repaint();
      open(*openPatients_, FileQuestions(), [this] {
        CreateNewPatient(false);
        return openPatients_->CurrentPatient != nullptr;
      });
      UpdateIconArea();
      UpdateActionsAndMenus();
      DrawDisplay();
    };
  };
  OnAction(ActionId::ActionVolumeOpen, openVolume(VolumeMainOpen));
  OnAction(ActionId::ActionVolumeOpenDICOMFolder, openVolume(VolumeOpenDICOMFolder));

  QAction* crop = Action(ActionId::ActionPtCloudCrop);
  crop->setToolTip(QStringLiteral("Crop to Clipped"));
  crop->setStatusTip(QStringLiteral("Crop the Point Cloud to the clip extents."));
  OnAction(crop, [this] {
    TQXPatient* patient = openPatients_->CurrentPatient;
    auto* cloud = patient ? dynamic_cast<TPointCloud*>(patient->SelectedChild) : nullptr;
    if (!cloud || !CropPointCloud(*cloud, FileQuestions())) return;
    UpdateRadAuxPages();
    DrawDisplay();
  });
  properties_->Pages().TabCloud->CloudCropClippedBut->setDefaultAction(crop);
  OnAction(ActionId::ActionCloudOpen, [this] {
    repaint();
    OpenPointCloud(*openPatients_, FileQuestions(), [this] {
      CreateNewPatient(false);
      return openPatients_->CurrentPatient != nullptr;
    });
    UpdateActionsAndMenus();
    UpdateIconArea();
    DrawDisplay();
  });

  const auto selected = [this]() -> TRadChild* {
    TQXPatient* patient = openPatients_->CurrentPatient;
    return patient ? patient->SelectedChild : nullptr;
  };
  OnAction(ActionId::ActionObjectDuplicate, [this, selected] {
    if (!ObjectDuplicate(*openPatients_, selected(), true)) return;
    UpdateActionsAndMenus();
    UpdateIconArea();
    DrawDisplay();
  });
  OnAction(ActionId::ActionObjectUndo, [this, selected] {
    TRadChild* record = selected();
    if (!record) return;
    {
      TWaitCursor wait;
      record->ObjectUndo();
    }
    UpdateActionsAndMenus();
    DrawDisplay();
  });
  OnAction(ActionId::ActionObjFreezeTransform, [this, selected] {
    TWaitCursor wait;
    const auto continueWithoutUndo = [this] {
      return PatientQuestions().AskYesNo(
          "Not enough memory for allowing undo after this action.\r\nContinue anyway?", "");
    };
    if (auto* cloud = dynamic_cast<TPointCloud*>(selected()))
      FreezeCloudTransform(*cloud);
    else if (!FreezeMeshTransform(selected(), continueWithoutUndo))
      return;
    UpdateActionsAndMenus();
    DrawDisplay();
  });
  const std::pair<ActionId, void (*)(TOpenPatients&, TRadChild*)> alignments[] = {
      {ActionId::ActionObjAlignToAxes, ObjectAlignToAxes},
      {ActionId::ActionObjAlignToRef, ObjectAlignToRef}};
  for (const auto& [name, align] : alignments)
    OnAction(name, [this, selected, align = align] {
      if (TRadChild* record = selected()) {
        align(*openPatients_, record);
        DrawDisplay();
      }
    });
  RegisterCreatePageCommands(*commandHost_, *commandHost_);
  TCreatePage& page = *properties_->Pages().TabCreate;
  connect(IconListBox, &TObjectTree::RowsRebuilt, this, [this, &page] {
    page.FillVolumes(openPatients_->CurrentPatient);
    page.FillCloudSources(openPatients_->CurrentPatient);
  });
  RegisterVolumeProcessingCommands(*commandHost_, *commandHost_);
  Action(ActionId::ActionObjCenterToOrigin);
  OnAction(ActionId::ActionObjCenterToOrigin, [this, selected] {
    if (TRadChild* record = selected()) {
      ObjectCenterToOrigin(*openPatients_, record);
      DrawDisplay();
    }
  });
}

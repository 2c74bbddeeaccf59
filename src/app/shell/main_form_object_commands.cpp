// Saving linked objects, the "Properties" of a record that is not a dataset, and the
// object kinds of meshes, volumes, point clouds and soft bodies.

#include "app/commands/file_questions.h"
#include "app/commands/linked_object_commands.h"
#include "app/objects/object_properties.h"
#include "app/objects/object_save.h"
#include "app/panels/object_tree.h"
#include "app/panels/property_pages.h"
#include "app/shell/main_form.h"
#include "app/shell/main_form_properties.h"
#include "app/shell/shell_globals.h"
#include "app/state/action_rules.h"
#include "app/state/open_patients.h"
#include "framework/widgets/base_form.h"
#include "image/record/raw_image.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/pointcloud/point_cloud.h"
#include "softbody/soft_body.h"
#include "ui/objects/rad_obj_prop_dlg.h"
#include "volume/record/raw_volume.h"
#include "volume/slices/vol_slice.h"

// Picks the save routine by the record's actual type. A null record fails each cast, as does a
// kind without a routine here, and both end without saving.
void TMainForm::SaveLinkedObject(TRadChild* record)
{
  bool saved = false;
  if (auto* image = dynamic_cast<TRawImage*>(record))
    saved = SaveImageToChosenFile(CommandContext(), *image);
  else if (auto* mesh = dynamic_cast<TMeshSurface*>(record))
    saved = SaveLinkedMesh(*mesh, FileQuestions(), this);
  else if (auto* cloud = dynamic_cast<TPointCloud*>(record))
    saved = SaveLinkedCloud(*cloud, FileQuestions(), this);
  else if (auto* volume = dynamic_cast<TRawVolume*>(record))
    saved = SaveLinkedVolume(*volume, FileQuestions());
  else if (auto* body = dynamic_cast<TSoftBody*>(record))
    saved = SaveLinkedSoftBody(*body, FileQuestions());
  // The tree and the actions are refreshed only when a save routine reports success.
  if (!saved) return;
  UpdateIconArea();
  UpdateActionsAndMenus();
}

namespace {

// This and the next three tests are plain functions, so InstallObjectKinds can register them as
// predicates. Casting a pointer gives null for another type, where casting the reference would
// throw.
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

bool IsSoftBody(const TRadChild& record)
{
  return dynamic_cast<const TSoftBody*>(&record) != nullptr;
}

// The first match wins, so a record that passes the slice test is reported as a slice even if a
// later test would accept it too. Records that match none are left to ImageOrOtherKind.
TObjectKind ObjectKindOf(const TRadChild& record)
{
  if (dynamic_cast<const TVolSlice*>(&record)) return TObjectKind::Slice;
  if (IsMesh(record)) return TObjectKind::Mesh;
  if (IsVolume(record)) return TObjectKind::Volume;
  if (IsCloud(record)) return TObjectKind::PointCloud;
  if (IsSoftBody(record)) return TObjectKind::SoftBody;
  return ImageOrOtherKind(record);
}

}  // namespace

void TMainForm::ShowObjectProperties(TRadChild& record)
{
  // The dialog is created on first use and kept for later calls.
  if (!RadObjPropDlg) RadObjPropDlg = CreateForm<TRadObjPropDlg>(this);
  // ObjectProperties sets this through its reference parameter. The display is redrawn only if it
  // asks for that, and a false return skips every refresh.
  bool redraw = false;
  if (!ObjectProperties(*RadObjPropDlg, record, redraw)) return;
  UpdateIconArea();
  UpdateRadAuxPages();
  if (redraw) DrawDisplay();
}

// Needs the object tree and openPatients_ to exist already, as both are used at once.
void TMainForm::InstallObjectKinds()
{
  // Meshes, volumes, point clouds and soft bodies in the object tree and the action rules;
  // meshes and volumes as reference objects.
  TTreeRowKinds& rowKinds = IconListBox->RowKinds();
  rowKinds.Set(TTreeRowKind::Mesh, IsMesh);
  rowKinds.Set(TTreeRowKind::Volume, IsVolume);
  rowKinds.Set(TTreeRowKind::PointCloud, IsCloud);
  rowKinds.Set(TTreeRowKind::SoftBody, IsSoftBody);
  openPatients_->AddReferenceObjectKind(IsMesh);
  openPatients_->AddReferenceObjectKind(IsVolume);
  AddActionInputs([](TActionInputs& inputs) {
    // The rules receive the function itself and not one record's kind, so they can ask about any
    // record they hold.
    inputs.objectKind = ObjectKindOf;
    inputs.softBodyRunning = SoftBodyRunning;
  });
}

// Opening, saving and creating meshes, point clouds, soft bodies and volumes of the
// current patient.

#include "app/objects/mesh_open.h"
#include "app/objects/object_save.h"
#include "app/panels/object_tree_rows.h"
#include "app/shell/main_form.h"
#include "app/state/open_patients.h"
#include "image/record/raw_image.h"
#include "mesh/model/mesh_surface.h"
#include "volume/record/raw_volume.h"

void TMainForm::SaveLinkedObject(TRadChild* record)
{
  bool saved = false;
  if (auto* image = dynamic_cast<TRawImage*>(record))
    saved = DoImageSave(*image);
  else if (auto* mesh = dynamic_cast<TMeshSurface*>(record))
    saved = SaveLinkedMesh(*mesh, FileQuestions(), this);
  else if (auto* volume = dynamic_cast<TRawVolume*>(record))
    saved = SaveLinkedVolume(*volume, FileQuestions());
  if (!saved) return;
  UpdateIconArea();
  UpdateActionsAndMenus();
}

void TMainForm::InstallObjectFileCommands()
{
  SetRecordRowKindTest(TTreeRowKind::Mesh, [](const TRadChild& record) {
    return dynamic_cast<const TMeshSurface*>(&record) != nullptr;
  });
  SetRecordRowKindTest(TTreeRowKind::Volume, [](const TRadChild& record) {
    return dynamic_cast<const TRawVolume*>(&record) != nullptr;
  });
  OnAction("ActionMeshOpen", [this] {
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
}

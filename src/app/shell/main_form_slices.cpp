// The slice page's commands on the window's side: the menu of attached records and
// "Select Voxels".

#include <QAction>
#include <QMenu>

#include "app/display3d/view3d.h"
#include "app/shell/main_form.h"
#include "app/state/action_rules.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "framework/program/services.h"
#include "framework/widgets/control_helpers.h"
#include "mesh/model/mesh_surface.h"
#include "volume/record/raw_volume.h"
#include "volume/slices/vol_slice.h"

void TMainForm::InstallSlicePageCommands()
{
  auto* attach = new QMenu(this);
  attach->setObjectName(QStringLiteral("PopupMenuSliceAttach"));
  connect(attach, &QMenu::aboutToShow, this,
          [this, attach] { PopupMenuSliceAttachPopup(*attach); });

  QMenu* slice = MenuObject->addMenu(QStringLiteral("Slice"));
  slice->setObjectName(QStringLiteral("MenuSlice"));
  QAction* select = Action(ActionId::ActionSliceSelectVoxels);
  slice->addAction(select);
  OnAction(select, [this] { ActionSliceSelectVoxelsExecute(); });
  QAction* symmetry = Action(ActionId::ActionSliceSymmetry);
  symmetry->setStatusTip(
      QStringLiteral("Create a symmetry plane. Requires two identical mirrored meshes."));
  slice->addAction(symmetry);
}

void TMainForm::PopupMenuSliceAttachPopup(QMenu& menu)
{
  menu.clear();
  TVolSlice* slice = SelectedSlice();
  if (!slice) return;
  std::vector<std::pair<TQXPatient*, TRadChild*>> meshes, volumes;
  for (TQXPatient* patient : OpenPatientsInOrder(*openPatients_))
    for (int32_t i = 0; i < patient->ChildCount(); ++i) {
      TRadChild* record = patient->Child(i);
      if (dynamic_cast<TMeshSurface*>(record)) meshes.emplace_back(patient, record);
      if (dynamic_cast<TRawVolume*>(record)) volumes.emplace_back(patient, record);
    }
  if (meshes.empty() && volumes.empty()) {
    menu.addSection(QStringLiteral("Nothing Attached"));
    return;
  }
  auto group = [this, &menu, slice](const QString& title, const auto& records) {
    if (records.empty()) return;
    menu.addSection(title);
    for (const auto& [patient, record] : records) {
      QAction* item =
          menu.addAction(QString::fromStdString(patient->Title() + ": " + record->Title()));
      item->setCheckable(true);
      item->setChecked(slice->IsAttached(record));
      TRadChild* target = record;
      connect(item, &QAction::triggered, this,
              [this, target] { ActionSliceToggleAttachedExecute(target); });
    }
  };
  group(QStringLiteral("Attached Meshes"), meshes);
  group(QStringLiteral("Attached Volumes"), volumes);
}

void TMainForm::ActionSliceToggleAttachedExecute(TRadChild* record)
{
  TVolSlice* slice = SelectedSlice();
  if (!slice || !record) return;
  if (slice->IsAttached(record))
    slice->RemoveAttached(record);
  else
    slice->AddAttached(record);
  UpdateRadAuxPages();
  DrawDisplay();
}

void TMainForm::ActionSliceSelectVoxelsExecute()
{
  const TWaitCursor wait;
  TVolSlice* slice = SelectedSlice();
  TRawVolume* volume = slice ? slice->AttachedVolume() : nullptr;
  if (!volume) return;
  if (!volume->HasLabels && !volume->AddLabels()) {
    PostToConsole("Could not allocate memory for segmentation of volume", 2);
    return;
  }
  // One step a path sample: the whole box is walked at every one, which takes a while.
  const TGaugeScope gauge(" Selecting Voxels ", 100);
  slice->SelectVoxelsInVolume(volume, gauge.Bar());
  DrawDisplay();
}

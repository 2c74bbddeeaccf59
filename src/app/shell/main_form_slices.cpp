// The slice page's commands on the window's side: the menus of attached records and of
// sections, "Select Voxels" and the slices' viewer windows.

#include <QAction>
#include <QMenu>
#include <QPointer>

#include "app/display3d/view3d.h"
#include "app/shell/main_form.h"
#include "app/state/action_rules.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "framework/program/services.h"
#include "framework/widgets/control_helpers.h"
#include "mesh/model/mesh_surface.h"
#include "ui/slices/vol_slice_frm.h"
#include "volume/record/raw_volume.h"
#include "volume/slices/vol_slice.h"

namespace {

TVolSlice* SelectedSlice(const TOpenPatients& open)
{
  return open.CurrentPatient ? dynamic_cast<TVolSlice*>(open.CurrentPatient->SelectedChild)
                             : nullptr;
}

bool IsOpenRecord(TOpenPatients& open, const TRadChild* record)
{
  for (TQXPatient* patient : OpenPatientsInOrder(open))
    for (int32_t i = 0; i < patient->ChildCount(); ++i)
      if (patient->Child(i) == record) return true;
  return false;
}

}  // namespace

void TMainForm::InstallSliceCommands()
{
  auto* attach = new QMenu(this);
  attach->setObjectName(QStringLiteral("PopupMenuSliceAttach"));
  connect(attach, &QMenu::aboutToShow, this,
          [this, attach] { PopupMenuSliceAttachPopup(*attach); });

  auto* sections = new QMenu(this);
  sections->setObjectName(QStringLiteral("PopupMenuSliceSections"));
  sections->addSection(QStringLiteral("Slice Sections"));
  sections->addAction(
      MakeAction("ActionSliceCreateSections", QStringLiteral("Create Sections Along Path...")));
  sections->addAction(MakeAction("ActionSliceClearSections", QStringLiteral("Clear Sections")));
  sections->addSeparator();
  sections->addAction(
      MakeAction("ActionSliceCopySections", QStringLiteral("Copy Section Data to Clipboard")));

  QMenu* slice = MenuObject->addMenu(QStringLiteral("Slice"));
  slice->setObjectName(QStringLiteral("MenuSlice"));
  QAction* select = MakeAction("ActionSliceSelectVoxels", QStringLiteral("Select Voxels"));
  slice->addAction(select);
  OnAction(select, [this] { ActionSliceSelectVoxelsExecute(); });
  QAction* symmetry =
      MakeAction("ActionSliceSymmetry", QStringLiteral("Create Slice at Symmetry Plane"));
  symmetry->setStatusTip(
      QStringLiteral("Create a symmetry plane. Requires two identical mirrored meshes."));
  slice->addAction(symmetry);

  TVolSliceFrm::OnWindowClosed = [this](TVolSlice* aSlice) { SliceShowWindowClosed(aSlice); };
  // A window whose slice was closed goes with it.
  AddActionInputs([this](TActionInputs&) { ForgetClosedSliceWindows(); });
}

void TMainForm::PopupMenuSliceAttachPopup(QMenu& menu)
{
  menu.clear();
  TVolSlice* slice = SelectedSlice(*openPatients_);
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
  TVolSlice* slice = SelectedSlice(*openPatients_);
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
  TVolSlice* slice = SelectedSlice(*openPatients_);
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

bool TMainForm::SliceWindowShown(TVolSlice& aSlice)
{
  ForgetClosedSliceWindows();
  const auto found = sliceWindows_.find(&aSlice);
  return found != sliceWindows_.end() && found->second && found->second->isVisible();
}

void TMainForm::ToggleSliceWindow(TVolSlice& aSlice)
{
  ForgetClosedSliceWindows();
  QPointer<TVolSliceFrm>& window = sliceWindows_[&aSlice];
  if (!window) window = new TVolSliceFrm(&aSlice, this);
  window->setVisible(!window->isVisible());
}

void TMainForm::SliceShowWindowClosed(TVolSlice* aSlice)
{
  if (aSlice && aSlice == SelectedSlice(*openPatients_)) UpdateRadAuxPages();
}

void TMainForm::ForgetClosedSliceWindows()
{
  for (auto it = sliceWindows_.begin(); it != sliceWindows_.end();) {
    if (it->second && IsOpenRecord(*openPatients_, it->first)) {
      ++it;
      continue;
    }
    if (it->second) {
      it->second->theSlice = nullptr;
      it->second->deleteLater();
      it->second->hide();
    }
    it = sliceWindows_.erase(it);
  }
}

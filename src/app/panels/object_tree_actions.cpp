/*
 * Carries out what a click or a drop on a tree row means: selecting, showing or hiding, linking,
 * pinning, setting the reference, and moving records and patients. Click takes the row and the
 * point in it, asks TreeHitTest for the area and passes it to the patient or the record branch.
 * The branches change the open patients first, then have the view repaint or rebuild, and then
 * have the host update its commands and redraw. Drop follows the same order once its move has
 * succeeded.
 */
#include "app/panels/object_tree_actions.h"

#include <algorithm>

#include "app/state/open_patients.h"
#include "document/analysis/xr_analysis.h"
#include "document/patient/patient.h"
#include "document/patient/rad_child.h"
#include "document/tracing/xray_type.h"

namespace {

bool IsRow(const std::vector<TTreeRow>& rows, int32_t index)
{
  return index >= 0 && index < static_cast<int32_t>(rows.size());
}

}  // namespace

TViewsMenu ViewsMenuFor(const TRadChild& aRecord)
{
  TViewsMenu menu;
  const auto* tracing = dynamic_cast<const TRadiograph*>(&aRecord);
  if (!tracing) return menu;
  menu.viewItems = true;
  // The two fixed entries must stay at positions 0 and 1, where ShowViewsMenu translates them and
  // gives them their object names.
  menu.views = {"<all>", NoneView().name};
  if (tracing->xRType)
    for (std::string& name : tracing->xRType->ElementNames({xrView})) menu.views.push_back(name);
  // Without a current view the first entry is the ticked one.
  menu.checked = 0;
  if (tracing->currentView) {
    // The current view is found by its name: the fourth entry gives 3, and a name no longer in the
    // list gives -1, which ticks nothing.
    const auto found = std::find(menu.views.begin(), menu.views.end(), tracing->currentView->name);
    menu.checked =
        found == menu.views.end() ? -1 : static_cast<int32_t>(found - menu.views.begin());
  }
  return menu;
}

void TObjectTreeActions::Click(const std::vector<TTreeRow>& rows, int32_t index, int32_t x,
                               int32_t y, TTreeButton button, bool doubleClick)
{
  if (!IsRow(rows, index)) return;
  const TTreeRow row = rows[index];
  // A double click outside the areas tested here goes on as an ordinary click, so two quick clicks
  // on a patient's eye switch it twice and leave it as it was.
  if (doubleClick) {
    if (row.kind == TTreeRowKind::Patient) {
      // The same offset as in PaintPatientRow, so the area that opens the properties follows the
      // painted selection rectangle.
      const int32_t base = PatientRowHeight - PatientContentHeight;
      if (x >= 24 && y >= base - 2) return host.PatientProperties();
    } else if (x >= RecordSelectionLeft) {
      // The call names no record: the first press of the double click has already selected the one
      // under the pointer if it hit the row's body.
      return host.ObjectProperties();
    }
  }
  const TTreeHitArea area = TreeHitTest(rows, index, x, y);
  if (row.kind == TTreeRowKind::Patient)
    ClickPatient(row, area, button);
  else
    ClickRecord(rows, index, area, button);
}

void TObjectTreeActions::ShowSelection()
{
  // Used when a patient or a radiograph is selected. SelectRecord calls DrawDisplay directly for
  // other records, so selecting one of those does not ask for a new fit.
  if (host.BestFitOnSelecting())
    host.ZoomBestFit();
  else
    host.DrawDisplay();
}

void TObjectTreeActions::ClickPatient(const TTreeRow& row, TTreeHitArea area, TTreeButton button)
{
  if (area == TTreeHitArea::PatientEye) {
    // Another button on the eye does nothing, and it does not select the patient either.
    if (button != TTreeButton::Left) return;
    row.patient->Visible = !row.patient->Visible;
    view.Rebuild();
    host.UpdateActionsAndMenus();
    host.DrawDisplay();
    return;
  }
  // A null record selects the patient itself.
  state.SetSelected(row.patient, nullptr);
  ShowSelection();
  view.Rebuild();
  host.UpdateActionsAndMenus();
  // The menu opens last, after the selection and the state of the commands have been brought up to
  // date.
  if (button == TTreeButton::Right) host.OpenPopup(TTreePopup::Patient, nullptr);
}

void TObjectTreeActions::ToggleLink(const std::vector<TTreeRow>& rows, int32_t index, int32_t other)
{
  TRadChild* record = rows[index].record;
  // Both indexes must be record rows in the list, since neither is checked here. ClickRecord
  // passes the clicked row and its direct neighbour.
  record->ToggleLockGroups(*rows[other].record);
  view.RepaintRow(index);
  view.RepaintRow(other);
  host.UpdateActionsAndMenus();
  // A link between radiographs ends here; for other records the open windows and the display are
  // refreshed as well.
  if (rows[index].kind != TTreeRowKind::Radiograph) {
    state.UpdateAllOpenWindows();
    host.DrawDisplay();
  }
}

void TObjectTreeActions::ClickRecord(const std::vector<TTreeRow>& rows, int32_t index,
                                     TTreeHitArea area, TTreeButton button)
{
  const TTreeRow& row = rows[index];
  TRadChild* record = row.record;
  const bool left = button == TTreeButton::Left;
  switch (area) {
    case TTreeHitArea::Eye:
      if (left) {
        record->SetVisible(!record->visible());
        // Visibility does not change which rows there are, so repainting this one is enough.
        view.RepaintRow(index);
        host.UpdateActionsAndMenus();
        host.DrawDisplay();
      } else if (button == TTreeButton::Right) {
        view.ShowViewsMenu(record);
      }
      return;
    case TTreeHitArea::LinkAbove:
      if (left) ToggleLink(rows, index, index - 1);
      return;
    case TTreeHitArea::LinkBelow:
      if (left) ToggleLink(rows, index, index + 1);
      return;
    case TTreeHitArea::Pin:
      record->pinned = !record->pinned;
      view.RepaintRow(index);
      host.UpdateActionsAndMenus();
      if (row.kind != TTreeRowKind::Radiograph) state.UpdateAllOpenWindows();
      host.DrawDisplay();
      return;
    case TTreeHitArea::Reference: {
      // Radiographs and other records have separate references, so setting one kind is compared
      // with its own current reference.
      const TRadChild* current =
          row.kind == TTreeRowKind::Radiograph ? state.ReferenceDataset : state.ReferenceObject;
      // Clicking the record that is already the reference passes false and so takes the mark away.
      state.ObjectSetRef(record, current != record);
      view.RepaintRow(index);
      host.UpdateActionsAndMenus();
      return;
    }
    case TTreeHitArea::RecordBody: SelectRecord(row, button); return;
    default: return;
  }
}

void TObjectTreeActions::SelectRecord(const TTreeRow& row, TTreeButton button)
{
  const bool right = button == TTreeButton::Right;
  if (row.kind == TTreeRowKind::Radiograph) {
    state.SetSelected(row.patient, row.record);
    ShowSelection();
    view.Rebuild();
    host.UpdateActionsAndMenus();
    if (right) {
      const bool isTemplate = dynamic_cast<TXRayType*>(row.record.get()) != nullptr;
      host.OpenPopup(isTemplate ? TTreePopup::Template : TTreePopup::Dataset, row.record);
    }
    return;
  }
  row.patient->SelectedChild = row.record;
  state.SetSelected(row.patient, row.record);
  view.Rebuild();
  host.DrawDisplay();
  if (right) host.OpenPopup(TTreePopup::Object, row.record);
}

bool TObjectTreeActions::Drop(const std::vector<TTreeRow>& rows, int32_t source, int32_t target)
{
  if (!IsRow(rows, source) || !IsRow(rows, target)) return false;
  // The pointers are read out before anything moves, because the rows describe the order before
  // the drop and are replaced by the rebuild at the end.
  TQXPatient* fromPatient = rows[source].patient;
  TRadChild* record = rows[source].record;
  TQXPatient* toPatient = rows[target].patient;
  TRadChild* toRecord = rows[target].record;
  // A row without a record is a patient row, so the whole patient moves. A target row that is a
  // record stands for the patient it belongs to.
  if (!record) {
    if (fromPatient == toPatient) return false;
    const int32_t i = state.PatientPosition(toPatient);
    const int32_t j = state.PatientPosition(fromPatient);
    if (i < 0 || j < 0 || !state.MovePatient(j, i)) return false;
  } else if (fromPatient == toPatient) {
    if (record == toRecord) return false;
    toPatient->MoveChildToIndex(record, toRecord ? toPatient->ChildIndex(toRecord) : -1);
    state.SetSelected(toPatient, record);
  } else {
    // Ownership passes to this local pointer. Null means the patient did not hold the record, and
    // the drop ends with nothing changed.
    std::unique_ptr<TRadChild> taken = fromPatient->RemoveChildbyRef(record);
    if (!taken) return false;
    // A group member left alone in the patient it came from is no longer in a group.
    fromPatient->ReleaseLoneLockMember(taken->lockGroup);
    // Cleared only after ReleaseLoneLockMember has been given the old group number, and before the
    // record joins a patient where that number could belong to another group.
    taken->lockGroup = 0;
    // Dropped on a record, it goes in at that record's index; dropped on the patient row, at index
    // 0. The plain record pointer stays usable afterwards, because the object only changes owner.
    toPatient->InsertChildToChildren(std::move(taken),
                                     toRecord ? toPatient->ChildIndex(toRecord) : 0);
    state.SetSelected(toPatient, record);
  }
  // The three kinds of move share these closing steps; the refused drops have returned before
  // them, so they cause no rebuild or redraw.
  view.Rebuild();
  host.PrepareMorphing();
  host.UpdateActionsAndMenus();
  host.DrawDisplay();
  return true;
}

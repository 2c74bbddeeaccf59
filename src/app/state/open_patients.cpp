/*
 * Keeps the open patients in a fixed row of owning slots, beside plain pointers to the current
 * patient, the current tracing and two reference records. Selecting goes through MakeOnlyCurrent,
 * which clears the current flags elsewhere, then marks the tracing, runs the registered window
 * refreshes and updates actions and menus. Because the pointers own nothing, RemovePatient and
 * ForgetRecord reset those that lead to what is leaving. PatientsList is a derived list that must
 * be rebuilt when the slots change order.
 */
#include "app/state/open_patients.h"

#include <algorithm>

#include "document/elements/tracing_windows.h"
#include "document/patient/patient.h"
#include "document/tracing/radiograph.h"
#include "document/tracing/xray.h"
#include "framework/program/services.h"
#include "framework/text/format_settings.h"

namespace {

// A null `except` applies the value to every tracing of the patient.
void SetTracingsCurrent(TQXPatient& aPatient, bool value, const TRadChild* except)
{
  for (const auto& child : aPatient.Children)
    if (TRadiograph* tracing = AsTracing(child.get()); tracing && tracing != except)
      tracing->SetCurrent(value);
}

bool OfAnyKind(const TRadChild& aRecord, const std::vector<TRecordKindTest>& kinds)
{
  return std::any_of(kinds.begin(), kinds.end(),
                     [&](TRecordKindTest test) { return test(aRecord); });
}

void RefreshMainWindow()
{
  MainServices().UpdateActionsAndMenus();
  MainServices().UpdateIconArea();
  MainServices().DrawDisplay();
}

}  // namespace

bool TOpenPatients::IsReferenceObjectKind(const TRadChild& aRecord) const
{
  return aRecord.IsImageRecord() || OfAnyKind(aRecord, referenceKinds);
}

void TOpenPatients::AddReferenceObjectKind(TRecordKindTest test)
{
  // Registering the same test twice leaves one entry.
  if (std::find(referenceKinds.begin(), referenceKinds.end(), test) == referenceKinds.end())
    referenceKinds.push_back(test);
}

bool IsDatasetRecord(const TRadChild& aRecord)
{
  return dynamic_cast<const TXRay*>(&aRecord) != nullptr;
}

TOpenPatients::TOpenPatients() = default;
TOpenPatients::~TOpenPatients() = default;

TQXPatient* TOpenPatients::Slot(int32_t index) const
{
  return index >= 0 && index < SlotCount ? OpenPatients[index].get() : nullptr;
}

// Ownership moves only on success; after false the caller still holds the patient. PatientsList
// and the selection are left as they were.
bool TOpenPatients::PlacePatient(int32_t index, std::unique_ptr<TQXPatient>& aPatient)
{
  if (!aPatient || index < 0 || index >= SlotCount || OpenPatients[index]) return false;
  // A patient already in a slot is refused, since two owning pointers to one object would delete
  // it twice.
  if (PatientPosition(aPatient.get()) >= 0) return false;
  OpenPatients[index] = std::move(aPatient);
  return true;
}

// Hands ownership to the caller, so ignoring the result destroys the patient. Null or a patient
// that is not open returns null and changes nothing.
std::unique_ptr<TQXPatient> TOpenPatients::RemovePatient(TQXPatient* aPatient)
{
  const int32_t position = PatientPosition(aPatient);
  if (position < 0) return nullptr;
  // These tests read the records' parents, so they run while the patient and its records still
  // exist.
  if (CurrentPatient == aPatient) CurrentPatient = nullptr;
  if (CurrentRadiograph && CurrentRadiograph->parent == aPatient) CurrentRadiograph = nullptr;
  if (ReferenceObject && ReferenceObject->parent == aPatient) ReferenceObject = nullptr;
  if (ReferenceDataset && ReferenceDataset->parent == aPatient) ReferenceDataset = nullptr;
  for (const auto& child : aPatient->Children) child->linkedBy.Clear();
  std::unique_ptr<TQXPatient> removed = std::move(OpenPatients[position]);
  // Closes the gap and keeps the order: A, empty, C becomes A, C, empty. Positions after the gap
  // therefore shift down by one.
  std::stable_partition(OpenPatients.begin(), OpenPatients.end(),
                        [](const auto& slot) { return slot != nullptr; });
  // The first remaining patient is selected, whichever one was current before.
  if (OpenPatients[0]) SetSelected(OpenPatients[0].get(), nullptr);
  RefreshPatientsList();
  return removed;
}

bool TOpenPatients::MovePatient(int32_t fromIndex, int32_t toIndex)
{
  if (!Slot(fromIndex) || toIndex < 0 || toIndex >= SlotCount) return false;
  // Keeps the target within the occupied slots, which start at 0 without gaps: with three
  // patients, target 7 becomes 2.
  toIndex = std::min(toIndex, NumberOfPatients() - 1);
  auto from = OpenPatients.begin() + fromIndex;
  auto to = OpenPatients.begin() + toIndex;
  // The patients between the two positions shift by one. From A B C D, moving 0 to 2 gives B C A
  // D, and moving 3 to 1 gives A D B C.
  if (fromIndex < toIndex)
    std::rotate(from, from + 1, to + 1);
  else
    std::rotate(to, from, from + 1);
  RefreshPatientsList();
  return true;
}

// Must run while the record is still alive, as it reads the record and its parent. It refreshes no
// window and picks no replacement.
void TOpenPatients::ForgetRecord(TRadChild* aRecord)
{
  if (!aRecord) return;
  aRecord->linkedBy.Clear();
  if (CurrentRadiograph == aRecord) CurrentRadiograph = nullptr;
  if (ReferenceObject == aRecord) ReferenceObject = nullptr;
  if (ReferenceDataset == aRecord) ReferenceDataset = nullptr;
  if (TQXPatient* patient = aRecord->parent) {
    if (patient->SelectedChild == aRecord) patient->SelectedChild = nullptr;
    if (patient->CurrentRad == aRecord) patient->CurrentRad = nullptr;
  }
}

// CurrentPatient changes only if `current` is found in a slot. With a null `keep` the current
// patient's own tracings keep their flags, which SetSelected then settles itself.
void TOpenPatients::MakeOnlyCurrent(TQXPatient* current, const TRadChild* keep)
{
  for (const auto& slot : OpenPatients) {
    if (!slot) continue;
    if (slot.get() == current) {
      CurrentPatient = current;
      current->Current = true;
      if (keep) SetTracingsCurrent(*current, false, keep);
    } else {
      slot->Current = false;
      SetTracingsCurrent(*slot, false, nullptr);
    }
  }
}

// Without a patient, the child's parent is used. A child that is no tracing becomes the selected
// child but leaves CurrentRad alone, so the patient's earlier tracing becomes the current one
// again.
void TOpenPatients::SetSelected(TQXPatient* thePat, TRadChild* theChild)
{
  if (!thePat && !theChild) return;
  if (!thePat) thePat = theChild->parent;
  if (!thePat) return;
  MakeOnlyCurrent(thePat, nullptr);
  if (theChild) {
    thePat->SelectedChild = theChild;
    if (TRadiograph* tracing = AsTracing(theChild)) {
      thePat->CurrentRad = tracing;
      tracing->SetCurrent(true);
      SetTracingsCurrent(*thePat, false, tracing);
    }
  }
  CurrentRadiograph = AsTracing(thePat->CurrentRad);
  if (CurrentRadiograph) {
    CurrentRadiograph->SetCurrent(true);
    TracingAlignment().UpdateAlignTracingWindow(*CurrentRadiograph);
  }
  UpdateAllOpenWindows();
  MainServices().UpdateActionsAndMenus();
}

// Unlike SetSelected, this leaves the patient's SelectedChild unchanged.
void TOpenPatients::SetCurrent(TRadiograph* curObj)
{
  if (!curObj || !curObj->parent) return;
  MakeOnlyCurrent(curObj->parent, curObj);
  CurrentRadiograph = curObj;
  curObj->SetCurrent(true);
  curObj->parent->CurrentRad = curObj;
  UpdateAllOpenWindows();
  MainServices().UpdateActionsAndMenus();
}

void TOpenPatients::UpdateAllOpenWindows()
{
  // A copy: a refresh may make a window that registers its own.
  const auto refreshes = openWindowRefreshes;
  for (const auto& [step, refresh] : refreshes) refresh();
}

void TOpenPatients::AddOpenWindowRefresh(TOpenWindowStep step, std::function<void()> refresh)
{
  // upper_bound places the entry after those of the same step, so refreshes run by step and,
  // within one step, in the order they were added.
  const auto after = std::upper_bound(
      openWindowRefreshes.begin(), openWindowRefreshes.end(), step,
      [](TOpenWindowStep s, const auto& entry) { return s < entry.first; });
  openWindowRefreshes.insert(after, {step, std::move(refresh)});
}

bool TOpenPatients::ObjectSetRef(TRadChild* aRecord, bool flag)
{
  if (!aRecord) return false;
  TRadChild** reference = nullptr;
  // The reference object test comes first, so a dataset whose kind is also registered there would
  // become ReferenceObject.
  if (IsReferenceObjectKind(*aRecord))
    reference = &ReferenceObject;
  else if (IsDatasetRecord(*aRecord))
    reference = &ReferenceDataset;
  if (!reference) return false;
  // Nothing to change gives false and no refresh. Clearing a record that is not the reference also
  // ends here, so another record's reference stays.
  if (flag == (*reference == aRecord)) return false;
  *reference = flag ? aRecord : nullptr;
  UpdateAllOpenWindows();
  RefreshMainWindow();
  return true;
}

TRadiograph* TOpenPatients::theReference() const
{
  // static_cast checks nothing at run time, so the dataset test has to come before it.
  return ReferenceDataset && IsDatasetRecord(*ReferenceDataset)
             ? static_cast<TRadiograph*>(ReferenceDataset)
             : nullptr;
}

// Searches either the current patient or all the others. The result is the last match, so it is
// the only one just when `count` is 1.
TRadChild* TOpenPatients::OnlyVisibleCandidate(const std::vector<TRecordKindTest>& kinds,
                                               bool currentPatient, int32_t& count) const
{
  TRadChild* found = nullptr;
  count = 0;
  for (const auto& slot : OpenPatients) {
    if (!slot || (slot.get() == CurrentPatient) != currentPatient) continue;
    for (const auto& child : slot->Children)
      if (child->visible() && OfAnyKind(*child, kinds)) {
        found = child.get();
        ++count;
      }
  }
  return found;
}

// An empty list asks for nothing and succeeds. An existing reference is never replaced: it either
// fits one of the kinds or the call fails.
bool TOpenPatients::SelectObjectClassAsReference(const std::vector<TRecordKindTest>& kinds)
{
  if (kinds.empty()) return true;
  if (ReferenceObject) return OfAnyKind(*ReferenceObject, kinds);
  int32_t count = 0;
  TRadChild* candidate = OnlyVisibleCandidate(kinds, true, count);
  // Other patients are searched only when the current one has no candidate. None there and one
  // elsewhere picks that one; two in the current patient fail at once.
  if (count == 0) candidate = OnlyVisibleCandidate(kinds, false, count);
  if (count != 1) return false;
  ObjectSetRef(candidate, true);
  MainServices().PostToConsole(Format("Reference Object set to %s.", {candidate->name}), 0, -1);
  return true;
}

int32_t TOpenPatients::PatientPosition(const TQXPatient* curObj) const
{
  if (!curObj) return -1;
  for (int32_t i = 0; i < SlotCount; ++i)
    if (OpenPatients[i].get() == curObj) return i;
  return -1;
}

// The search starts at n itself and runs towards higher indexes; a negative n starts at 0, and -1
// means no free slot from there on.
int32_t TOpenPatients::EmptyPlaceAtBelow(int32_t n) const
{
  for (int32_t i = std::max(n, 0); i < SlotCount; ++i)
    if (!OpenPatients[i]) return i;
  return -1;
}

int32_t TOpenPatients::NumberOfEmptyPlaces() const
{
  return static_cast<int32_t>(std::count(OpenPatients.begin(), OpenPatients.end(), nullptr));
}

int32_t TOpenPatients::NumberOfPatients() const
{
  return SlotCount - NumberOfEmptyPlaces();
}

void TOpenPatients::RefreshPatientsList()
{
  PatientsList.clear();
  for (const auto& slot : OpenPatients)
    if (slot) PatientsList.push_back(slot.get());
}

// Reads the slots directly, so the result does not depend on PatientsList being up to date.
std::vector<TQXPatient*> OpenPatientsInOrder(const TOpenPatients& open)
{
  std::vector<TQXPatient*> patients;
  for (int32_t slot = 0; slot < TOpenPatients::SlotCount; ++slot)
    if (TQXPatient* patient = open.Slot(slot)) patients.push_back(patient);
  return patients;
}

/*
 * Moves tracings by the movements a template's superimposition or orientation works out from their
 * points. Superimposing checks the points of the fixed dataset once, then handles the others one
 * at a time, so a dataset that fails is reported on the console and the rest still move.
 * Orientating looks at a single tracing and applies its movements through DoTheMovement, as
 * superimposing does; OrientateCurrent instead redoes them directly on the tracing.
 */
#include "app/commands/tracing/superimpose_orient.h"

#include <memory>
#include <vector>

#include "app/commands/movement_form.h"
#include "app/commands/tracing/object_placement.h"
#include "app/commands/tracing/tracing_questions.h"
#include "app/state/open_patients.h"
#include "document/analysis/xr_orient.h"
#include "document/analysis/xr_supimp.h"
#include "document/elements/movement.h"
#include "document/patient/patient.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/program/services.h"
#include "framework/widgets/control_helpers.h"

namespace {

// The GetKind value of orientations that are passed over when one is picked without a name,
// offered in the list or applied on opening. Orientate still accepts one that is asked for by
// name.
constexpr int32_t AlignToImageKind = 5;

// Another record of the patient in the same lock group is a tracing.
bool LockedToTracing(const TQXPatient& patient, const TRadChild& record)
{
  // Group 0 means not locked, so two records that both hold 0 do not count as locked together.
  if (record.lockGroup == 0) return false;
  for (const auto& other : patient.Children)
    if (other.get() != &record && other->lockGroup == record.lockGroup && other->IsTracingRecord())
      return true;
  return false;
}

// Registers one dataset on theCur, or posts why it cannot be.
void SuperimposeOne(TOpenPatients& open, TXRSupimp& s, TRadiograph& theCur,
                    const TQXPatient& patient, TXRay& dataset)
{
  if (LockedToTracing(patient, dataset)) {
    MainServices().PostToConsole("Dataset \"" + dataset.Title() +
                                     "\" could not be superimposed because it is locked to "
                                     "another dataset.",
                                 1, -1);
    return;
  }
  std::vector<std::unique_ptr<TMovement>> moves;
  // The movements are collected first and applied only when Movements succeeds, so a dataset that
  // fails receives none of them.
  if (!s.Movements(theCur, dataset, moves)) {
    MainServices().PostToConsole("Dataset \"" + dataset.Title() +
                                     "\" could not be superimposed because some points are "
                                     "not valid.",
                                 1, -1);
    return;
  }
  for (const auto& move : moves) DoTheMovement(open, *move, dataset);
}

TXROrient* OrientNamed(TRadiograph& aRad, const std::string& name)
{
  // The cast is unchecked and relies on the xrOrient lookup yielding only orientations; a null
  // result stays null.
  return static_cast<TXROrient*>(aRad.FindElement(name, xrOrient));
}

}  // namespace

void SuperimposeOnCurrentDataset(TOpenPatients& open, TTracingQuestions& ask,
                                 const std::string& supimpName)
{
  TRadiograph* cur = open.CurrentRadiograph;
  if (!cur) return;
  auto* s = static_cast<TXRSupimp*>(cur->FindElement(supimpName, xrSupImp));
  if (!s) return;
  // Tested before the loop because every dataset is registered on these same points: one message
  // instead of one per dataset.
  if (!s->ValidPoints(cur)) {
    ask.ShowMessage("Cannot superimpose. Points not valid.", "", TMessageIcon::None);
    return;
  }
  const TWaitCursor wait;
  for (int32_t slot = 0; slot < TOpenPatients::SlotCount; ++slot) {
    TQXPatient* patient = open.Slot(slot);
    if (!patient || !patient->Visible) continue;
    for (int32_t i = 0; i < patient->ChildCount(); ++i) {
      auto* dataset = dynamic_cast<TXRay*>(patient->Child(i));
      if (dataset && dataset->visible() && dataset != cur && !dataset->Digitizing)
        SuperimposeOne(open, *s, *cur, *patient, *dataset);
    }
  }
  cur->TransferTo();
  MainServices().DrawDisplay();
}

void SuperimposeOnReference(TOpenPatients& open)
{
  TRadiograph* ref = AsTracing(open.ReferenceDataset);
  TQXPatient* patient = open.CurrentPatient;
  // The empty test has to precede front(), which is undefined on an empty list.
  if (!ref || !patient || !ref->xRType || ref->xRType->Supimps.empty()) return;
  auto* s = static_cast<TXRSupimp*>(ref->xRType->Supimps.front().get());
  if (!s) return;
  if (!s->ValidPoints(ref)) {
    MainServices().PostToConsole("Cannot superimpose. Points not valid.", 2, -1);
    return;
  }
  const TWaitCursor wait;
  for (int32_t i = 0; i < patient->ChildCount(); ++i) {
    auto* dataset = dynamic_cast<TXRay*>(patient->Child(i));
    if (dataset && dataset != ref && !dataset->Digitizing)
      SuperimposeOne(open, *s, *ref, *patient, *dataset);
  }
  MainServices().DrawDisplay();
}

void Orientate(TOpenPatients& open, TTracingQuestions& ask, TRadiograph* aRad,
               std::string aOrientName, bool silent)
{
  if (!aRad) return;
  if (aOrientName.empty() && aRad->xRType)
    for (const auto& element : aRad->xRType->Orients)
      if (static_cast<TXROrient&>(*element).GetKind() != AlignToImageKind)
        aOrientName = element->name;
  TXROrient* o = OrientNamed(*aRad, aOrientName);
  if (!o) {
    MainServices().PostToConsole("'" + aOrientName + "': No such Orientation found.", 2, -1);
    return;
  }
  if (!o->ValidPoints(aRad)) {
    MainServices().PostToConsole("Cannot orientate. Points not valid.", 2, -1);
    if (!silent) ask.ShowMessage("Cannot orientate. Points not valid.", "", TMessageIcon::None);
    return;
  }
  for (const auto& move : o->Movements(*aRad)) DoTheMovement(open, *move, *aRad);
  MainServices().UpdateActionsAndMenus();
  aRad->UpdateMarkers();
  MainServices().DrawDisplay();
}

void OrientateSelect(TOpenPatients& open, TTracingQuestions& ask)
{
  TRadiograph* cur = open.CurrentRadiograph;
  if (!cur || !cur->xRType) return;
  std::vector<std::string> names;
  // The chosen index counts in this filtered list, not in Orients. With A, one of kind 5, then B,
  // the list is A, B; choice 1 is B, although B is at 2 in Orients. Passing the name on avoids
  // converting the index.
  for (const auto& element : cur->xRType->Orients)
    if (static_cast<TXROrient&>(*element).GetKind() != AlignToImageKind)
      names.push_back(element->name);
  if (names.empty()) {
    ask.ShowMessage("No Orientations are available.", "", TMessageIcon::None);
    return;
  }
  const std::optional<int32_t> chosen = ask.ChooseOne("Select Orientation:", names);
  if (chosen && *chosen >= 0 && *chosen < static_cast<int32_t>(names.size()))
    Orientate(open, ask, cur, names[static_cast<size_t>(*chosen)], false);
}

void OrientateAllDatasets(TOpenPatients& open, TTracingQuestions& ask)
{
  TQXPatient* patient = open.CurrentPatient;
  if (!patient) return;
  // The empty name lets each tracing use its own template's orientation, and as silent is false,
  // each one with invalid points shows its own message box before the next is tried.
  for (int32_t i = 0; i < patient->ChildCount(); ++i)
    if (TRadiograph* tracing = AsTracing(patient->Child(i)))
      Orientate(open, ask, tracing, "", false);
}

void OrientateCurrent(TOpenPatients& open)
{
  TRadiograph* cur = open.CurrentRadiograph;
  if (!cur || !cur->xRType || cur->xRType->Orients.empty()) return;
  auto& o = static_cast<TXROrient&>(*cur->xRType->Orients.front());
  // Only the first orientation is considered here, while Orientate with an empty name takes the
  // last. If the first is of kind 5, later ones are not tried.
  if (o.GetKind() == AlignToImageKind || !o.ValidPoints(cur)) return;
  {
    // The inner braces end the wait cursor before the windows are refreshed.
    const TWaitCursor wait;
    for (const auto& move : o.Movements(*cur)) move->RedoAndKeep(*cur);
  }
  // The movement history shows the new steps.
  TMovementForm::RefreshShown();
  MainServices().UpdateActionsAndMenus();
  cur->UpdateMarkers();
}

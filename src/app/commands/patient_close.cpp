/*
 * Closes open patients and asks about unsaved changes, both for the Close commands and before the
 * program ends. ActionCloseExecute picks the patients and hands them to PatientClose, which
 * prompts, drops clipboard references into the patient, takes it out of its slot, frees it and
 * refreshes the windows. AskAndSave runs the same prompt but closes nothing.
 */
#include "app/commands/patient_close.h"

#include <vector>

#include "app/commands/patient_questions.h"
#include "app/state/open_patients.h"
#include "document/elements/element_clipboard.h"
#include "document/patient/patient.h"
#include "document/tracing/xray_type.h"
#include "framework/program/services.h"

bool ForceCloseAll = false;

bool PatientClose(TOpenPatients& open, TPatientQuestions& ask, TQXPatient* aPat, bool askToSave)
{
  if (!aPat || open.PatientPosition(aPat) < 0) return false;
  // ForceCloseAll is tested after the prompt, so a forced close still asks and only the cancelled
  // answer is overruled.
  if (askToSave && aPat->GetDeepDirty() &&
      !ask.AskToSave(*aPat, nullptr, sdmPackOrSeparate, scmClose) && !ForceCloseAll)
    return false;
  // An element put aside for pasting goes with the template it came from.
  if (CopiedElementTemplate && CopiedElementTemplate->parent == aPat) {
    CopiedElement = nullptr;
    CopiedElementTemplate = nullptr;
  }
  // RemovePatient clears the current and reference objects of the patient, packs the
  // slots and selects slot 0's patient.
  std::unique_ptr<TQXPatient> closed = open.RemovePatient(aPat);
  // The patient is destroyed here rather than at the end of the function, so the refreshes below
  // run after it is gone.
  closed.reset();
  MainServices().UpdateActionsAndMenus();
  MainServices().UpdateIconArea();
  open.UpdateAllOpenWindows();
  MainServices().DrawDisplay();
  return true;
}

void ActionCloseExecute(TOpenPatients& open, TPatientQuestions& ask, bool closeAll)
{
  // The pointers are collected first because each removal packs the slots: closing slot 0 during
  // the walk would move the next patient into it and the loop would pass it by.
  std::vector<TQXPatient*> toClose;
  if (closeAll) {
    for (int32_t i = 0; i < TOpenPatients::SlotCount; ++i)
      if (TQXPatient* p = open.Slot(i)) toClose.push_back(p);
  } else if (open.CurrentPatient) {
    toClose.push_back(open.CurrentPatient);
  }
  for (TQXPatient* p : toClose) PatientClose(open, ask, p, true);
}

bool AskAndSave(TOpenPatients& open, TPatientQuestions& ask)
{
  for (int32_t i = 0; i < TOpenPatients::SlotCount; ++i) {
    TQXPatient* p = open.Slot(i);
    if (p && p->GetDeepDirty() && !ask.AskToSave(*p, nullptr, sdmPackOrSeparate, scmClose))
      return false;
  }
  return true;
}

/*
 * Connects the patient commands to the functions that do the work. RegisterPatientCommands stores
 * a handler for each command id, and the handlers run the new, open, save and close code on the
 * window's patients. The handlers hold the window and the dialog by reference, so both must
 * outlive the registered commands.
 */
#include "app/commands/patient_commands.h"

#include "app/commands/command_host.h"
#include "app/commands/patient_browser.h"
#include "app/commands/patient_close.h"
#include "app/commands/patient_open.h"
#include "app/commands/patient_save.h"
#include "app/commands/tracing/dataset_commands.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "document/tracing/radiograph.h"
#include "document/tracing/xray.h"

void NewPatientFromDialog(TCommandContext& window, TNewPatientDialog& dialog, bool withDataset)
{
  TNewPatientFields fields;
  if (!dialog.AskNewPatient(fields, withDataset)) return;
  TOpenPatients& open = window.OpenPatients();
  TQXPatient* patient = CreateNewPatient(open, fields);
  // Without a free slot only the message is posted. Digitizing starts only when the current
  // radiograph is a TXRay whose parent is the new patient, so a radiograph of another patient is
  // left alone.
  if (!patient) {
    window.PostToConsole("No free patient slot: close a patient first.", 1);
  } else if (fields.withDataset && dynamic_cast<TXRay*>(open.CurrentRadiograph) &&
             open.CurrentRadiograph->parent == patient) {
    // The patient's first dataset is digitized at once, as a dataset made by New Dataset.
    StartDigitizingNewDataset(open, window.TracingQuestions(), window.Tablet());
    window.UpdateIconArea();
    window.UpdateActionsAndMenus();
    window.DrawDisplay();
  }
  window.PostCurrentPatient();
}

void ClosePatients(TCommandContext& window, bool closeAll)
{
  // The counts before and after tell whether anything was closed. With three patients and one
  // cancelled prompt under Close All the count goes from 3 to 1 and the tool is reset; a single
  // cancelled Close leaves it equal and the tool stays.
  const int32_t before = window.OpenPatients().NumberOfPatients();
  ActionCloseExecute(window.OpenPatients(), window.PatientQuestions(), closeAll);
  // A closed patient takes the current tool's work with it.
  if (window.OpenPatients().NumberOfPatients() < before) window.ChooseTool(ActionId::ActionNone);
  window.PostCurrentPatient();
}

void RegisterPatientCommands(TCommandRegistry& commands, TCommandContext& window,
                             TNewPatientDialog& dialog)
{
  commands.Register(ActionId::ActionNewPatient,
                    [&window, &dialog] { NewPatientFromDialog(window, dialog, true); });
  commands.Register(ActionId::ActionOpenPatient, [&window] {
    // A result of 0 or less skips the fitting, but the console line is posted either way.
    if (ActionOpenExecute(window.OpenPatients(), window.PatientQuestions(), window.DialogParent()) >
        0)
      window.FitAfterLoading();
    window.PostCurrentPatient();
  });
  // saveInto is captured by value because the loop variable no longer exists when the handler
  // runs.
  for (const bool saveInto : {false, true})
    commands.Register(
        saveInto ? ActionId::ActionSaveInto : ActionId::ActionSave, [&window, saveInto] {
          ActionSaveExecute(window.OpenPatients(), window.PatientQuestions(), saveInto);
          window.PostCurrentPatient();
        });
  commands.Register(ActionId::ActionClose, [&window] { ClosePatients(window, false); });
  commands.Register(ActionId::ActionCloseAll, [&window] { ClosePatients(window, true); });
}

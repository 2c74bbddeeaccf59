#pragma once

class TCommandContext;
class TCommandRegistry;
struct TNewPatientFields;

// The window's New Patient dialog.
class TNewPatientDialog {
public:
  virtual ~TNewPatientDialog() = default;
  // Asks the fields of a new patient (with withDataset, also of its first dataset; without
  // it the dialog says that a patient must hold the object being loaded); false when the
  // user cancelled.
  virtual bool AskNewPatient(TNewPatientFields& fields, bool withDataset) = 0;
};

// "New Patient...", "Open Patient..." (the patient-file browser), "Pack and Save" (to the
// patient's file when it has one), "Save..." (the save prompt, as for a patient without a
// file), "Close" and "Close All"; each posts a console line naming the current patient
// afterwards.
void RegisterPatientCommands(TCommandRegistry& commands, TCommandContext& window,
                             TNewPatientDialog& dialog);

// The New Patient command: the dialog, then the patient in the lowest empty slot, made
// current (and its first dataset, whose digitizing starts at once); a console line names
// the current patient afterwards.
void NewPatientFromDialog(TCommandContext& window, TNewPatientDialog& dialog, bool withDataset);
// "Close" of the current patient, or "Close All", each asking to save what changed.
void ClosePatients(TCommandContext& window, bool closeAll);

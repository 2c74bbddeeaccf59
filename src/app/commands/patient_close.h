#pragma once

class TOpenPatients;
class TPatientQuestions;
class TQXPatient;

// Set only while the command line's "close all" runs: the save prompt has no Cancel and a
// cancelled prompt closes the patient all the same.
extern bool ForceCloseAll;

// Closes one open patient: asks to save first (askToSave and unsaved changes; Cancel
// keeps it open unless ForceCloseAll), clears every reference to it and its records,
// frees it, moves the later patients up and makes the patient of slot 0 current.
// Returns true when the patient was closed.
bool PatientClose(TOpenPatients& open, TPatientQuestions& ask, TQXPatient* aPat, bool askToSave);

// "Close" (the current patient) and "Close All" (every slot in order). A patient whose
// prompt was cancelled stays open; the others are still closed.
void ActionCloseExecute(TOpenPatients& open, TPatientQuestions& ask, bool closeAll);

// Before the program ends: the save prompt for every patient with unsaved changes, in
// slot order; false as soon as one is cancelled.
bool AskAndSave(TOpenPatients& open, TPatientQuestions& ask);

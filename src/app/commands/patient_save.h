#pragma once

class TOpenPatients;
class TPatientQuestions;
class TQXPatient;

// Saves a patient to its patients XML file: replaces its block (after asking, when
// checkExisting finds it) or adds it. With saveObjects the linked objects are first
// written under new names into the patient's objects folder; the patients file is then
// replaced in one atomic step, and only after that are the folder's older object files
// removed (files of records that were not loaded or not saved again are kept). A failed
// write leaves the file, the old object files and the records' links as they were. With
// saveBackupXML and saveObjects the patient is also written alone to "Patient.xml" in the
// objects folder. Messages go to the console and, unless consoleOnlyErrors, to message
// boxes. The patients file is read and written at most once. True when it was saved.
// A template patient goes to its template file: a ".qxr" file is offered the switch to
// ".qxrx", an existing file a numbered backup copy; afterwards, when open (given) holds
// datasets of other patients using the saved template the user is told to reload them,
// otherwise the loaded copy is dropped so that the next dataset reads the saved file.
bool SavePatientComplete(TPatientQuestions& ask, TQXPatient* aPat, bool saveObjects,
                         bool checkExisting, bool consoleOnlyErrors, bool saveBackupXML,
                         const TOpenPatients* open = nullptr);

// "Pack and Save" (saveInto false) saves the current patient to its file; "Save..." and a
// patient with no file show the save prompt instead.
void ActionSaveExecute(TOpenPatients& open, TPatientQuestions& ask, bool saveInto);

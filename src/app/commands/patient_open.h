#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TOpenPatients;
class TPatientQuestions;
class TQXPatient;
class TRadiograph;

// The patient commands read the settings "Default File" (the patients file of created
// patients and of loads naming none), "Default DOB" and "Default Sex" (patients created by
// automation) from `RadiographSettings`, and search the image folder `ImagePath` for
// linked files that have moved; automation's default-path properties read and replace
// them.

// Reading into the current patient instead of into new patients (the browser's "Load
// Datasets"); set by the open commands before each load.
extern bool LoadIntoCurrentPatient;

// Patients made by automation, the command line and scripts: no free slot gives -1 (or
// null) and makes nothing; otherwise the patient goes into the lowest empty slot, becomes
// current, gets the identity and the "Default File" as its file. The slot is returned.
// NewPatientByCommand takes its birth date ("Default DOB" in the user's locale, today when
// it is no date) and sex from the defaults; NewPatientByCommandExt reads dob as
// "yyyy-mm-dd" when it holds "-", else as the digits yyyymmdd, each part that is no
// number taking today's; CreatePatient reads dob as "yyyy-mm-dd".
int32_t NewPatientByCommand(TOpenPatients& open, const std::string& theID,
                            const std::string& theName);
int32_t NewPatientByCommandExt(TOpenPatients& open, const std::string& theID,
                               const std::string& theName, const std::string& dob, bool sex);
TQXPatient* CreatePatient(TOpenPatients& open, const std::string& theID, const std::string& theName,
                          const std::string& dob, bool sex);

// Adds a dataset of the template (name, file) to the current patient and makes it the
// patient's current record: 0 done, -2 the template could not be given (the dataset is
// removed again), -3 no current patient. Neither redraws nor updates the actions.
int32_t NewXRayBasic(TOpenPatients& open, const std::string& aType, const std::string& aFileName,
                     bool silent);

// What the patient and dataset properties dialogs give "New Patient..." and "New
// Dataset...": texts as typed (dates and the magnification in the user's locale).
struct TNewPatientFields {
  std::string id, name, dateOfBirth, fileName;
  bool female = true;
  bool withDataset = false;
  std::string templateName, templateFile;
  std::string dateTaken, comments, magnification;
};

// "New Patient..." after its dialog closed with OK: the patient goes into the lowest empty
// slot and becomes current; with withDataset it gets a dataset of the chosen template,
// which becomes the current dataset. Texts that are no date or number leave the values
// as made. Null, making nothing, when no slot is free.
TQXPatient* CreateNewPatient(TOpenPatients& open, const TNewPatientFields& fields);
// "New Dataset..." after its dialog closed with OK: a dataset of the chosen template for
// the current patient, made the current dataset. Returns NewXRayBasic's result.
int32_t NewDatasetFromFields(TOpenPatients& open, const TNewPatientFields& fields);

// Frees the loaded templates that no dataset of an open patient uses.
void PurgeTypesList(const TOpenPatients& open);

// The background image an old datasets line or text template names (OV_ImageFileName),
// as an image record of target placed the way the file stores it: pixels scaled, then
// turned about z, then moved. Nothing when the name is empty. Its pixels are read with the
// other linked records.
void AddOverlayImageRecord(TQXPatient& target, const TRadiograph& tracing);

// Reads the files of the patient's linked objects: each found where it was stored or under
// the first of the folders that holds it (the console says where when it moved), an image
// without taking patient data from its DICOM tags, a mesh or point cloud under the gauge,
// a volume only when "Load Linked Volumes" says so (it becomes the selected record). An
// object whose file is found nowhere stays without its data.
void LoadLinkedRecordFiles(TOpenPatients& open, TQXPatient& target,
                           const std::vector<std::string>& folders);

// Reads the patients with the given row numbers of a patients file into the lowest empty
// slots (or, with LoadIntoCurrentPatient, into the current patient) and loads the files
// of their linked objects. Stops silently when no slot is free. A patient that fails to
// read never takes a slot and is reported unless silent. A patient that is already open
// is read all the same and the user is warned that two copies are open. Returns the
// number of patients read; when none, the negated status of the last failure, or 0.
int32_t MainOpenPatientArray(TOpenPatients& open, TPatientQuestions* ask,
                             const std::string& aFileName, const std::vector<int32_t>& indexes,
                             bool silent);

// Row numbers of the patients of a file whose name and ID match (whole texts, or parts
// with flagPartial; an empty name or ID matches every patient); the line numbers of an
// old datasets file whose name matches. Empty when the file cannot be read.
std::vector<int32_t> GetRecordsByData(const std::string& aFileName, const std::string& strName,
                                      const std::string& strID, bool flagPartial);

// Opens the matching patients of a file ("Default File" when strFileName is empty),
// silently; linked objects only with flagLoadChild. Returns as MainOpenPatientArray (0
// when nothing matched).
int32_t OpenPatientByData(TOpenPatients& open, const std::string& strFileName,
                          const std::string& strName, const std::string& strID, bool flagLoadChild,
                          bool flagPartial);

#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/state/image_format_readers.h"

class TQXPatient;
class TRadChild;
class TRadiograph;

// A test on a record's kind, standing for one record class in a list of classes.
using TRecordKindTest = bool (*)(const TRadChild&);

// The folders the open dialogs start in for the rest of the session: each empty until its
// dialog first opens (it then starts in its default folder), then the folder of the file
// last chosen in it.
struct TOpenFolders {
  std::string images;  // "Select file" of the image open
  std::string meshes;  // meshes and point clouds
  std::string volumes;  // volume files and DICOM folders
  std::string textures;  // "Load Texture" of a mesh
};

// The tool windows that follow the current objects, in the order they are refreshed.
enum class TOpenWindowStep {
  movements,
  moveDetailed,
  warpTPS,
  tpsGrids,
  timeline,
  transferFunction,
  extendedReport,
  objectPosition,
  meshHoles,
  morphInteractive,
  meshAlign,
  meshIsolines,
  meshAttrColours,
  meshAttrSelect,
};

// A dataset (not a template).
bool IsDatasetRecord(const TRadChild& aRecord);

// The working set of the program: up to ten open patients in fixed slots, the current
// patient and dataset, and the reference object and dataset. Every command, tool window
// and automation call reads it to find what it acts on. It owns the patients in its
// slots. Used on the user-interface thread only.
class TOpenPatients {
public:
  static constexpr int32_t SlotCount = 10;

  TOpenPatients();
  ~TOpenPatients();
  TOpenPatients(const TOpenPatients&) = delete;
  TOpenPatients& operator=(const TOpenPatients&) = delete;

  // The patient in a slot (0..9), null for an empty slot or an index outside.
  TQXPatient* Slot(int32_t index) const;
  // Puts a patient into an empty slot and keeps ownership; false (the patient is
  // returned untouched through the argument) when the slot is taken or outside, or the
  // patient already stands in a slot.
  bool PlacePatient(int32_t index, std::unique_ptr<TQXPatient>& aPatient);
  // Takes a patient out: clears the current and reference objects that belong to it and
  // empties every link to its records (record_link.h: the slices and windows of every
  // patient that hold one), packs the remaining patients to the front and, when one
  // remains, selects slot 0's. Null when the patient stands in no slot.
  std::unique_ptr<TQXPatient> RemovePatient(TQXPatient* aPatient);
  // Moves the patient of one slot to another, shifting those between; the occupied
  // slots stay a prefix. False for an empty or outside slot.
  bool MovePatient(int32_t fromIndex, int32_t toIndex);
  // Clears the current dataset and the references when they are this record and empties
  // every link to it (before a single record is closed).
  void ForgetRecord(TRadChild* aRecord);

  // Makes a patient (or the record's patient) current and the record its selected one.
  void SetSelected(TQXPatient* thePat, TRadChild* theChild);
  // Makes a dataset or template the current one of its patient and that patient current.
  void SetCurrent(TRadiograph* curObj);
  // Refreshes the tool windows that show the current objects, in step order.
  void UpdateAllOpenWindows();
  // Records that can be the reference object: the targets of curve projection, curve
  // fitting, mesh tools and alignment (images, and the kinds their owners install at
  // start: meshes, volumes and volume slices).
  bool IsReferenceObjectKind(const TRadChild& aRecord) const;
  // Adds a kind of record that can be the reference object.
  void AddReferenceObjectKind(TRecordKindTest test);
  // Sets (flag true) or clears the reference object or dataset; true when it changed.
  bool ObjectSetRef(TRadChild* aRecord, bool flag);
  // The reference dataset; null when none is set or it is a template.
  TRadiograph* theReference() const;
  // Makes sure the reference object is of one of the kinds, choosing the only visible
  // candidate of the current patient, or else of the other patients, automatically.
  bool SelectObjectClassAsReference(const std::vector<TRecordKindTest>& kinds);

  int32_t PatientPosition(const TQXPatient* curObj) const;
  int32_t EmptyPlaceAtBelow(int32_t n) const;
  int32_t NumberOfEmptyPlaces() const;
  int32_t NumberOfPatients() const;
  void RefreshPatientsList();

  // Tool windows that follow the current objects register their refresh here, at their
  // window's step.
  void AddOpenWindowRefresh(TOpenWindowStep step, std::function<void()> refresh);

  std::vector<TQXPatient*> PatientsList;
  TQXPatient* CurrentPatient = nullptr;
  TRadiograph* CurrentRadiograph = nullptr;
  TRadChild* ReferenceObject = nullptr;
  TRadChild* ReferenceDataset = nullptr;
  TOpenFolders OpenFolders;
  // The readers the image commands open and reload image files with.
  TImageFormatReaders ImageReaders;

private:
  void MakeOnlyCurrent(TQXPatient* current, const TRadChild* keep);
  TRadChild* OnlyVisibleCandidate(const std::vector<TRecordKindTest>& kinds, bool currentPatient,
                                  int32_t& count) const;

  std::array<std::unique_ptr<TQXPatient>, SlotCount> OpenPatients;
  std::vector<std::pair<TOpenWindowStep, std::function<void()>>> openWindowRefreshes;
  std::vector<TRecordKindTest> referenceKinds;
};

// The open patients in slot order.
std::vector<TQXPatient*> OpenPatientsInOrder(const TOpenPatients& open);

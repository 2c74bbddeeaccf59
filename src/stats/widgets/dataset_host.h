#pragma once
// What the batch dialogs of datasets ask of the main window: the patient-file browser,
// the open patients and the reference dataset, and a place for the patients they make.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TQXPatient;
class TRadChild;
class TXRay;

struct TDatasetHost {
  // Records of a patient file chosen in the browser; false when cancelled.
  std::function<bool(std::string& fileName, std::vector<int32_t>& records)> pickRecords;
  // The reference dataset, null when the reference is no dataset.
  std::function<TXRay*()> reference;
  std::function<TQXPatient*()> currentPatient;
  std::function<TXRay*()> currentDataset;
  // The visible datasets of the visible open patients, slot by slot, record by record.
  std::function<std::vector<std::pair<TQXPatient*, TXRay*>>()> visibleDatasets;
  // Whether an open-patient slot is free.
  std::function<bool()> hasFreeSlot;
  // Opens the patient in the first free slot with select as its selected record.
  std::function<void(std::unique_ptr<TQXPatient> patient, TRadChild* select)> openPatient;
  // Appends the dataset to the current patient.
  std::function<void(std::unique_ptr<TXRay> dataset)> addToCurrent;
};

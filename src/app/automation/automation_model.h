#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "app/state/action_catalogue.h"
#include "framework/text/date_time.h"

class TAutomationHost;
class TQXPatient;
class TRadChild;

// A command an automation client asked for is disabled (or unknown): the client is told,
// nothing is done.
class EAutomationCommandDisabled : public std::runtime_error {
public:
  explicit EAutomationCommandDisabled(ActionId action);
};

// The automation object model over the main window's patients. Clients hold patients
// and records by serial number, never by address: every member looks its target up
// among the open patients first and, when it is gone, answers as a wrapper over nothing.
// Serial 0 stands for nothing.
class TAutomationModel {
public:
  explicit TAutomationModel(TAutomationHost& host) : host(host) {}

  TAutomationHost& Host() { return host; }

  // Application.
  static std::string Version();
  void Close();
  void CopyPicture();
  void CopyResults();
  void Print(int32_t printType);
  void SetAnalysisView(bool shown);
  void SetVisible(bool visible);
  int32_t SaveIniSettings();
  int32_t CreatePatient(const std::string& id, const std::string& name);
  int32_t OpenPatient(const std::string& fileName, const std::string& name, const std::string& id,
                      bool loadChildren, bool partial);
  int32_t GetDisplayMode();
  void SetDisplayMode(int32_t mode);
  void Redraw();

  // Script window: its Run command over the active tab.
  void RunActiveScript();

  // Patients collection: serials of the current patient and of a slot's patient (0 for
  // none or an index outside 0..9), and the number of occupied slots.
  uint64_t CurrentPatient();
  uint64_t PatientInSlot(int32_t index);
  int32_t PatientCount();

  // Patient.
  TQXPatient* LivePatient(uint64_t patient);
  std::string PatientName(uint64_t patient);
  void SetPatientName(uint64_t patient, const std::string& value);
  std::string PatientID(uint64_t patient);
  void SetPatientID(uint64_t patient, const std::string& value);
  bool PatientSex(uint64_t patient);
  void SetPatientSex(uint64_t patient, bool female);
  TDateTime PatientDateOfBirth(uint64_t patient);
  void SetPatientDateOfBirth(uint64_t patient, TDateTime value);
  void SetPatientCurrent(uint64_t patient);
  void ClosePatient(uint64_t patient, bool savePrompt);
  bool PatientInView(uint64_t patient);
  void SetPatientInView(uint64_t patient, bool shown);

  // Records of a patient: count, the serial at a position (0 for none), the selected.
  int32_t RecordCount(uint64_t patient);
  uint64_t RecordAt(uint64_t patient, int32_t index);
  uint64_t SelectedRecord(uint64_t patient);

  // Record (looked up among the open patients' records).
  TRadChild* LiveRecord(uint64_t record);
  TDateTime RecordDateTaken(uint64_t record);
  void SetRecordDateTaken(uint64_t record, TDateTime value);
  std::string RecordName(uint64_t record);
  void SetRecordName(uint64_t record, const std::string& value);
  // The record's kind: 0 template, 1 dataset, 2 image, 3 volume, 4 mesh, 5 point cloud,
  // 6 volume slice; -1 for any other kind and for none.
  int32_t RecordObjectType(uint64_t record);
  float RecordMagnification(uint64_t record);
  void SetRecordMagnification(uint64_t record, int32_t value);
  std::string RecordTemplateName(uint64_t record);
  void CloseRecord(uint64_t record, bool savePrompt);
  std::string RecordComments(uint64_t record);
  void SetRecordComments(uint64_t record, const std::string& value);
  void SelectRecord(uint64_t record);

private:
  void Run(ActionId action);
  void RunWhenEnabled(ActionId action);
  void MakeCurrent(TQXPatient& patient);

  TAutomationHost& host;
};

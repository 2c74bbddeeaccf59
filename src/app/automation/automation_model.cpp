#include "app/automation/automation_model.h"

#include "app/automation/automation_host.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "document/tracing/radiograph.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/program/version.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/pointcloud/point_cloud.h"
#include "volume/record/raw_volume.h"
#include "volume/slices/vol_slice.h"

EAutomationCommandDisabled::EAutomationCommandDisabled(ActionId action)
    : std::runtime_error("The command " + std::string(ActionEntry(action).name) +
                         " is not available now.")
{}

namespace {

// A client's change is marked on its target, so that closing asks about saving it.
void MarkChanged(TQXPatient& patient)
{
  patient.SetDirty(true, d_PatientChangedProp, "");
}
void MarkChanged(TRadChild& record)
{
  record.SetDirty(true, d_ChangedProperties, "");
}

}  // namespace

std::string TAutomationModel::Version()
{
  return ProgramFileVersion();
}

void TAutomationModel::Run(ActionId action)
{
  if (!host.RunCommand(action)) throw EAutomationCommandDisabled(action);
}

void TAutomationModel::RunWhenEnabled(ActionId action)
{
  host.UpdateActionsAndMenus();
  if (!host.CommandEnabled(action)) throw EAutomationCommandDisabled(action);
  Run(action);
}

void TAutomationModel::Close()
{
  RunWhenEnabled(ActionId::ActionExit);
}

void TAutomationModel::CopyPicture()
{
  host.SaveOrCopyPicture();
}

void TAutomationModel::CopyResults()
{
  RunWhenEnabled(ActionId::ActionCopyResults);
}

void TAutomationModel::Print(int32_t printType)
{
  host.UpdateActionsAndMenus();
  if (!host.CommandEnabled(ActionId::ActionQuickPrint))
    throw EAutomationCommandDisabled(ActionId::ActionQuickPrint);
  if (printType & 1) host.PrintTracing();
  if (printType & 2) host.PrintTextAnalysis();
  if (printType & 4) host.PrintExtendedAnalysis();
}

void TAutomationModel::SetAnalysisView(bool shown)
{
  host.UpdateActionsAndMenus();
  if (!host.CommandEnabled(ActionId::ActionAnalysisToggle))
    throw EAutomationCommandDisabled(ActionId::ActionAnalysisToggle);
  // The command flips the analysis and its mark: it runs only when they differ from the
  // value asked for.
  if (host.CommandChecked(ActionId::ActionAnalysisToggle) != shown)
    Run(ActionId::ActionAnalysisToggle);
}

void TAutomationModel::SetVisible(bool visible)
{
  host.SetMainWindowVisible(visible);
}

int32_t TAutomationModel::SaveIniSettings()
{
  return host.WriteIniSettingsSilently() ? 0 : -1;
}

int32_t TAutomationModel::CreatePatient(const std::string& id, const std::string& name)
{
  return host.NewPatientByCommand(id, name);
}

int32_t TAutomationModel::OpenPatient(const std::string& fileName, const std::string& name,
                                      const std::string& id, bool loadChildren, bool partial)
{
  return host.OpenPatientByData(fileName, name, id, loadChildren, partial);
}

int32_t TAutomationModel::GetDisplayMode()
{
  return host.GetDisplayMode();
}

void TAutomationModel::SetDisplayMode(int32_t mode)
{
  const int32_t wanted = mode == 3 ? 3 : 2;
  if (wanted != host.GetDisplayMode()) host.SetDisplayMode(wanted);
}

void TAutomationModel::Redraw()
{
  host.DrawDisplay();
}

void TAutomationModel::RunActiveScript()
{
  host.RunActiveScript();
}

uint64_t TAutomationModel::CurrentPatient()
{
  const TQXPatient* patient = host.OpenPatients().CurrentPatient;
  return patient ? patient->SerialNumber() : 0;
}

uint64_t TAutomationModel::PatientInSlot(int32_t index)
{
  const TQXPatient* patient = host.OpenPatients().Slot(index);
  return patient ? patient->SerialNumber() : 0;
}

int32_t TAutomationModel::PatientCount()
{
  return host.OpenPatients().NumberOfPatients();
}

TQXPatient* TAutomationModel::LivePatient(uint64_t patient)
{
  if (patient == 0) return nullptr;
  for (int32_t i = 0; i < TOpenPatients::SlotCount; ++i)
    if (TQXPatient* p = host.OpenPatients().Slot(i); p && p->SerialNumber() == patient) return p;
  return nullptr;
}

std::string TAutomationModel::PatientName(uint64_t patient)
{
  const TQXPatient* p = LivePatient(patient);
  return p ? p->GetName() : std::string();
}

void TAutomationModel::SetPatientName(uint64_t patient, const std::string& value)
{
  if (TQXPatient* p = LivePatient(patient)) {
    p->SetName(value);
    MarkChanged(*p);
  }
}

std::string TAutomationModel::PatientID(uint64_t patient)
{
  const TQXPatient* p = LivePatient(patient);
  return p ? p->GetID() : std::string();
}

void TAutomationModel::SetPatientID(uint64_t patient, const std::string& value)
{
  if (TQXPatient* p = LivePatient(patient)) {
    p->SetID(value);
    MarkChanged(*p);
  }
}

bool TAutomationModel::PatientSex(uint64_t patient)
{
  const TQXPatient* p = LivePatient(patient);
  return p && p->Sex;
}

void TAutomationModel::SetPatientSex(uint64_t patient, bool female)
{
  if (TQXPatient* p = LivePatient(patient)) {
    p->Sex = female;
    MarkChanged(*p);
  }
}

TDateTime TAutomationModel::PatientDateOfBirth(uint64_t patient)
{
  const TQXPatient* p = LivePatient(patient);
  return p ? p->DateOfBirth : 0;
}

void TAutomationModel::SetPatientDateOfBirth(uint64_t patient, TDateTime value)
{
  if (TQXPatient* p = LivePatient(patient)) {
    p->DateOfBirth = value;
    MarkChanged(*p);
  }
}

void TAutomationModel::MakeCurrent(TQXPatient& patient)
{
  host.OpenPatients().SetSelected(&patient, nullptr);
  host.UpdateIconArea();
  host.DrawDisplay();
}

void TAutomationModel::SetPatientCurrent(uint64_t patient)
{
  if (TQXPatient* p = LivePatient(patient)) MakeCurrent(*p);
}

void TAutomationModel::ClosePatient(uint64_t patient, bool savePrompt)
{
  TQXPatient* p = LivePatient(patient);
  if (!p) return;
  if (host.OpenPatients().CurrentPatient != p) MakeCurrent(*p);
  host.UpdateActionsAndMenus();
  if (!host.CommandEnabled(ActionId::ActionClose))
    throw EAutomationCommandDisabled(ActionId::ActionClose);
  if (!savePrompt) p->Dirty = false;
  Run(ActionId::ActionClose);
}

bool TAutomationModel::PatientInView(uint64_t patient)
{
  const TQXPatient* p = LivePatient(patient);
  return p && p->Visible;
}

void TAutomationModel::SetPatientInView(uint64_t patient, bool shown)
{
  TQXPatient* p = LivePatient(patient);
  if (!p) return;
  if (host.OpenPatients().CurrentPatient != p) MakeCurrent(*p);
  host.UpdateActionsAndMenus();
  if (!host.CommandEnabled(ActionId::ActionPatientInView))
    throw EAutomationCommandDisabled(ActionId::ActionPatientInView);
  p->Visible = !shown;
  Run(ActionId::ActionPatientInView);
}

int32_t TAutomationModel::RecordCount(uint64_t patient)
{
  const TQXPatient* p = LivePatient(patient);
  return p ? p->ChildCount() : 0;
}

uint64_t TAutomationModel::RecordAt(uint64_t patient, int32_t index)
{
  const TQXPatient* p = LivePatient(patient);
  if (!p || index < 0 || index >= p->ChildCount()) return 0;
  return p->Child(index)->SerialNumber();
}

uint64_t TAutomationModel::SelectedRecord(uint64_t patient)
{
  const TQXPatient* p = LivePatient(patient);
  return p && p->SelectedChild ? p->SelectedChild->SerialNumber() : 0;
}

TRadChild* TAutomationModel::LiveRecord(uint64_t record)
{
  if (record == 0) return nullptr;
  for (int32_t i = 0; i < TOpenPatients::SlotCount; ++i)
    if (const TQXPatient* p = host.OpenPatients().Slot(i))
      for (const auto& child : p->Children)
        if (child->SerialNumber() == record) return child.get();
  return nullptr;
}

TDateTime TAutomationModel::RecordDateTaken(uint64_t record)
{
  const TRadChild* r = LiveRecord(record);
  return r ? r->DateTaken : Now();
}

void TAutomationModel::SetRecordDateTaken(uint64_t record, TDateTime value)
{
  if (TRadChild* r = LiveRecord(record)) {
    r->DateTaken = value;
    MarkChanged(*r);
  }
}

std::string TAutomationModel::RecordName(uint64_t record)
{
  const TRadChild* r = LiveRecord(record);
  return r ? r->name : std::string();
}

void TAutomationModel::SetRecordName(uint64_t record, const std::string& value)
{
  if (TRadChild* r = LiveRecord(record)) {
    r->name = value;
    MarkChanged(*r);
  }
}

int32_t TAutomationModel::RecordObjectType(uint64_t record)
{
  const TRadChild* r = LiveRecord(record);
  if (!r) return -1;
  if (dynamic_cast<const TXRayType*>(r)) return 0;
  if (dynamic_cast<const TXRay*>(r)) return 1;
  if (r->IsImageRecord()) return 2;
  if (dynamic_cast<const TRawVolume*>(r)) return 3;
  if (dynamic_cast<const TMeshSurface*>(r)) return 4;
  if (dynamic_cast<const TPointCloud*>(r)) return 5;
  if (dynamic_cast<const TVolSlice*>(r)) return 6;
  return -1;
}

float TAutomationModel::RecordMagnification(uint64_t record)
{
  const TRadiograph* tracing = AsTracing(LiveRecord(record));
  return tracing ? static_cast<float>(tracing->Magn) : 0.0f;
}

void TAutomationModel::SetRecordMagnification(uint64_t record, int32_t value)
{
  if (TRadiograph* tracing = AsTracing(LiveRecord(record))) {
    tracing->Magn = value;
    MarkChanged(*tracing);
  }
}

std::string TAutomationModel::RecordTemplateName(uint64_t record)
{
  const TRadiograph* tracing = AsTracing(LiveRecord(record));
  return tracing && tracing->xRType ? tracing->xRType->name : std::string();
}

void TAutomationModel::CloseRecord(uint64_t record, bool savePrompt)
{
  TRadChild* r = LiveRecord(record);
  if (!r) return;
  host.OpenPatients().SetSelected(nullptr, r);
  host.UpdateActionsAndMenus();
  if (!host.CommandEnabled(ActionId::ActionObjectClose))
    throw EAutomationCommandDisabled(ActionId::ActionObjectClose);
  if (!savePrompt) {
    r->Dirty = false;
    r->DirtyLink = false;
  }
  Run(ActionId::ActionObjectClose);
}

std::string TAutomationModel::RecordComments(uint64_t record)
{
  const TRadiograph* tracing = AsTracing(LiveRecord(record));
  return tracing ? tracing->Comments : std::string();
}

void TAutomationModel::SetRecordComments(uint64_t record, const std::string& value)
{
  if (TRadiograph* tracing = AsTracing(LiveRecord(record))) {
    tracing->Comments = value;
    MarkChanged(*tracing);
  }
}

void TAutomationModel::SelectRecord(uint64_t record)
{
  TRadChild* r = LiveRecord(record);
  if (!r) return;
  host.OpenPatients().SetSelected(nullptr, r);
  host.UpdateIconArea();
  host.DrawDisplay();
}

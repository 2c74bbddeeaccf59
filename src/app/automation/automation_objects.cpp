#include "app/automation/automation_objects.h"

#include <QDBusError>
#include <exception>
#include <string>

#include "app/automation/automation_host.h"
#include "app/automation/automation_model.h"
#include "app/automation/automation_registry.h"
#include "framework/widgets/control_helpers.h"

namespace {

std::string S(const QString& text)
{
  return text.toStdString();
}

}  // namespace

template <class Result>
Result TAutomationObject::Guard(std::function<Result()> member, Result failed)
{
  try {
    return member();
  } catch (const std::exception& e) {
    if (calledFromDBus()) sendErrorReply(QDBusError::Failed, QString::fromStdString(e.what()));
    return failed;
  }
}

void TAutomationObject::Guard(const std::function<void()>& member)
{
  Guard<int>([&] {
    member();
    return 0;
  });
}

// Application.

QString TAutomationApplication::DefaultDataFileName()
{
  return Guard<QString>([&] { return Q(model.Host().GetDefaultDataFileName()); });
}

void TAutomationApplication::SetDefaultDataFileName(const QString& value)
{
  Guard([&] { model.Host().SetDefaultDataFileName(S(value)); });
}

QString TAutomationApplication::DefaultDataPath()
{
  return Guard<QString>([&] { return Q(model.Host().GetDefaultDataFilePath()); });
}

void TAutomationApplication::SetDefaultDataPath(const QString& value)
{
  Guard([&] { model.Host().SetDefaultDataFilePath(S(value)); });
}

QString TAutomationApplication::DefaultImagePath()
{
  return Guard<QString>([&] { return Q(model.Host().GetDefaultImagePath()); });
}

void TAutomationApplication::SetDefaultImagePath(const QString& value)
{
  Guard([&] { model.Host().SetDefaultImagePath(S(value)); });
}

void TAutomationApplication::Close()
{
  Guard([&] { model.Close(); });
}

QString TAutomationApplication::Version()
{
  return Q(TAutomationModel::Version());
}

QDBusObjectPath TAutomationApplication::Application()
{
  return objects.ApplicationPath();
}

QDBusObjectPath TAutomationApplication::Parent()
{
  return objects.ApplicationPath();
}

void TAutomationApplication::CopyPicture()
{
  Guard([&] { model.CopyPicture(); });
}

void TAutomationApplication::CopyResults()
{
  Guard([&] { model.CopyResults(); });
}

void TAutomationApplication::Print(int PrintType)
{
  Guard([&] { model.Print(PrintType); });
}

void TAutomationApplication::SetAnalysisView(bool value)
{
  Guard([&] { model.SetAnalysisView(value); });
}

void TAutomationApplication::SetVisible(bool value)
{
  Guard([&] { model.SetVisible(value); });
}

int TAutomationApplication::SaveIniSettings()
{
  return Guard<int>([&] { return model.SaveIniSettings(); }, -1);
}

QDBusObjectPath TAutomationApplication::Patients()
{
  return objects.PatientsPath();
}

int TAutomationApplication::CreatePatient(const QString& ID, const QString& Name)
{
  return Guard<int>([&] { return model.CreatePatient(S(ID), S(Name)); }, -1);
}

int TAutomationApplication::OpenPatient(const QString& strFileName, const QString& strName,
                                        const QString& strID, bool flagLoadChildren,
                                        bool flagPartial)
{
  return Guard<int>([&] {
    return model.OpenPatient(S(strFileName), S(strName), S(strID), flagLoadChildren, flagPartial);
  });
}

int TAutomationApplication::DisplayMode()
{
  return Guard<int>([&] { return model.GetDisplayMode(); });
}

void TAutomationApplication::SetDisplayMode(int value)
{
  Guard([&] { model.SetDisplayMode(value); });
}

void TAutomationApplication::Redraw()
{
  Guard([&] { model.Redraw(); });
}

// Script window.

void TAutomationScriptWindow::RunActiveTab()
{
  Guard([&] { model.RunActiveScript(); });
}

// Patients collection.

QDBusObjectPath TAutomationPatients::Application()
{
  return objects.ApplicationPath();
}

QDBusObjectPath TAutomationPatients::Parent()
{
  return objects.ApplicationPath();
}

QDBusObjectPath TAutomationPatients::Current()
{
  return objects.PatientPath(model.CurrentPatient());
}

QDBusObjectPath TAutomationPatients::Item(int Index)
{
  const uint64_t patient = model.PatientInSlot(Index);
  return patient ? objects.PatientPath(patient) : TAutomationObjects::NoObject();
}

int TAutomationPatients::Count()
{
  return model.PatientCount();
}

// Patient.

QString TAutomationPatient::Name()
{
  return Q(model.PatientName(patient));
}

void TAutomationPatient::SetName(const QString& value)
{
  model.SetPatientName(patient, S(value));
}

QString TAutomationPatient::PatientID()
{
  return Q(model.PatientID(patient));
}

void TAutomationPatient::SetPatientID(const QString& value)
{
  model.SetPatientID(patient, S(value));
}

bool TAutomationPatient::Sex()
{
  return model.PatientSex(patient);
}

void TAutomationPatient::SetSex(bool value)
{
  model.SetPatientSex(patient, value);
}

double TAutomationPatient::DateOfBirth()
{
  return model.PatientDateOfBirth(patient);
}

void TAutomationPatient::SetDateOfBirth(double value)
{
  model.SetPatientDateOfBirth(patient, value);
}

QDBusObjectPath TAutomationPatient::Application()
{
  return objects.ApplicationPath();
}

void TAutomationPatient::SetCurrent()
{
  Guard([&] { model.SetPatientCurrent(patient); });
}

void TAutomationPatient::Close(bool SavePrompt)
{
  Guard([&] { model.ClosePatient(patient, SavePrompt); });
}

bool TAutomationPatient::InView()
{
  return model.PatientInView(patient);
}

void TAutomationPatient::SetInView(bool value)
{
  Guard([&] { model.SetPatientInView(patient, value); });
}

QDBusObjectPath TAutomationPatient::Objects()
{
  return objects.RadObjectsPath(patient);
}

// Records of a patient.

QDBusObjectPath TAutomationRadObjects::Application()
{
  return objects.ApplicationPath();
}

QDBusObjectPath TAutomationRadObjects::Parent()
{
  return objects.ApplicationPath();
}

QDBusObjectPath TAutomationRadObjects::Item(int Index)
{
  const uint64_t record = model.RecordAt(patient, Index);
  return record ? objects.RadObjectPath(patient, record) : TAutomationObjects::NoObject();
}

QDBusObjectPath TAutomationRadObjects::Patient()
{
  return objects.PatientPath(patient);
}

int TAutomationRadObjects::Count()
{
  return model.RecordCount(patient);
}

QDBusObjectPath TAutomationRadObjects::Selected()
{
  if (!model.LivePatient(patient)) return TAutomationObjects::NoObject();
  return objects.RadObjectPath(patient, model.SelectedRecord(patient));
}

// Record.

QDBusObjectPath TAutomationRadObject::Application()
{
  return objects.ApplicationPath();
}

QDBusObjectPath TAutomationRadObject::Parent()
{
  return objects.ApplicationPath();
}

QDBusObjectPath TAutomationRadObject::Patient()
{
  return objects.PatientPath(patient);
}

double TAutomationRadObject::DateTaken()
{
  return model.RecordDateTaken(record);
}

void TAutomationRadObject::SetDateTaken(double value)
{
  model.SetRecordDateTaken(record, value);
}

QString TAutomationRadObject::Name()
{
  return Q(model.RecordName(record));
}

void TAutomationRadObject::SetName(const QString& value)
{
  model.SetRecordName(record, S(value));
}

int TAutomationRadObject::ObjectType()
{
  return model.RecordObjectType(record);
}

double TAutomationRadObject::Magnification()
{
  return model.RecordMagnification(record);
}

void TAutomationRadObject::SetMagnification(int value)
{
  model.SetRecordMagnification(record, value);
}

QString TAutomationRadObject::TemplateName()
{
  return Q(model.RecordTemplateName(record));
}

void TAutomationRadObject::Close(bool SavePrompt)
{
  Guard([&] { model.CloseRecord(record, SavePrompt); });
}

QString TAutomationRadObject::Comments()
{
  return Q(model.RecordComments(record));
}

void TAutomationRadObject::SetComments(const QString& value)
{
  model.SetRecordComments(record, S(value));
}

void TAutomationRadObject::SetSelected()
{
  model.SelectRecord(record);
}

#pragma once

#include <QDBusContext>
#include <QDBusObjectPath>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>

class TAutomationModel;
class TAutomationObjects;

// Base of the served objects: runs a member and turns an exception into an error reply.
class TAutomationObject : public QObject, protected QDBusContext {
  Q_OBJECT
public:
  TAutomationObject(TAutomationModel& model, TAutomationObjects& objects)
      : model(model), objects(objects)
  {}

protected:
  template <class Result>
  Result Guard(std::function<Result()> member, Result failed = Result());
  void Guard(const std::function<void()>& member);

  TAutomationModel& model;
  TAutomationObjects& objects;
};

class TAutomationApplication : public TAutomationObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.morvane.Application")
public:
  using TAutomationObject::TAutomationObject;

public Q_SLOTS:
  Q_SCRIPTABLE QString DefaultDataFileName();
  Q_SCRIPTABLE void SetDefaultDataFileName(const QString& value);
  Q_SCRIPTABLE QString DefaultDataPath();
  Q_SCRIPTABLE void SetDefaultDataPath(const QString& value);
  Q_SCRIPTABLE QString DefaultImagePath();
  Q_SCRIPTABLE void SetDefaultImagePath(const QString& value);
  Q_SCRIPTABLE void Close();
  Q_SCRIPTABLE QString Version();
  Q_SCRIPTABLE QDBusObjectPath Application();
  Q_SCRIPTABLE QDBusObjectPath Parent();
  Q_SCRIPTABLE void CopyPicture();
  Q_SCRIPTABLE void CopyResults();
  Q_SCRIPTABLE void Print(int PrintType);
  Q_SCRIPTABLE void SetAnalysisView(bool value);
  Q_SCRIPTABLE void SetVisible(bool value);
  Q_SCRIPTABLE int SaveIniSettings();
  Q_SCRIPTABLE QDBusObjectPath Patients();
  Q_SCRIPTABLE int CreatePatient(const QString& ID, const QString& Name);
  Q_SCRIPTABLE int OpenPatient(const QString& strFileName, const QString& strName,
                               const QString& strID, bool flagLoadChildren, bool flagPartial);
  Q_SCRIPTABLE int DisplayMode();
  Q_SCRIPTABLE void SetDisplayMode(int value);
  Q_SCRIPTABLE void Redraw();
};

class TAutomationScriptWindow : public TAutomationObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.morvane.ScriptWindow")
public:
  using TAutomationObject::TAutomationObject;

public Q_SLOTS:
  Q_SCRIPTABLE void RunActiveTab();
};

class TAutomationPatients : public TAutomationObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.morvane.Patients")
public:
  using TAutomationObject::TAutomationObject;

public Q_SLOTS:
  Q_SCRIPTABLE QDBusObjectPath Application();
  Q_SCRIPTABLE QDBusObjectPath Current();
  Q_SCRIPTABLE QDBusObjectPath Parent();
  Q_SCRIPTABLE QDBusObjectPath Item(int Index);
  Q_SCRIPTABLE int Count();
};

class TAutomationPatient : public TAutomationObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.morvane.Patient")
public:
  TAutomationPatient(TAutomationModel& model, TAutomationObjects& objects, uint64_t patient)
      : TAutomationObject(model, objects), patient(patient)
  {}

public Q_SLOTS:
  Q_SCRIPTABLE QString Name();
  Q_SCRIPTABLE void SetName(const QString& value);
  Q_SCRIPTABLE QString PatientID();
  Q_SCRIPTABLE void SetPatientID(const QString& value);
  Q_SCRIPTABLE bool Sex();
  Q_SCRIPTABLE void SetSex(bool value);
  Q_SCRIPTABLE double DateOfBirth();
  Q_SCRIPTABLE void SetDateOfBirth(double value);
  Q_SCRIPTABLE QDBusObjectPath Application();
  Q_SCRIPTABLE void SetCurrent();
  Q_SCRIPTABLE void Close(bool SavePrompt);
  Q_SCRIPTABLE bool InView();
  Q_SCRIPTABLE void SetInView(bool value);
  Q_SCRIPTABLE QDBusObjectPath Objects();

private:
  const uint64_t patient;
};

class TAutomationRadObjects : public TAutomationObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.morvane.RadObjects")
public:
  TAutomationRadObjects(TAutomationModel& model, TAutomationObjects& objects, uint64_t patient)
      : TAutomationObject(model, objects), patient(patient)
  {}

public Q_SLOTS:
  Q_SCRIPTABLE QDBusObjectPath Application();
  Q_SCRIPTABLE QDBusObjectPath Parent();
  Q_SCRIPTABLE QDBusObjectPath Item(int Index);
  Q_SCRIPTABLE QDBusObjectPath Patient();
  Q_SCRIPTABLE int Count();
  Q_SCRIPTABLE QDBusObjectPath Selected();

private:
  const uint64_t patient;
};

class TAutomationRadObject : public TAutomationObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.morvane.RadObject")
public:
  TAutomationRadObject(TAutomationModel& model, TAutomationObjects& objects, uint64_t patient,
                       uint64_t record)
      : TAutomationObject(model, objects), patient(patient), record(record)
  {}

public Q_SLOTS:
  Q_SCRIPTABLE QDBusObjectPath Application();
  Q_SCRIPTABLE QDBusObjectPath Parent();
  Q_SCRIPTABLE QDBusObjectPath Patient();
  Q_SCRIPTABLE double DateTaken();
  Q_SCRIPTABLE void SetDateTaken(double value);
  Q_SCRIPTABLE QString Name();
  Q_SCRIPTABLE void SetName(const QString& value);
  Q_SCRIPTABLE int ObjectType();
  Q_SCRIPTABLE double Magnification();
  Q_SCRIPTABLE void SetMagnification(int value);
  Q_SCRIPTABLE QString TemplateName();
  Q_SCRIPTABLE void Close(bool SavePrompt);
  Q_SCRIPTABLE QString Comments();
  Q_SCRIPTABLE void SetComments(const QString& value);
  Q_SCRIPTABLE void SetSelected();

private:
  const uint64_t patient;
  const uint64_t record;
};

#include "app/automation/automation_registry.h"

#include "app/automation/automation_objects.h"

namespace {

constexpr QDBusConnection::RegisterOptions ServedMembers = QDBusConnection::ExportScriptableSlots;

template <class T>
std::unique_ptr<QObject> MakeFixed(TAutomationModel& model, TAutomationObjects& objects, uint64_t,
                                   uint64_t)
{
  return std::make_unique<T>(model, objects);
}

template <class T>
std::unique_ptr<QObject> MakeOver(TAutomationModel& model, TAutomationObjects& objects,
                                  uint64_t patient, uint64_t)
{
  return std::make_unique<T>(model, objects, patient);
}

std::unique_ptr<QObject> MakeRadObject(TAutomationModel& model, TAutomationObjects& objects,
                                       uint64_t patient, uint64_t record)
{
  return std::make_unique<TAutomationRadObject>(model, objects, patient, record);
}

}  // namespace

TAutomationObjects::TAutomationObjects(TAutomationModel& model, QDBusConnection connection)
    : model(model), connection(std::move(connection))
{}

TAutomationObjects::~TAutomationObjects()
{
  for (const auto& [path, object] : served) connection.unregisterObject(path);
}

bool TAutomationObjects::RegisterFixed()
{
  return Serve("/Application", &MakeFixed<TAutomationApplication>, 0, 0).path() != "/" &&
         Serve("/Patients", &MakeFixed<TAutomationPatients>, 0, 0).path() != "/" &&
         Serve("/ScriptWindow", &MakeFixed<TAutomationScriptWindow>, 0, 0).path() != "/";
}

QDBusObjectPath TAutomationObjects::ApplicationPath() const
{
  return QDBusObjectPath("/Application");
}

QDBusObjectPath TAutomationObjects::PatientsPath() const
{
  return QDBusObjectPath("/Patients");
}

QDBusObjectPath TAutomationObjects::NoObject()
{
  return QDBusObjectPath("/");
}

QDBusObjectPath TAutomationObjects::PatientPath(uint64_t patient)
{
  return Serve(QStringLiteral("/Patient/%1").arg(patient), &MakeOver<TAutomationPatient>, patient,
               0);
}

QDBusObjectPath TAutomationObjects::RadObjectsPath(uint64_t patient)
{
  return Serve(QStringLiteral("/Objects/%1").arg(patient), &MakeOver<TAutomationRadObjects>,
               patient, 0);
}

QDBusObjectPath TAutomationObjects::RadObjectPath(uint64_t patient, uint64_t record)
{
  return Serve(QStringLiteral("/Object/%1/%2").arg(patient).arg(record), &MakeRadObject, patient,
               record);
}

QDBusObjectPath TAutomationObjects::Serve(const QString& path,
                                          std::unique_ptr<QObject> (*make)(TAutomationModel&,
                                                                           TAutomationObjects&,
                                                                           uint64_t, uint64_t),
                                          uint64_t first, uint64_t second)
{
  if (served.find(path) == served.end()) {
    std::unique_ptr<QObject> object = make(model, *this, first, second);
    if (!connection.registerObject(path, object.get(), ServedMembers)) return NoObject();
    served.emplace(path, std::move(object));
  }
  return QDBusObjectPath(path);
}

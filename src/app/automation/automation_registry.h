#pragma once

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QString>
#include <cstdint>
#include <map>
#include <memory>

class QObject;
class TAutomationModel;

// The served objects, made when first handed out and kept for the service's life: one
// per path, and paths are named by serial numbers that are never reused, so their number
// stays bounded by the patients and records the program has held.
class TAutomationObjects {
public:
  TAutomationObjects(TAutomationModel& model, QDBusConnection connection);
  ~TAutomationObjects();

  bool RegisterFixed();
  QDBusObjectPath ApplicationPath() const;
  QDBusObjectPath PatientsPath() const;
  QDBusObjectPath PatientPath(uint64_t patient);
  QDBusObjectPath RadObjectsPath(uint64_t patient);
  QDBusObjectPath RadObjectPath(uint64_t patient, uint64_t record);
  static QDBusObjectPath NoObject();

  QDBusConnection& Connection() { return connection; }

private:
  QDBusObjectPath Serve(const QString& path,
                        std::unique_ptr<QObject> (*make)(TAutomationModel&, TAutomationObjects&,
                                                         uint64_t, uint64_t),
                        uint64_t first, uint64_t second);

  TAutomationModel& model;
  QDBusConnection connection;
  std::map<QString, std::unique_ptr<QObject>> served;
};

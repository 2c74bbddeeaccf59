#include "app/automation/automation_service.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <memory>

#include "app/automation/automation_registry.h"

namespace {

const QString PrivateBusName = QStringLiteral("morvane-automation");

struct TRunningService {
  std::unique_ptr<TAutomationObjects> objects;
  bool privateBus = false;
};

TRunningService& Running()
{
  static TRunningService running;
  return running;
}

}  // namespace

bool StartAutomationService(TAutomationModel& model, std::string& error,
                            const std::string& busAddress)
{
  StopAutomationService();
  const bool privateBus = !busAddress.empty();
  QDBusConnection connection =
      privateBus ? QDBusConnection::connectToBus(QString::fromStdString(busAddress), PrivateBusName)
                 : QDBusConnection::sessionBus();
  if (!connection.isConnected()) {
    error = "No D-Bus session bus: " + connection.lastError().message().toStdString();
    if (privateBus) QDBusConnection::disconnectFromBus(PrivateBusName);
    return false;
  }
  auto objects = std::make_unique<TAutomationObjects>(model, connection);
  if (!objects->RegisterFixed()) {
    error = "The automation objects could not be registered.";
    return false;
  }
  if (!connection.registerService(AutomationServiceName)) {
    error =
        "The automation service name is taken: " + connection.lastError().message().toStdString();
    objects.reset();
    if (privateBus) QDBusConnection::disconnectFromBus(PrivateBusName);
    return false;
  }
  Running().objects = std::move(objects);
  Running().privateBus = privateBus;
  return true;
}

void StopAutomationService()
{
  TRunningService& running = Running();
  if (!running.objects) return;
  QDBusConnection connection = running.objects->Connection();
  connection.unregisterService(AutomationServiceName);
  running.objects.reset();
  if (running.privateBus) QDBusConnection::disconnectFromBus(PrivateBusName);
  running.privateBus = false;
}

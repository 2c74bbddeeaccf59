#include "app/automation/automation_service.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <memory>

#include "app/automation/automation_registry.h"

namespace {

const QString PrivateBusName = QStringLiteral("morvane-automation");

}  // namespace

TAutomationService::TAutomationService() = default;

TAutomationService::~TAutomationService()
{
  Stop();
}

bool TAutomationService::Start(TAutomationModel& model, std::string& error,
                               const std::string& busAddress)
{
  Stop();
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
  this->objects = std::move(objects);
  this->privateBus = privateBus;
  return true;
}

void TAutomationService::Stop()
{
  if (!objects) return;
  QDBusConnection connection = objects->Connection();
  connection.unregisterService(AutomationServiceName);
  objects.reset();
  if (privateBus) QDBusConnection::disconnectFromBus(PrivateBusName);
  privateBus = false;
}

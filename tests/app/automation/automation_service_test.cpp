#include "app/automation/automation_service.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <csignal>
#include <string>

#include <gtest/gtest.h>

#include "app/automation/automation_model.h"
#include "app/automation/fake_automation_host.h"
#include "support/outside_tool.h"

namespace {

struct TCallResult {
  int exitCode = -1;
  std::string out, err;
};

// A private message bus for one test, ended with it.
class PrivateBus {
public:
  PrivateBus()
  {
    QProcess daemon;
    daemon.start("dbus-daemon",
                 {"--session", "--fork", "--nosyslog", "--print-address=1", "--print-pid=1"});
    daemon.waitForFinished(10000);
    const QStringList lines = QString::fromUtf8(daemon.readAllStandardOutput()).split('\n');
    if (lines.size() >= 2) {
      address = lines[0].trimmed();
      pid = lines[1].trimmed().toInt();
    }
  }
  ~PrivateBus()
  {
    if (pid > 0) ::kill(pid, SIGTERM);
  }
  QString address;
  int pid = 0;
};

class AutomationService : public ::testing::Test {
protected:
  static void SetUpTestSuite()
  {
    static int argc = 1;
    static char name[] = "app_automation_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  }

  void SetUp() override
  {
    REQUIRE_OUTSIDE_TOOL("/usr/bin/dbus-daemon");
    REQUIRE_OUTSIDE_TOOL("/usr/bin/gdbus");
    ASSERT_FALSE(bus.address.isEmpty()) << "dbus-daemon did not start";
    std::string error;
    ASSERT_TRUE(StartAutomationService(model, error, bus.address.toStdString())) << error;
  }
  void TearDown() override { StopAutomationService(); }

  // Calls a member through gdbus while this process serves it.
  TCallResult Call(const QString& path, const QString& member, const QStringList& args = {})
  {
    QProcess gdbus;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DBUS_SESSION_BUS_ADDRESS", bus.address);
    gdbus.setProcessEnvironment(environment);
    gdbus.start("gdbus", QStringList{"call", "--session", "--dest", AutomationServiceName,
                                     "--object-path", path, "--method", member} +
                             args);
    QElapsedTimer timer;
    timer.start();
    while (gdbus.state() != QProcess::NotRunning && timer.elapsed() < 20000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    gdbus.waitForFinished(1000);
    return {gdbus.exitStatus() == QProcess::NormalExit ? gdbus.exitCode() : -1,
            QString::fromUtf8(gdbus.readAllStandardOutput()).trimmed().toStdString(),
            QString::fromUtf8(gdbus.readAllStandardError()).toStdString()};
  }

  PrivateBus bus;
  TFakeAutomationHost host;
  TAutomationModel model{host};
};

TEST_F(AutomationService, ClientsReachTheApplicationPatientsAndRecords)
{
  EXPECT_EQ(Call("/Application", "org.morvane.Application.Version").out,
            "('" + TAutomationModel::Version() + "',)");
  EXPECT_EQ(Call("/Application", "org.morvane.Application.CreatePatient", {"P-1", "Ann Ö"}).out,
            "(0,)");
  EXPECT_EQ(Call("/Patients", "org.morvane.Patients.Count").out, "(1,)");
  const std::string item = Call("/Patients", "org.morvane.Patients.Item", {"0"}).out;
  ASSERT_EQ(item.rfind("(objectpath '/Patient/", 0), 0u) << item;
  const QString patientPath = QString::fromStdString(item.substr(13, item.size() - 16));
  EXPECT_EQ(Call(patientPath, "org.morvane.Patient.Name").out, "('Ann Ö',)");
  EXPECT_EQ(Call("/Patients", "org.morvane.Patients.Item", {"10"}).out, "(objectpath '/',)");
  EXPECT_EQ(Call("/Patients", "org.morvane.Patients.Item", {"--", "-1"}).out, "(objectpath '/',)");
  EXPECT_EQ(Call(patientPath, "org.morvane.Patient.SetName", {"Ann B"}).exitCode, 0);
  EXPECT_EQ(host.patients.Slot(0)->GetName(), "Ann B");
}

TEST_F(AutomationService, ADisabledCommandAnswersAnErrorWithTheReason)
{
  const TCallResult result = Call("/Application", "org.morvane.Application.Print", {"7"});
  EXPECT_NE(result.exitCode, 0);
  EXPECT_NE(result.err.find("ActionQuickPrint"), std::string::npos) << result.err;
  host.enabled = {"ActionQuickPrint"};
  EXPECT_EQ(Call("/Application", "org.morvane.Application.Print", {"7"}).exitCode, 0);
  EXPECT_EQ(host.log.back(), "extended");
}

TEST_F(AutomationService, TheServiceIsNotTakenFromAnotherProgramServingIt)
{
  StopAutomationService();
  QDBusConnection other = QDBusConnection::connectToBus(bus.address, "other program");
  ASSERT_TRUE(other.registerService(AutomationServiceName));
  std::string error;
  EXPECT_FALSE(StartAutomationService(model, error, bus.address.toStdString()));
  EXPECT_NE(error.find("taken"), std::string::npos) << error;
  QDBusConnection::disconnectFromBus("other program");
}

}  // namespace

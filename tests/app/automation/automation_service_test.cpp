/*
 * Runs the automation service on a private message bus and calls it with the gdbus tool, as an
 * outside client would. Answers are compared with the text gdbus prints, and effects are checked
 * directly on the fake host and its records. The fixture gives each test its own bus, host, model
 * and service, starts the service before the test and stops it afterwards.
 */
#include "app/automation/automation_service.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <string>

#include <gtest/gtest.h>

#include "app/automation/automation_model.h"
#include "app/automation/fake_automation_host.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/pointcloud/point_cloud.h"
#include "support/outside_tool.h"
#include "support/private_bus.h"
#include "volume/record/raw_volume.h"
#include "volume/slices/vol_slice.h"

namespace {

class AutomationService : public ::testing::Test {
protected:
  // Qt allows one application object per process, so an existing one is kept. The arguments are
  // static because QCoreApplication refers to them for as long as it lives.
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
    // The address is passed explicitly so that the service joins the private bus and not the
    // user's session bus.
    ASSERT_TRUE(service.Start(model, error, bus.address.toStdString())) << error;
  }
  // Stop also runs after the test that has already stopped the service itself, so a repeated call
  // has to be harmless.
  void TearDown() override { service.Stop(); }

  // Calls a member through gdbus while this process serves it.
  TBusCallResult Call(const QString& path, const QString& member, const QStringList& args = {})
  {
    return CallOverBus(bus.address, AutomationServiceName, path, member, args);
  }

  // Members are destroyed in reverse order: the service goes first, then the model and host it
  // works on, and the bus last.
  PrivateBus bus;
  TFakeAutomationHost host;
  TAutomationModel model{host};
  TAutomationService service;
};

TEST_F(AutomationService, ClientsReachTheApplicationPatientsAndRecords)
{
  EXPECT_EQ(Call("/Application", "org.morvane.Application.Version").out,
            "('" + TAutomationModel::Version() + "',)");
  // The name holds a letter outside ASCII, so reading it back below also checks that text survives
  // both directions.
  EXPECT_EQ(Call("/Application", "org.morvane.Application.CreatePatient", {"P-1", "Ann Ö"}).out,
            "(0,)");
  EXPECT_EQ(Call("/Patients", "org.morvane.Patients.Count").out, "(1,)");
  const std::string item = Call("/Patients", "org.morvane.Patients.Item", {"0"}).out;
  ASSERT_EQ(item.rfind("(objectpath '/Patient/", 0), 0u) << item;
  // The text before the path is 13 characters long and the tail after it is 3, together 16. From
  // (objectpath '/Patient/5',) with its 26 characters, 10 remain: /Patient/5.
  const QString patientPath = QString::fromStdString(item.substr(13, item.size() - 16));
  EXPECT_EQ(Call(patientPath, "org.morvane.Patient.Name").out, "('Ann Ö',)");
  EXPECT_EQ(Call("/Patients", "org.morvane.Patients.Item", {"10"}).out, "(objectpath '/',)");
  // The double dash ends the options of gdbus; without it -1 would be read as an option and not as
  // the index.
  EXPECT_EQ(Call("/Patients", "org.morvane.Patients.Item", {"--", "-1"}).out, "(objectpath '/',)");
  EXPECT_EQ(Call(patientPath, "org.morvane.Patient.SetName", {"Ann B"}).exitCode, 0);
  EXPECT_EQ(host.patients.Slot(0)->GetName(), "Ann B");
}

// A volume slice answered as a record of no kind (-1). Over D-Bus each kind of object
// reports its code, and a client reads and sets the slice's name.
TEST_F(AutomationService, ASliceAndTheOtherObjectsReportTheirKinds)
{
  ASSERT_EQ(Call("/Application", "org.morvane.Application.CreatePatient", {"P-1", "Ann"}).out,
            "(0,)");
  TQXPatient& patient = *host.patients.Slot(0);
  patient.AddChild(&NewRecord<TRawVolume>);
  patient.AddChild(&NewRecord<TMeshSurface>);
  patient.AddChild(&NewRecord<TPointCloud>);
  auto* slice = static_cast<TVolSlice*>(patient.AddChild(&NewRecord<TVolSlice>));
  slice->name = "Panoramic";
  // The call must have succeeded, since substr throws when the output is shorter than 13
  // characters.
  const auto path = [](const std::string& out) {
    return QString::fromStdString(out.substr(13, out.size() - 16));  // (objectpath '...',)
  };
  const QString objects = path(Call(path(Call("/Patients", "org.morvane.Patients.Item", {"0"}).out),
                                    "org.morvane.Patient.Objects")
                                   .out);
  const char* const kinds[4] = {"(3,)", "(4,)", "(5,)", "(6,)"};
  QString slicePath;
  // Records are listed in the order they were added, so index 0 is the raw volume with code 3 and
  // index 3 the slice with code 6. The last pass leaves the slice's path in slicePath.
  for (int i = 0; i < 4; ++i) {
    const QString record =
        path(Call(objects, "org.morvane.RadObjects.Item", {QString::number(i)}).out);
    EXPECT_EQ(Call(record, "org.morvane.RadObject.ObjectType").out, kinds[i]) << i;
    slicePath = record;
  }
  EXPECT_EQ(Call(slicePath, "org.morvane.RadObject.Name").out, "('Panoramic',)");
  EXPECT_EQ(Call(slicePath, "org.morvane.RadObject.SetName", {"Arch"}).exitCode, 0);
  EXPECT_EQ(slice->name, "Arch");
}

TEST_F(AutomationService, ADisabledCommandAnswersAnErrorWithTheReason)
{
  const TBusCallResult result = Call("/Application", "org.morvane.Application.Print", {"7"});
  EXPECT_NE(result.exitCode, 0);
  EXPECT_NE(result.err.find("ActionQuickPrint"), std::string::npos) << result.err;
  // The same call succeeds once the command is enabled, which shows that the earlier error came
  // from its disabled state alone.
  host.enabled = {"ActionQuickPrint"};
  EXPECT_EQ(Call("/Application", "org.morvane.Application.Print", {"7"}).exitCode, 0);
  EXPECT_EQ(host.log.back(), "extended");
}

TEST_F(AutomationService, TheServiceIsNotTakenFromAnotherProgramServingIt)
{
  // Gives the service name back so that the other connection can own it.
  service.Stop();
  QDBusConnection other = QDBusConnection::connectToBus(bus.address, "other program");
  ASSERT_TRUE(other.registerService(AutomationServiceName));
  std::string error;
  EXPECT_FALSE(service.Start(model, error, bus.address.toStdString()));
  EXPECT_NE(error.find("taken"), std::string::npos) << error;
  // Qt keeps connections by name for the whole process, so this one is dropped before another test
  // runs.
  QDBusConnection::disconnectFromBus("other program");
}

}  // namespace

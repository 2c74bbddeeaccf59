// An automation client drives the program's own main window through the program's
// service on a private bus: "In View" of a patient, closing a record or a patient with
// and without its save prompt, running the Code Editor's active tab.

#include "app/shell/main_form_automation.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "app/automation/automation_model.h"
#include "app/automation/automation_service.h"
#include "app/commands/save_prompt.h"
#include "app/settings/settings_values.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "framework/program/version.h"
#include "framework/widgets/modal_driver.h"
#include "image/record/raw_image.h"
#include "main_window_fixture.h"
#include "support/outside_tool.h"
#include "support/private_bus.h"
#include "ui/script/script_form.h"
#include "ui/script/syntax_combo.h"
#include "ui/script/syntax_edit.h"

namespace {

class MainFormAutomationTest : public MainWindowTest {
protected:
  void SetUp() override
  {
    MainWindowTest::SetUp();
    REQUIRE_OUTSIDE_TOOL("/usr/bin/dbus-daemon");
    REQUIRE_OUTSIDE_TOOL("/usr/bin/gdbus");
    ASSERT_FALSE(bus_.address.isEmpty()) << "dbus-daemon did not start";
    host_ = std::make_unique<TMainFormAutomation>(Form());
    model_ = std::make_unique<TAutomationModel>(*host_);
    std::string error;
    ASSERT_TRUE(service_.Start(*model_, error, bus_.address.toStdString())) << error;
  }
  void TearDown() override
  {
    service_.Stop();
    TOpenPatients& open = Form().OpenPatients();
    while (open.Slot(0)) open.RemovePatient(open.Slot(0));
    MainWindowTest::TearDown();
  }
  TBusCallResult Call(const QString& path, const QString& member, const QStringList& args = {})
  {
    return CallOverBus(bus_.address, AutomationServiceName, path, member, args);
  }
  // A client's new patient, current, as the program makes it.
  TQXPatient& NewPatient(const char* name)
  {
    Call("/Application", "org.morvane.Application.CreatePatient", {"1", name});
    return *Form().OpenPatients().CurrentPatient;
  }
  // The object path a call returned, as a client reads it from gdbus's answer.
  static QString ReturnedPath(const TBusCallResult& result)
  {
    const QString out = QString::fromStdString(result.out);
    const qsizetype first = out.indexOf('\''), last = out.lastIndexOf('\'');
    return first >= 0 && last > first ? out.mid(first + 1, last - first - 1) : QString();
  }
  // The current patient's object, found as a client finds it.
  QString CurrentPatientPath()
  {
    return ReturnedPath(Call("/Patients", "org.morvane.Patients.Current"));
  }
  QString ObjectsPath(const QString& patientPath)
  {
    return ReturnedPath(Call(patientPath, "org.morvane.Patient.Objects"));
  }
  QString RecordPath(const QString& patientPath, int index)
  {
    return ReturnedPath(
        Call(ObjectsPath(patientPath), "org.morvane.RadObjects.Item", {QString::number(index)}));
  }
  TRawImage& AddModifiedImage(TQXPatient& patient)
  {
    auto image = std::make_unique<TRawImage>();
    Bitmap bitmap(2, 2, 0xFF808080u);
    image->GetBitsFromBitmap(&bitmap);
    image->RI_bitmap = bitmap;
    image->PrepareTexture();
    TRawImage* raw = image.get();
    patient.InsertChildLastPos(std::move(image));
    raw->SetDirty(true, d_ImageScanned, "");
    return *raw;
  }

  PrivateBus bus_;
  std::unique_ptr<TMainFormAutomation> host_;
  std::unique_ptr<TAutomationModel> model_;
  TAutomationService service_;
};

// A client that hides the main window before it was ever shown: the window is shown once
// (its first-show work runs) and ends hidden.
TEST(MainFormAutomationFirstShow, HidingANeverShownWindowRunsItsFirstShowFirst)
{
  FreshHome home;
  REQUIRE_OUTSIDE_TOOL("/usr/bin/dbus-daemon");
  REQUIRE_OUTSIDE_TOOL("/usr/bin/gdbus");
  PrivateBus bus;
  ASSERT_FALSE(bus.address.isEmpty()) << "dbus-daemon did not start";
  FixtureMainForm form;
  TMainFormAutomation host(form);
  TAutomationModel model(host);
  TAutomationService service;
  std::string error;
  ASSERT_TRUE(service.Start(model, error, bus.address.toStdString())) << error;
  ASSERT_FALSE(MainFormShown);

  const TBusCallResult call = CallOverBus(bus.address, AutomationServiceName, "/Application",
                                          "org.morvane.Application.SetVisible", {"false"});
  EXPECT_EQ(call.exitCode, 0) << call.err;
  EXPECT_TRUE(QTest::qWaitFor([] { return MainFormShown; }, 10000));
  EXPECT_FALSE(form.isVisible());
  service.Stop();
}

// DisplayMode put by a client: 3 turns the window to its 3D page, any other value to the
// 2D page; putting the mode shown changes no page. The get reads the page shown.
TEST_F(MainFormAutomationTest, DisplayModeTurnsTheWindowsPages)
{
  struct Case {
    const char* put;
    bool page3D;  // the page shown after it
    int pageChanges;
  };
  const Case cases[] = {{"3", true, 1},  {"3", true, 0}, {"0", false, 1},
                        {"1", false, 0}, {"3", true, 1}, {"2", false, 1}};
  int changes = 0;
  QObject::connect(Form().DisplayPageCtrl, &QTabWidget::currentChanged, Form().DisplayPageCtrl,
                   [&changes] { ++changes; });
  for (const Case& c : cases) {
    changes = 0;
    EXPECT_EQ(Call("/Application", "org.morvane.Application.SetDisplayMode", {c.put}).exitCode, 0);
    EXPECT_EQ(Form().DisplayPageCtrl->currentWidget() == Form().TabSheet3D, c.page3D)
        << "put " << c.put;
    EXPECT_EQ(changes, c.pageChanges) << "put " << c.put;
    EXPECT_EQ(Call("/Application", "org.morvane.Application.DisplayMode").out,
              c.page3D ? "(3,)" : "(2,)")
        << "put " << c.put;
  }
}

// CreatePatient fills the first free of the ten slots of the window's open patients and
// answers it (the first is 0); with all ten taken it answers -1 and makes nothing. Application and
// Parent are the application object itself; Version is the program's version.
TEST_F(MainFormAutomationTest, CreatePatientAnswersTheFirstFreeSlotOrMinusOneWhenFull)
{
  TOpenPatients& open = Form().OpenPatients();
  for (int slot = 0; slot < 10; ++slot)
    EXPECT_EQ(Call("/Application", "org.morvane.Application.CreatePatient", {"id", "P"}).out,
              "(" + std::to_string(slot) + ",)");
  EXPECT_EQ(Call("/Application", "org.morvane.Application.CreatePatient", {"id", "Full"}).out,
            "(-1,)");
  for (int slot = 0; slot < 10; ++slot) ASSERT_NE(open.Slot(slot), nullptr);
  EXPECT_EQ(open.CurrentPatient, open.Slot(9)) << "the patient made last is selected";
  open.RemovePatient(open.Slot(0));  // the others move up a slot
  EXPECT_EQ(Call("/Application", "org.morvane.Application.CreatePatient", {"id", "Again"}).out,
            "(9,)");
  EXPECT_EQ(open.Slot(9)->GetName(), "Again");

  const QString self = ReturnedPath(Call("/Application", "org.morvane.Application.Application"));
  EXPECT_EQ(self, QStringLiteral("/Application"));
  EXPECT_EQ(ReturnedPath(Call("/Application", "org.morvane.Application.Parent")), self);
  EXPECT_EQ(Call("/Application", "org.morvane.Application.Version").out,
            "('" + ProgramFileVersion() + "',)");
}

// AnalysisView put by a client ends on the value through the window's "Analysis" command,
// its check mark following; putting the value shown again keeps it.
TEST_F(MainFormAutomationTest, AnalysisViewShowsAndHidesTheAnalysisThroughTheWindowsCommand)
{
  QAction* analysis = Form().Action(ActionId::ActionAnalysisToggle);
  for (const char* value : {"false", "false", "true", "true", "false"}) {
    const bool shown = std::string(value) == "true";
    const TBusCallResult put =
        Call("/Application", "org.morvane.Application.SetAnalysisView", {value});
    EXPECT_EQ(put.exitCode, 0) << put.err;
    EXPECT_EQ(GeneralSettings.analysisOn, shown) << value;
    EXPECT_EQ(analysis->isChecked(), shown) << value;
  }
}

// "In View" put to a value ends there, on the patient made current first; the window's
// command and its check mark follow.
TEST_F(MainFormAutomationTest, InViewShowsAndHidesAPatientThroughTheWindowsCommand)
{
  TQXPatient& ann = NewPatient("Ann");
  const QString path = CurrentPatientPath();
  NewPatient("Bob");
  const TBusCallResult hide = Call(path, "org.morvane.Patient.SetInView", {"false"});
  EXPECT_EQ(hide.exitCode, 0) << hide.err;
  EXPECT_EQ(Form().OpenPatients().CurrentPatient, &ann);
  EXPECT_FALSE(ann.Visible);
  EXPECT_FALSE(Form().Action(ActionId::ActionPatientInView)->isChecked());
  EXPECT_EQ(Call(path, "org.morvane.Patient.InView").out, "(false,)");
  for (int i = 0; i < 2; ++i) {  // twice: the value stays
    EXPECT_EQ(Call(path, "org.morvane.Patient.SetInView", {"true"}).exitCode, 0);
    EXPECT_TRUE(ann.Visible);
  }
  EXPECT_TRUE(Form().Action(ActionId::ActionPatientInView)->isChecked());
}

// Without the prompt a modified record is closed at once; with it, the user's Cancel in the
// save prompt keeps it.
TEST_F(MainFormAutomationTest, ObjectCloseClosesTheRecordThroughTheWindowsCommand)
{
  TQXPatient& patient = NewPatient("Ann");
  const QString patientPath = CurrentPatientPath();
  TRawImage& kept = AddModifiedImage(patient);
  AddModifiedImage(patient);
  const QString keptPath = RecordPath(patientPath, 0);
  const QString closedPath = RecordPath(patientPath, 1);

  bool prompted = false;
  WhenModalShown([&prompted](QWidget* dialog) {
    prompted = qobject_cast<TDirtyAsk*>(dialog) != nullptr;
    if (auto* cancel = dialog->findChild<QAbstractButton*>("CancelBtn")) cancel->click();
  });
  EXPECT_EQ(Call(keptPath, "org.morvane.RadObject.Close", {"true"}).exitCode, 0);
  EXPECT_TRUE(prompted);
  ASSERT_EQ(patient.ChildCount(), 2);

  EXPECT_EQ(Call(closedPath, "org.morvane.RadObject.Close", {"false"}).exitCode, 0);
  ASSERT_EQ(patient.ChildCount(), 1);
  EXPECT_EQ(patient.Child(0), &kept);
  EXPECT_EQ(Call(ObjectsPath(patientPath), "org.morvane.RadObjects.Count").out, "(1,)");
}

// Without the prompt a patient whose only change is its own is closed at once; a record
// holding unsaved changes still brings the save prompt, whose Cancel keeps the patient.
TEST_F(MainFormAutomationTest, PatientCloseWithoutPromptAsksOnlyAboutChangedRecords)
{
  int prompts = 0;
  // Every save prompt is counted and cancelled.
  const auto closeWithoutPrompt = [&](const QString& path) {
    TBusCallResult result;
    AnswerModals([&] { result = Call(path, "org.morvane.Patient.Close", {"false"}); },
                 [&prompts](QWidget* dialog) {
                   if (qobject_cast<TDirtyAsk*>(dialog)) ++prompts;
                   if (auto* cancel = dialog->findChild<QAbstractButton*>("CancelBtn"))
                     cancel->click();
                 });
    return result;
  };

  NewPatient("Ann");
  const QString annPath = CurrentPatientPath();
  EXPECT_EQ(Call(annPath, "org.morvane.Patient.SetName", {"Anna"}).exitCode, 0);
  ASSERT_TRUE(Form().OpenPatients().CurrentPatient->Dirty);
  const TBusCallResult closeAnn = closeWithoutPrompt(annPath);
  EXPECT_EQ(closeAnn.exitCode, 0) << closeAnn.err;
  EXPECT_EQ(prompts, 0);
  EXPECT_EQ(Call("/Patients", "org.morvane.Patients.Count").out, "(0,)");

  TQXPatient& bob = NewPatient("Bob");
  const QString bobPath = CurrentPatientPath();
  AddModifiedImage(bob);
  EXPECT_EQ(closeWithoutPrompt(bobPath).exitCode, 0);
  EXPECT_EQ(prompts, 1);
  EXPECT_EQ(Form().OpenPatients().CurrentPatient, &bob);
  EXPECT_EQ(Call("/Patients", "org.morvane.Patients.Count").out, "(1,)");
}

// The outside "run the active tab" message: the client is answered at once, and the script
// of the Code Editor's active tab (not of another tab) runs as its Run command runs it.
TEST_F(MainFormAutomationTest, RunActiveTabRunsTheScriptOfTheCodeEditorsActiveTab)
{
  TScriptForm& scripts = Form().ScriptWindow();
  auto setText = [&scripts](const std::string& text) {
    TSyntaxEdit& editor = scripts.ActiveCombo().Editor();
    editor.SelectAllText();
    editor.InsertText(text, false);
  };
  setText("begin write('first') end.");
  scripts.ActionFileNew->trigger();
  setText("begin write('second', ' ', 6 * 7) end.");
  const TBusCallResult call = Call("/ScriptWindow", "org.morvane.ScriptWindow.RunActiveTab");
  EXPECT_EQ(call.exitCode, 0) << call.err;
  EXPECT_EQ(call.out, "()");
  QElapsedTimer waited;
  waited.start();
  while (scripts.Output().toPlainText().isEmpty() && waited.elapsed() < 10000)
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_EQ(scripts.Output().toPlainText(), QStringLiteral("second 42"));
  EXPECT_EQ(scripts.Tabs().currentIndex(), 1);
}

}  // namespace

/*
 * Sets up and takes down the world in which the tracing command tests run: global settings put to
 * known values, temporary folders for templates and user files, a real main window and fake
 * dialogs and editors. SetUp prepares the globals and folders before it makes the window, and
 * TearDown goes the other way, closing patients and window before it restores what was saved. The
 * helpers below then make patients and datasets and run actions through that window.
 */
#include "tracing_test_support.h"

#include <QAction>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "app/commands/tracing/tracing_state.h"
#include "app/settings/settings_values.h"
#include "app/shell/console_rows.h"
#include "app/shell/shell_globals.h"
#include "app/shell/shell_links.h"
#include "document/elements/template_editor.h"
#include "document/elements/xray_point.h"
#include "document/patient/display_defaults.h"
#include "document/patient/patient.h"
#include "document/traced/dig_point.h"
#include "document/tracing/template_files.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/program/program_folders.h"
#include "framework/translation/log_file.h"
#include "support/command_defaults.h"
#include "support/shell_link_fakes.h"

namespace {

std::string ReadBytes(const std::string& file)
{
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The temporary stream closes at the end of the statement, so the copy is complete when the
// function returns. Binary on both sides keeps the bytes equal.
void CopyFixture(const std::string& fixture, const std::string& target)
{
  std::ofstream(target, std::ios::binary)
      << ReadBytes(std::string(MORVANE_TEST_DATA) + "/" + fixture);
}

// An editor without a window or a current element. It only knows its kind, which is enough for a
// template to keep it and find it again.
class TFakeEditor : public TTemplateEditor {
public:
  explicit TFakeEditor(TElementType kind) : kind_(kind) {}
  TElementType Kind() const override { return kind_; }
  void ShowEditor(bool) override {}
  TXRayElement* CurrentElement() const override { return nullptr; }

private:
  TElementType kind_;
};

}  // namespace

bool TFakeTracingQuestions::AskNewDataset(TNewPatientFields& fields)
{
  shown.push_back("New Dataset");
  if (!templateName) return false;
  fields.templateName = *templateName;
  // Looked up by name, so the template has to be in the folder that TemplatePath names.
  fields.templateFile = GetTemplateFileName(*templateName);
  fields.dateTaken = "";
  fields.magnification = "10";
  fields.comments = "first visit";
  return true;
}

bool TFakeTracingQuestions::EditPointCoordinates(TRadiograph& aRad, TRadChild*)
{
  auto& dataset = dynamic_cast<TXRay&>(aRad);
  TXRPoint& p = *dataset.Points.at(0);
  // The point is moved before the answer is given, so with yes set to false the caller gets a no
  // for a dataset that has already changed.
  p.SetXYZ(p.GetX() + 1, p.GetY() + 1, p.GetZ());
  return yes;
}

std::unique_ptr<TTemplateEditor> TRecordingTracingWindows::NewTemplateEditor(TXRayType&,
                                                                             TElementType kind)
{
  // Noted at creation, so editors lists the kinds in the order in which they were opened.
  editors.push_back(kind);
  return std::make_unique<TFakeEditor>(kind);
}

void TracingCommandTest::SetUp()
{
  ResetShellGlobals();
  InstallTestShellLinks();
  ResetSettingsValues();
  ResetPatientDefaults();
  ResetTracingState();
  AutoVTO = false;
  // TearDown restores these by position, so the order here and the indexes there have to change
  // together.
  savedFolders = {SettingsFileName, LogFileName, UserDataFolder, CommonDocumentsFolder};
  UserDataFolder = work.Str() + "/user/";
  CommonDocumentsFolder = work.Str() + "/shipped/";
  SettingsFileName = UserDataFolder + "Settings/MorvaneSettings.ini";
  LogFileName = UserDataFolder + "Settings/MorvaneLog.txt";
  savedTemplatePath = TemplatePath;
  TemplatePath = templates.Path().string();
  CopyFixture("document/tracing/every_kind_template.qxrx", templates.File("every.qxrx"));
  CopyFixture("document/tracing/sample_template.qxrx", templates.File("ceph.qxrx"));
  RegisterDatasetRecordKind();
  // Forgets templates loaded by an earlier test, whose temporary folder is no longer in use.
  LoadedTypes().clear();
  savedDefaults = PatientDefaultsKept();
  RadiographSettings.defaultFile = work.File("Patients.xml");

  // Made only now because the window reads the settings as it starts; folders and defaults have to
  // be in place by then.
  form = std::make_unique<TMainForm>();
  form->InstallShellLinks();
  auto questions = std::make_unique<TFakeTracingQuestions>();
  // The window takes over the questions object two lines down. ask is a plain pointer for the
  // tests and is good only as long as this window lives.
  ask = questions.get();
  form->TracingQuestions = std::move(questions);
  // One recorder plays both parts, so a test finds digitizing calls and editors in the same
  // object.
  InstallTracingWindows({.digitizing = &windows, .editors = &windows});
  open = &form->OpenPatients();
}

void TracingCommandTest::TearDown()
{
  // open is still null when SetUp stopped early, and then the loop does nothing. It has to run
  // before the window goes, because open points into it.
  for (int32_t i = TOpenPatients::SlotCount - 1; open && i >= 0; --i)
    if (TQXPatient* p = open->Slot(i)) open->RemovePatient(p);
  form.reset();
  // windows is a member of the fixture, so the global links to it are dropped before it is
  // destroyed.
  InstallTracingWindows({});
  LoadedTypes().clear();
  TemplatePath = savedTemplatePath;
  savedDefaults.Restore();
  SettingsFileName = savedFolders[0];
  LogFileName = savedFolders[1];
  UserDataFolder = savedFolders[2];
  CommonDocumentsFolder = savedFolders[3];
  ResetShellGlobals();
  InstallTestShellLinks();
  ResetSettingsValues();
  ResetPatientDefaults();
  ResetTracingState();
  AutoVTO = false;
}

void TracingCommandTest::RunCommand(const char* action)
{
  QAction* a = form->Action(ActionNamed(action));
  ASSERT_TRUE(form->HasCommand(ActionNamed(action))) << action;
  // Enabling the action by hand gets past its rule: a disabled action ignores trigger().
  a->setEnabled(true);
  a->trigger();
}

void TracingCommandTest::Trigger(const char* action)
{
  // Brings the enabled states up to date first, as they would be for a user. An action that its
  // rule disables then does nothing, and tests rely on that to show that a command is not
  // available.
  form->UpdateActionsAndMenus();
  QAction* a = form->Action(ActionNamed(action));
  ASSERT_TRUE(form->HasCommand(ActionNamed(action))) << action;
  a->trigger();
}

TQXPatient& TracingCommandTest::NewPatient(const std::string& id)
{
  const int32_t slot = NewPatientByCommand(*open, id, "Patient " + id);
  EXPECT_GE(slot, 0);
  return *open->Slot(slot);
}

TXRay& TracingCommandTest::NewDataset(TQXPatient& patient, const std::string& templateName,
                                      const std::vector<std::array<double, 2>>& landmarks)
{
  // Selects the patient first, so that the new dataset goes to this one and not to whichever was
  // current.
  open->SetSelected(&patient, nullptr);
  EXPECT_EQ(NewXRayBasic(*open, templateName, GetTemplateFileName(templateName), true), 0);
  auto& dataset = static_cast<TXRay&>(*patient.CurrentRad);
  for (size_t i = 0; i < dataset.Points.size(); ++i) {
    // Points beyond the end of landmarks are made invalid too: with {{10, 20}} and four points,
    // only the first is valid.
    if (i < landmarks.size() && !std::isnan(landmarks[i][0]))
      dataset.Points[i]->SetXYZ(landmarks[i][0], landmarks[i][1], 0);
    else
      dataset.Points[i]->SetValid(false);
  }
  // The points were set directly, without a command, so the extent has to be worked out once they
  // are all in place.
  dataset.CalculateBoundingCoords();
  open->SetSelected(&patient, &dataset);
  return dataset;
}

std::array<double, 2> TracingCommandTest::XY(TXRay& dataset, size_t landmark)
{
  TXRPoint& p = *dataset.Points.at(landmark);
  return {p.GetX(), p.GetY()};
}

bool TracingCommandTest::ConsoleHas(const std::string& line) const
{
  const std::vector<std::string> lines = ConsoleLines(*form);
  // The whole line has to match; a part of it is not enough.
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

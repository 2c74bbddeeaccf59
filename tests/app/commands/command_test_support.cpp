/*
 * Supplies the command tests with scripted answers to the user's questions, a small linked object
 * kept in its own file, and a fixture that prepares the program's global state. The fixture saves
 * the template path and dataset class, replaces or resets the globals for one test, and puts them
 * back in TearDown. Questions are noted before they are answered, so a test can check what was
 * asked as well as what followed.
 */
#include "command_test_support.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <QCursor>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include "app/commands/patient_close.h"
#include "app/commands/patient_open.h"
#include "document/patient/patient_file.h"
#include "document/patient/record_types.h"
#include "document/tracing/template_files.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "support/command_defaults.h"

bool TFakeQuestions::AskToSave(TQXPatient& aPat, TRadChild*, TSaveDlgMode aMode, TCallMode aCall)
{
  asked.push_back("Save " + aPat.GetID());
  promptModes.push_back(aMode);
  promptCalls.push_back(aCall);
  // The lists are filled before the callback runs, so a callback that closes the patient or
  // inspects them finds this prompt already there.
  return onSavePrompt ? onSavePrompt(aPat) : true;
}

bool TFakeQuestions::ConfirmOverwritePatient(const std::string&)
{
  asked.push_back("Update existing patient?");
  return overwritePatient;
}

bool TFakeQuestions::ConfirmReplaceObjectFiles(const std::string&)
{
  asked.push_back("Replace existing object files?");
  return replaceObjectFiles;
}

bool TFakeQuestions::ConfirmSaveWithoutObjects()
{
  asked.push_back("Objects cannot be linked to CSV files. Continue anyway?");
  return saveWithoutObjects;
}

bool TFakeQuestions::AskYesNo(const std::string& title, const std::string&, bool warning)
{
  asked.push_back(title);
  if (warning) warned.push_back(title);
  return yes;
}

int TFakeQuestions::AskChoice(const std::string& title, const std::string&,
                              const std::vector<std::string>& buttons)
{
  asked.push_back(title);
  offered.push_back(buttons);
  // Checked first because front needs a non-empty queue. With choices 0 and 2, three questions get
  // 0, 2 and 1.
  if (choices.empty()) return 1;
  const int answer = choices.front();
  choices.pop_front();
  return answer;
}

void TFakeQuestions::ShowMessage(const std::string& title, const std::string& text, bool isError)
{
  // A message with text is kept as "title | text", one without as the bare title.
  asked.push_back(title + (text.empty() ? "" : " | " + text));
  errorIcons.push_back(isError);
  // The pointer is null when no override cursor is set, which counts as not waiting.
  const QCursor* cursor = QGuiApplication::overrideCursor();
  messagesUnderWait.push_back(cursor && cursor->shape() == Qt::WaitCursor);
}

bool TCommandConsole::Has(const std::string& line) const
{
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

void TTestLinkedObject::SaveDefault(const std::string& aFileName)
{
  fileName = aFileName + ".tob";
  std::ofstream out(fileName, std::ios::binary);
  out << data;
  // Output is buffered, so a write error may show only at the flush. Throwing here keeps a failed
  // save from passing as a good one.
  if (!out.flush()) throw std::runtime_error("cannot write " + fileName);
}

bool TTestLinkedObject::ReloadFromFile()
{
  std::ifstream in(fileName, std::ios::binary);
  // A missing file leaves the data and the loaded mark as they were.
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  data = text.str();
  loaded = true;
  return true;
}

void CommandTest::SetUp()
{
  InstallMainServices(&console);
  // The old values must be kept before the lines below overwrite them, since TearDown restores
  // from these copies.
  savedTemplatePath = TemplatePath;
  savedDatasetClass = PatientDatasetClass;
  TemplatePath = templates.Path().string();
  RegisterDatasetRecordKind();
  RegisterPatientRecordType("TestObject", &NewRecord<TTestLinkedObject>);
  // Emptied at both ends of a test, so that no template loaded from one test's temporary folder is
  // seen by the next.
  LoadedTypes().clear();
  Write(templates.File("ceph.qxrx"),
        Read(std::string(MORVANE_TEST_DATA) + "/document/tracing/sample_template.qxrx"));
  patientsFile = work.File("patients.xml");
  ResetPatientDefaults();
  RadiographSettings.defaultFile = patientsFile;
  IncludeLinkedObjects = true;
  LoadIntoCurrentPatient = false;
  ForceCloseAll = false;
}

void CommandTest::TearDown()
{
  // Patients go before the loaded templates are cleared, because their datasets can point to those
  // templates.
  for (int32_t i = TOpenPatients::SlotCount - 1; i >= 0; --i)
    if (TQXPatient* p = open.Slot(i)) open.RemovePatient(p);
  LoadedTypes().clear();
  TemplatePath = savedTemplatePath;
  PatientDatasetClass = savedDatasetClass;
  ResetPatientDefaults();
  IncludeLinkedObjects = true;
  // The console is a member of the fixture and is about to be destroyed, so the program must stop
  // using it.
  InstallMainServices(nullptr);
}

TQXPatient& CommandTest::Open(const std::string& id, const std::string& name)
{
  const int32_t slot = NewPatientByCommand(open, id, name);
  EXPECT_GE(slot, 0);
  return *open.Slot(slot);
}

TTestLinkedObject& CommandTest::AddObject(TQXPatient& p, const std::string& data)
{
  auto& object = static_cast<TTestLinkedObject&>(*p.AddChild(&NewRecord<TTestLinkedObject>));
  object.data = data;
  // Set by hand because the data never came from a file, and HasValidData answers with this mark.
  object.loaded = true;
  return object;
}

std::string CommandTest::ReadFile(const std::string& file)
{
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void CommandTest::Write(const std::string& file, const std::string& bytes)
{
  // The temporary stream closes at the end of the statement, so the file is complete when the
  // function returns.
  std::ofstream(file, std::ios::binary) << bytes;
}

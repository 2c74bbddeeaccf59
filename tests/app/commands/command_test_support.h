#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/commands/patient_questions.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "framework/program/services.h"
#include "support/temp_folder.h"

// The name of the sample template, kept in the templates folder as "ceph.qxrx".
inline const std::string SampleTemplate = "Ceph & <Test>";

// Answers the commands' questions as a test sets them and records what was asked.
class TFakeQuestions : public TPatientQuestions {
public:
  bool AskToSave(TQXPatient& aPat, TRadChild*, TSaveDlgMode aMode, TCallMode aCall) override;
  bool ConfirmOverwritePatient(const std::string& title) override;
  bool ConfirmReplaceObjectFiles(const std::string& folder) override;
  bool ConfirmSaveWithoutObjects() override;
  bool AskYesNo(const std::string& title, const std::string& text, bool warning) override;
  int AskChoice(const std::string& title, const std::string& text,
                const std::vector<std::string>& buttons) override;
  void ShowMessage(const std::string& title, const std::string& text, bool isError) override;

  // The save prompt's answer per patient ID (true: saved or discarded; false: Cancel);
  // absent IDs answer true without saving.
  std::function<bool(TQXPatient&)> onSavePrompt;
  bool overwritePatient = true;
  bool replaceObjectFiles = true;
  bool saveWithoutObjects = true;
  bool yes = true;
  std::deque<int> choices;  // answers of AskChoice in turn, then 1 (the second button)
  std::vector<std::string> asked;  // every question and message, by title
  std::vector<std::vector<std::string>> offered;  // the buttons of each AskChoice
  std::vector<bool> errorIcons;  // whether each ShowMessage carried the error icon
  std::vector<bool> messagesUnderWait;  // whether the wait cursor showed at each message
  std::vector<std::string> warned;  // the questions asked with the warning icon, by title
  std::vector<TSaveDlgMode> promptModes;
  std::vector<TCallMode> promptCalls;
};

// Records the console lines ("priority text").
class TCommandConsole : public TMainServices {
public:
  void PostToConsole(const std::string& text, uint8_t priority, int32_t) override
  {
    lines.push_back(std::to_string(priority) + " " + text);
  }
  void ShowHelpTopic(int32_t helpContext) override { helpTopics.push_back(helpContext); }
  bool Has(const std::string& line) const;
  std::vector<std::string> lines;
  std::vector<int32_t> helpTopics;
};

// A linked object standing for images, meshes and volumes: its data is one text kept in
// its own file "<name>.tob", written by SaveDefault and read by ReloadFromFile.
class TTestLinkedObject : public TRadChild {
public:
  TTestLinkedObject() { isExternal = true; }
  std::string NameTemplate() const override { return "Mesh %d"; }
  void SaveCapturedView(int32_t) override {}
  void RestoreCapturedView(int32_t) override {}
  std::string XMLTypeName() const override { return "TestObject"; }
  bool HasValidData() const override { return loaded; }
  void SaveDefault(const std::string& aFileName) override;
  bool ReloadFromFile() override;

  std::string data;
  bool loaded = false;
};

// Console, record kinds (datasets, the test object) and a templates folder holding the
// sample template under the name "ceph.qxrx", for every command test.
class CommandTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
  // A patient in the lowest empty slot, made current; its file is in the work folder.
  TQXPatient& Open(const std::string& id, const std::string& name);
  TTestLinkedObject& AddObject(TQXPatient& p, const std::string& data);
  static std::string Read(const std::string& file) { return ReadFile(file); }
  static std::string ReadFile(const std::string& file);
  static void Write(const std::string& file, const std::string& bytes);

  TCommandConsole console;
  TFakeQuestions ask;
  TOpenPatients open;
  TempFolder templates;
  TempFolder work;
  std::string patientsFile;

private:
  std::string savedTemplatePath;
  TRadChildClass savedDatasetClass = nullptr;
};

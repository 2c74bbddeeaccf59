#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/commands/patient_open.h"
#include "app/commands/tracing/tracing_questions.h"
#include "app/shell/main_form.h"
#include "app/state/open_patients.h"
#include "document/elements/tracing_windows.h"
#include "document/patient/rad_child.h"
#include "support/command_defaults.h"
#include "support/temp_folder.h"

class TQXPatient;
class TXRay;

// Answers the tracing commands' dialogs as a test sets them and records what was shown.
class TFakeTracingQuestions : public TTracingQuestions {
public:
  void ShowMessage(const std::string& title, const std::string& text, TMessageIcon) override
  {
    shown.push_back(title + (text.empty() ? "" : " | " + text));
  }
  bool AskYesNo(const std::string& title, const std::string&, TMessageIcon) override
  {
    shown.push_back(title);
    return yes;
  }
  bool AskNewDataset(TNewPatientFields& fields) override;
  std::optional<std::string> AskSaveFile(const std::string&, const std::string&,
                                         const std::string&) override
  {
    shown.push_back("save file");
    return file;
  }
  std::optional<std::string> AskOpenFile(const std::string&, const std::string&,
                                         const std::string&) override
  {
    shown.push_back("open file");
    return file;
  }
  std::optional<int32_t> ChooseOne(const std::string& label,
                                   const std::vector<std::string>& items) override
  {
    shown.push_back(label);
    choices = items;
    return choice;
  }
  std::optional<int32_t> AskInputSource(bool& sameNextTime) override
  {
    shown.push_back("Select Digitizing Input");
    sameNextTime = sourceNextTime;
    return source;
  }
  void StartInputSource(int32_t code) override { started.push_back(code); }
  bool AskTpsWarping(bool referenceOffered, TTpsChoice& choice) override
  {
    tpsReferenceOffered = referenceOffered;
    choice = tps;
    return true;
  }
  bool AskSelectArea(const std::vector<std::string>& areas, const std::vector<std::string>& points,
                     std::vector<std::string>& chosenAreas,
                     std::vector<std::string>& chosenPoints) override
  {
    offeredAreas = areas;
    offeredPoints = points;
    preselected = chosenPoints;
    chosenAreas = selectAreas;
    chosenPoints = selectPoints;
    return yes;
  }
  // The coordinates window moves the first point by (1, 1) and answers yes.
  bool EditPointCoordinates(TRadiograph& aRad, TRadChild*) override;
  void ShowTemplateBrowser(const std::vector<TXRayType*>& types) override { browsed = types; }
  void SetSelectionStatus(const std::string& text) override { status = text; }

  std::vector<std::string> shown;
  bool yes = true;
  // The new-dataset dialog: the template chosen, nullopt for Cancel.
  std::optional<std::string> templateName;
  std::optional<std::string> file;
  std::optional<int32_t> choice = 0;
  std::vector<std::string> choices;
  std::optional<int32_t> source = 1;
  bool sourceNextTime = false;
  std::vector<int32_t> started;
  TTpsChoice tps;
  bool tpsReferenceOffered = false;
  std::vector<TXRayType*> browsed;
  std::vector<std::string> offeredAreas, offeredPoints, preselected;
  std::vector<std::string> selectAreas, selectPoints;
  std::string status;
};

// A record that is neither image nor tracing: placed by its matrix alone.
class TPlacedObject : public TRadChild {
public:
  std::string NameTemplate() const override { return "Object %d"; }
  void SaveCapturedView(int32_t) override {}
  void RestoreCapturedView(int32_t) override {}
  std::string XMLTypeName() const override { return "PlacedObject"; }
};

// Records the calls that reach the digitize windows and the template editors.
class TRecordingTracingWindows : public TGuidedDigitizing, public TTemplateEditorFactory {
public:
  void OpenDigitizeWindow(TRadChild&, int32_t flag) override { digitizeFlags.push_back(flag); }
  void DigitizeWindowPoint(TRadChild&, double x, double y, double, TRadChild*, bool) override
  {
    digitized.push_back({x, y});
  }
  void ShowDigitizeWindow(TRadChild&, bool) override {}
  void CloseDigitizeWindow(TRadChild&) override {}
  TDigSnake* DigitizeWindowCurve(TRadChild&) override { return nullptr; }
  std::unique_ptr<TTemplateEditor> NewTemplateEditor(TXRayType&, TElementType kind) override;

  std::vector<int32_t> digitizeFlags;
  std::vector<std::array<double, 2>> digitized;
  std::vector<TElementType> editors;
};

// The real main window with the tracing commands, a templates folder holding the
// template of every element kind ("Every kind & <co>": S (10, 20), N (60, 20), Me (40,
// 80, 2.5), Go invalid, S and N a symmetric pair, a protocol, the superimposition "On
// S-N at S", the orientation "S-N horizontal") as "every.qxrx", and the points-only
// sample template ("Ceph & <Test>", no protocol) as "ceph.qxrx".
class TracingCommandTest : public ::testing::Test {
protected:
  static inline const std::string EveryKind = "Every kind & <co>";
  static inline const std::string Ceph = "Ceph & <Test>";

  void SetUp() override;
  void TearDown() override;
  void Trigger(const char* action);
  // Runs the command even where its rule disables the action, to test the command's own
  // checks.
  void RunCommand(const char* action);
  // A new current patient.
  TQXPatient& NewPatient(const std::string& id);
  // A dataset of the template for the patient, made current, with the landmarks given
  // (x, y per landmark; a NaN x leaves the landmark invalid).
  TXRay& NewDataset(TQXPatient& patient, const std::string& templateName,
                    const std::vector<std::array<double, 2>>& landmarks);
  static std::array<double, 2> XY(TXRay& dataset, size_t landmark);
  bool ConsoleHas(const std::string& line) const;

  std::unique_ptr<TMainForm> form;
  TOpenPatients* open = nullptr;
  TFakeTracingQuestions* ask = nullptr;
  TRecordingTracingWindows windows;
  TempFolder templates;
  TempFolder work;

private:
  std::string savedTemplatePath;
  std::array<std::string, 4> savedFolders;
  PatientDefaultsKept savedDefaults;
};

#pragma once
// Running a script through the Code Editor window's Run button, as a user does.

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <string>

#include "app/shell/main_window_fixture.h"
#include "app/state/action_catalogue.h"
#include "document/patient/record_types.h"
#include "document/tracing/template_files.h"
#include "document/tracing/xray.h"
#include "framework/program/program_folders.h"
#include "mesh/model/mesh_settings.h"
#include "ui/script/script_form.h"
#include "ui/script/syntax_combo.h"
#include "ui/script/syntax_edit.h"

struct TScriptRun {
  std::string output;
  std::string error;  // the text of the message the run ended with; empty when none
};

// Pastes the script over the active tab's text and runs it, answering the message it
// ends with.
inline TScriptRun RunInScriptWindow(TScriptForm& window, const std::string& text)
{
  TSyntaxEdit& editor = window.ActiveCombo().Editor();
  editor.SelectAllText();
  editor.InsertText(text, false);
  TScriptRun run;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&run] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog) return;
    if (auto* content = dialog->findChild<QLabel*>(QStringLiteral("Content")))
      run.error = content->text().toStdString();
    if (auto* button = dialog->findChild<QPushButton*>()) button->click();
  });
  poll.start(20);
  window.ActionRunMacro->trigger();
  run.output = window.Output().toPlainText().toStdString();
  return run;
}

// The main window with the Code Editor shown, templates read from the test's own folder
// (InstallTemplate puts the test's template there) and datasets registered as a record
// kind; the template settings and the active selection group are given back at the end.
class ScriptOverRecordsTest : public MainWindowTest {
protected:
  virtual bool InstallTemplate() = 0;

  void SetUp() override
  {
    savedTemplatePath_ = TemplatePath;
    savedDatasetClass_ = PatientDatasetClass;
    MainWindowTest::SetUp();
    TemplatePath = folder_.Str() + "/templates";
    RegisterDatasetRecordKind();
    ASSERT_TRUE(InstallTemplate());
    Form().UpdateActionsAndMenus();
    Form().Action(ActionNamed("ActionShowScripter"))->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(Form().ScriptWindow().isVisible());
  }

  void TearDown() override
  {
    MainWindowTest::TearDown();
    ActiveSelection = 1;
    LoadedTypes().clear();
    TemplatePath = savedTemplatePath_;
    PatientDatasetClass = savedDatasetClass_;
  }

  using TRun = TScriptRun;
  TRun Run(const std::string& text) { return RunInScriptWindow(Form().ScriptWindow(), text); }

private:
  std::string savedTemplatePath_;
  TRadChildClass savedDatasetClass_;
};

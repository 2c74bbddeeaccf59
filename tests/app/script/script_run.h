#pragma once
// Running a script through the Code Editor window's Run button, as a user does.

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <string>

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

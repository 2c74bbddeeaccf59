#pragma once

#include <QApplication>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/options/options_dialog.h"
#include "platform/ini_file.h"
#include "support/temp_folder.h"

// The message box that opens next is answered with `result` (1 OK, 6 Yes, 7 No, 8
// Close); its main instruction goes to *title when given.
void AnswerNextMessage(int result, QString* title = nullptr);
// Leaves the edit as the user does: the focus moves to another control.
void LeaveEdit(QWidget* edit);
// Pastes text over an edit's text as the user does (empty: deletes it).
void TypeInto(QWidget* edit, const QString& text);
// The options the settings file does not keep (mesh merging, the Dynamics page) at their
// built-in values.
void RestoreSessionOptions();

// An options dialog over the built-in settings; the settings file it saves is a file
// of a fresh folder; the standard dialogs are fakes that cancel unless a test says
// otherwise.
class OptionsTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  template <class T>
  T* Find(const char* name)
  {
    T* control = dialog_->findChild<T*>(QLatin1String(name));
    if (!control) ADD_FAILURE() << "no control named " << name;
    return control;
  }
  TQXOptions& Dialog() { return *dialog_; }
  // Presses "Save Settings Now" and answers the confirmation; the written file.
  IniFile SaveAndRead();
  std::string SettingsFile() const { return folder_.Str() + "/MorvaneSettings.ini"; }

  TempFolder folder_;
  int redraws_ = 0;
  int helpContext_ = 0;
  // Console lines posted, each followed by " (priority, icon)".
  std::vector<std::string> console_;

private:
  std::unique_ptr<TQXOptions> dialog_;
};

#pragma once

#include <QString>
#include <memory>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "framework/program/services.h"
#include "ui/editors/support/editor_test_support.h"

class QComboBox;

// The template editors as the program opens them: the template asks the tracing windows,
// which make the window through the editor factory. The main window's services count
// display redraws.
class EditorFixture : public ::testing::Test {
protected:
  EditorFixture();
  ~EditorFixture() override;

  // Adds a digitized point with its template coordinates.
  void AddPoint(const std::string& name, double x, double y);
  // Opens the editor of a kind on the template and answers its window.
  template <class F>
  F* Open(TElementType kind)
  {
    type->OpenDefiningDlg(kind);
    return EditorWindow<F>(*type);
  }
  // Creates an element through the window's New button and its name dialog.
  static void NewThroughWindow(TTemplateForm* form, const QString& name);
  // Selects the combo item with exactly that text (the user's choice).
  static void Choose(QComboBox* combo, const QString& text);
  // Runs `act`, closing the message box it shows; answers the message's title and text.
  template <class Act>
  static std::pair<QString, QString> MessageOf(Act act)
  {
    std::pair<QString, QString> message;
    WhenModalShownRecord(&message.first, &message.second);
    act();
    return message;
  }

  struct Services : TMainServices {
    void DrawDisplay() override { ++redraws; }
    int redraws = 0;
  } services;
  TEditorWindows windows;
  std::unique_ptr<TXRayType> type;
};

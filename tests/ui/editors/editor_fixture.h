#pragma once

#include <QApplication>
#include <QString>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "document/elements/template_editor.h"
#include "document/elements/tracing_windows.h"
#include "document/tracing/xray_type.h"
#include "framework/program/services.h"

class QComboBox;
class TTemplateForm;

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
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* form = qobject_cast<F*>(w); form && form->theXRType == type.get()) return form;
    return nullptr;
  }
  // Creates an element through the window's New button and its name dialog.
  static void NewThroughWindow(TTemplateForm* form, const QString& name);
  // Selects the combo item with exactly that text (the user's choice).
  static void Choose(QComboBox* combo, const QString& text);
  // Runs `act`, answering the message box it shows with Close; answers the message's
  // title and text ("" when none showed).
  template <class Act>
  static std::pair<QString, QString> MessageOf(Act act)
  {
    ExpectMessage();
    act();
    return TakeMessage();
  }

  struct Services : TMainServices {
    void DrawDisplay() override { ++redraws; }
    int redraws = 0;
  } services;
  struct Windows : TTracingWindows {
    std::unique_ptr<TTemplateEditor> NewTemplateEditor(TXRayType& t, TElementType k) override;
  } windows;
  std::unique_ptr<TXRayType> type;

private:
  static void ExpectMessage();
  static std::pair<QString, QString> TakeMessage();
};

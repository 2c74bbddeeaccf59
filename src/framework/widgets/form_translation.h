#pragma once

#include <memory>

#include "framework/translation/translate_form.h"

class QObject;
class QWidget;

// The widget side of translating a window's design texts by dotted paths
// ("AboutForm.OKBut.Caption", "OptionsForm.UnitCombo.Items.Strings[2]"): windows,
// components (found by objectName anywhere below the window) and their properties as
// the translation logic walks them.
//
// Properties are the widgets' own (any QString property: "text", "toolTip",
// "ButtonCaption"...) plus the design names Caption (window title, text or title),
// Hint (tool tip), Text (text or plain text) and the string lists Items and Lines of
// combo boxes, list widgets and plain-text edits. Names compare without regard to case.
class TWidgetTranslationTarget : public TTranslationTarget {
public:
  explicit TWidgetTranslationTarget(QObject* object) : object_(object) {}

  TPropertyKind PropertyKind(const std::string& name) const override;
  void SetString(const std::string& name, const std::string& value) override;
  void SetListItem(const std::string& name, int index, const std::string& value) override;
  std::unique_ptr<TTranslationTarget> ObjectProperty(const std::string& name) override;

private:
  QObject* object_;
};

class TWidgetTranslationWindow : public TTranslatableWindow {
public:
  explicit TWidgetTranslationWindow(QWidget* window);

  // TTranslationTarget through the window itself.
  TPropertyKind PropertyKind(const std::string& name) const override;
  void SetString(const std::string& name, const std::string& value) override;
  void SetListItem(const std::string& name, int index, const std::string& value) override;
  std::unique_ptr<TTranslationTarget> ObjectProperty(const std::string& name) override;

  // The meta-object class name ("TAboutForm").
  std::string ClassName() const override;
  std::string Name() const override;
  std::unique_ptr<TTranslationTarget> FindComponent(const std::string& name) override;

private:
  QWidget* window_;
  TWidgetTranslationTarget self_;
};

// Translates `form` from the section of its class in the language file (logged).
void TranslateForm(QWidget* form);

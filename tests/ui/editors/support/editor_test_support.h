#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "document/elements/tracing_windows.h"
#include "document/tracing/xray_type.h"
#include "ui/editors/base/template_form.h"

class QListWidget;
class QWidget;
class TXRayElement;

// Answers the next modal dialogs in order, one step per dialog.
using TDialogStep = std::function<void(QWidget* dialog)>;
void AnswerDialogs(std::vector<TDialogStep> steps);

// The name dialog: types the name and, when given, ticks "copy" with that count text,
// then confirms (or cancels).
TDialogStep TypeName(const QString& name, std::optional<QString> copies = std::nullopt,
                     bool confirm = true);
// A message box: records its title (main instruction) and clicks the named button.
TDialogStep Answer(const QString& button, QString* title = nullptr);

// Opens editors as the main window does, without an owner window.
class TEditorWindows : public TTemplateEditorFactory {
public:
  TEditorWindows() { InstallTracingWindows({.editors = this}); }
  ~TEditorWindows() override { InstallTracingWindows({}); }
  std::unique_ptr<TTemplateEditor> NewTemplateEditor(TXRayType& aType, TElementType aKind) override;
};

// The open editor window of a kind of the template; null when none.
template <class T>
T* EditorWindow(TXRayType& aType)
{
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* form = dynamic_cast<T*>(w); form && form->theXRType == &aType) return form;
  return nullptr;
}

// Lets windows closed or unbound go.
void FlushDeletes();

// Writes the template as an XML template file and reads it into a new template.
std::unique_ptr<TXRayType> SavedAndReloaded(TXRayType& aType, const std::string& aFileName);

// Records the title (main instruction) and text of the next message box and closes it.
void WhenModalShownRecord(QString* title, QString* text);

// The elements' names joined by commas, "." for an empty slot.
std::string Names(const std::vector<TXRayElement*>& list);
// The texts of a list's rows.
QStringList Rows(const QListWidget* list);
// Selects exactly the rows whose text is named, or exactly the rows given.
void Select(QListWidget* list, const QStringList& names);
void SelectRows(QListWidget* list, std::initializer_list<int> rows);

// True while the edit shows its entry as invalid.
inline bool Invalid(const QLineEdit* edit)
{
  return edit->property("invalidEntry").toBool();
}

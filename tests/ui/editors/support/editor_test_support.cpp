/*
 * Drives the editor windows and their dialogs as a user would, and turns lists and elements into
 * text that tests can compare. Dialog answers must be set up before the action that opens the
 * dialog, because that action does not return until the dialog closes. Child widgets are found by
 * object name, so the names used here must match those in the dialogs.
 */
#include "ui/editors/support/editor_test_support.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include "document/elements/template_editor.h"
#include "framework/files/streams.h"
#include "framework/widgets/modal_driver.h"
#include "framework/xml/xml_escape.h"
#include "ui/editors/editor_factory.h"

void AnswerDialogs(std::vector<TDialogStep> steps)
{
  if (steps.empty()) return;
  TDialogStep first = steps.front();
  steps.erase(steps.begin());
  // The remaining steps are armed before this one runs, because its click may open the next dialog
  // before returning. With steps A, B and C, the first dialog arms B, which holds C, and then runs
  // A; an empty list ends the chain.
  WhenModalShown([first, steps](QWidget* dialog) {
    AnswerDialogs(steps);
    first(dialog);
  });
}

TDialogStep TypeName(const QString& name, std::optional<QString> copies, bool confirm)
{
  // Captures by value, since the step runs after this function has returned.
  return [=](QWidget* dialog) {
    dialog->findChild<QLineEdit*>("InputEdit")->setText(name);
    dialog->findChild<QCheckBox*>("CopyCB")->setChecked(copies.has_value());
    if (copies) dialog->findChild<QLineEdit*>("NumOfCopiesEd")->setText(*copies);
    dialog->findChild<QAbstractButton*>(confirm ? "OKBtn" : "CancelBtn")->click();
  };
}

TDialogStep Answer(const QString& button, QString* title)
{
  return [=](QWidget* dialog) {
    // The title is read before the click, which may close the dialog. The string it points to must
    // outlive the wait.
    if (title) *title = dialog->findChild<QLabel*>("MainInstruction")->text();
    dialog->findChild<QAbstractButton*>(button)->click();
  };
}

std::unique_ptr<TTemplateEditor> TEditorWindows::NewTemplateEditor(TXRayType& aType,
                                                                   TElementType aKind)
{
  return NewTemplateEditorWindow(aType, aKind, nullptr);
}

void FlushDeletes()
{
  // Objects given to deleteLater normally wait for the event loop; a null receiver handles the
  // pending deletions of all objects in this thread now.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

std::unique_ptr<TXRayType> SavedAndReloaded(TXRayType& aType, const std::string& aFileName)
{
  MemoryStream s;
  // The root element is written by hand around the saved content, with the name escaped because it
  // stands in an attribute.
  const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<patientTemplate name=\"" +
                           XMLEscape(aType.name) + "\">\n";
  s.WriteBuffer(head.data(), int64_t(head.size()));
  aType.SaveToQXRXFile(s, 1);
  const std::string tail = "</patientTemplate>\n";
  s.WriteBuffer(tail.data(), int64_t(tail.size()));
  s.SaveToFile(aFileName);
  auto read = std::make_unique<TXRayType>();
  if (!read->ReadFromFile(aFileName)) return nullptr;
  return read;
}

void WhenModalShownRecord(QString* title, QString* text)
{
  WhenModalShown([=](QWidget* dialog) {
    *title = dialog->findChild<QLabel*>("MainInstruction")->text();
    // A box without this label leaves the caller's text unchanged.
    if (auto* content = dialog->findChild<QLabel*>("Content")) *text = content->text();
    dialog->findChild<QAbstractButton*>("Close")->click();
  });
}

std::string Names(const std::vector<TXRayElement*>& list)
{
  std::string names;
  // Elements A, null and B give "A,.,B".
  for (const TXRayElement* e : list) names += (names.empty() ? "" : ",") + (e ? e->name : ".");
  return names;
}

QStringList Rows(const QListWidget* list)
{
  QStringList rows;
  for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
  return rows;
}

void Select(QListWidget* list, const QStringList& names)
{
  list->clearSelection();
  // Every row is set on or off by its text, so rows with equal texts are selected together and a
  // name without a row is ignored.
  for (int i = 0; i < list->count(); ++i)
    list->item(i)->setSelected(names.contains(list->item(i)->text()));
}

void SelectRows(QListWidget* list, std::initializer_list<int> rows)
{
  list->clearSelection();
  for (int row : rows) list->item(row)->setSelected(true);
}

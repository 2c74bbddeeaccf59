#include "ui/editors/base/editor_dialogs.h"

#include <QCoreApplication>
#include <QWidget>

#include "ui/editors/base/arrange_form.h"
#include "ui/editors/base/new_copy_dlg.h"

namespace {

// Windows must be gone before the application takes down what widgets need: the set kept
// by the application object goes with the application's first clean-up, not with its
// children, which it deletes last.
void DeleteApplicationDialogs()
{
  if (QCoreApplication* application = QCoreApplication::instance())
    delete application->findChild<TEditorDialogs*>(QString(), Qt::FindDirectChildrenOnly);
}

}  // namespace

TEditorDialogs& TEditorDialogs::Of(QWidget* window)
{
  QObject* owner = window ? static_cast<QObject*>(window) : QCoreApplication::instance();
  if (auto* shared = owner->findChild<TEditorDialogs*>(QString(), Qt::FindDirectChildrenOnly))
    return *shared;
  if (!window) qAddPostRoutine(DeleteApplicationDialogs);
  return *new TEditorDialogs(owner);
}

TEditorDialogs::TEditorDialogs(QObject* owner) : QObject(owner) {}

// The dialogs are windows of their own (no parent), as they always were: they go with
// their owner.
TEditorDialogs::~TEditorDialogs()
{
  delete newCopy_.data();
  delete arrange_.data();
}

TNewCopyDlg& TEditorDialogs::NewCopy()
{
  if (!newCopy_) newCopy_ = CreateForm<TNewCopyDlg>();
  return *newCopy_;
}

TArrangeForm& TEditorDialogs::Arrange()
{
  if (!arrange_) arrange_ = CreateForm<TArrangeForm>();
  return *arrange_;
}

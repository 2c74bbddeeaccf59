/*
 * Scripts the answers to modal dialogs: TypeName and Answer build steps, and AnswerDialogs arms
 * them one at a time, ahead of the action that opens the dialog.
 */
#include "editor_test_support.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "framework/widgets/modal_driver.h"

void AnswerDialogs(std::vector<TDialogStep> steps)
{
  if (steps.empty()) return;
  TDialogStep first = steps.front();
  steps.erase(steps.begin());
  WhenModalShown([first, steps](QWidget* dialog) {
    // The next step is armed first, since this one may click a button that opens the following
    // dialog before it returns.
    AnswerDialogs(steps);
    first(dialog);
  });
}

TDialogStep TypeName(const QString& name, std::optional<QString> copies, bool confirm)
{
  return [=](QWidget* dialog) {
    dialog->findChild<QLineEdit*>("InputEdit")->setText(name);
    dialog->findChild<QCheckBox*>("CopyCB")->setChecked(copies.has_value());
    if (copies) dialog->findChild<QLineEdit*>("NumOfCopiesEd")->setText(*copies);
    dialog->findChild<QAbstractButton*>(confirm ? "OKBtn" : "CancelBtn")->click();
  };
}

TDialogStep Answer(const QString& button, QString* title)
{
  // The title pointer is kept until the dialog shows, so its target must live that long.
  return [=](QWidget* dialog) {
    if (title) *title = dialog->findChild<QLabel*>("MainInstruction")->text();
    dialog->findChild<QAbstractButton*>(button)->click();
  };
}

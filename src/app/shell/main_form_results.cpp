// "Copy Results" and "Save Results...": the current dataset's measurement values as plain
// text, on the clipboard or in a text file.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>

#include "app/commands/results_text.h"
#include "app/settings/settings_values.h"
#include "app/shell/main_form.h"
#include "app/state/open_patients.h"
#include "document/tracing/radiograph.h"
#include "framework/files/file_io.h"
#include "framework/program/program_folders.h"
#include "framework/widgets/task_message.h"

// Each action looks up the current dataset when it runs, so these handlers can be installed before
// a patient is open.
void TMainForm::InstallResultsCommands()
{
  OnAction(ActionId::ActionCopyResults, [this] { ActionCopyResultsExecute(); });
  OnAction(ActionId::ActionSaveResults, [this] { ActionSaveResultsExecute(); });
}

void TMainForm::ActionCopyResultsExecute()
{
  TRadiograph* dataset = openPatients_->CurrentRadiograph;
  // Without a current dataset the clipboard keeps what it already held.
  if (!dataset) return;
  QApplication::clipboard()->setText(
      QString::fromStdString(ResultsText(*dataset, GeneralSettings.resultsDelimiter)));
}

void TMainForm::ActionSaveResultsExecute()
{
  TRadiograph* dataset = openPatients_->CurrentRadiograph;
  if (!dataset) return;
  QFileDialog dialog(this, QString(), QString::fromStdString(UserDataFolder),
                     QStringLiteral("Text file (*.txt)"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // A name typed without an extension gets this one: "results" is returned as "results.txt".
  dialog.setDefaultSuffix(QStringLiteral("txt"));
  // Cancelling ends here before a file is touched, and the check for an empty list is what allows
  // first() on the next line.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const std::string fileName = dialog.selectedFiles().first().toStdString();
  // UTF-8 with its byte-order mark; written whole or not at all.
  const std::string text = "\xEF\xBB\xBF" + ResultsText(*dataset, GeneralSettings.resultsDelimiter);
  try {
    // A failed write arrives as EStreamError, the one type caught here. It is reported both in the
    // console and in a message box, and the command then ends normally.
    WriteFileAtomically(fileName, text);
  } catch (const EStreamError& error) {
    PostToConsole(error.what(), 2);
    ShowTaskMessage(this, QStringLiteral("File error. File may be in use by another programme"),
                    QString::fromUtf8(error.what()), tdiError, tcbClose, tcbClose);
  }
}

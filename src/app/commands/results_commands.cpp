#include "app/commands/results_commands.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>

#include "app/commands/command_host.h"
#include "app/commands/results_text.h"
#include "app/settings/settings_values.h"
#include "app/state/open_patients.h"
#include "document/tracing/radiograph.h"
#include "framework/files/file_io.h"
#include "framework/program/program_folders.h"
#include "framework/widgets/task_message.h"

namespace {

void CopyResults(TCommandContext& window)
{
  TRadiograph* dataset = window.OpenPatients().CurrentRadiograph;
  if (!dataset) return;
  QApplication::clipboard()->setText(
      QString::fromStdString(ResultsText(*dataset, GeneralSettings.resultsDelimiter)));
}

void SaveResults(TCommandContext& window)
{
  TRadiograph* dataset = window.OpenPatients().CurrentRadiograph;
  if (!dataset) return;
  QFileDialog dialog(window.DialogParent(), QString(), QString::fromStdString(UserDataFolder),
                     QStringLiteral("Text file (*.txt)"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QStringLiteral("txt"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const std::string fileName = dialog.selectedFiles().first().toStdString();
  const std::string text = "\xEF\xBB\xBF" + ResultsText(*dataset, GeneralSettings.resultsDelimiter);
  try {
    WriteFileAtomically(fileName, text);
  } catch (const EStreamError& error) {
    window.PostToConsole(error.what(), 2);
    ShowTaskMessage(window.DialogParent(),
                    QStringLiteral("File error. File may be in use by another programme"),
                    QString(), tdiError, tcbClose, tcbClose);
  }
}

}  // namespace

void RegisterResultsCommands(TCommandRegistry& commands, TCommandContext& window)
{
  commands.Register(ActionId::ActionCopyResults, [&window] { CopyResults(window); });
  commands.Register(ActionId::ActionSaveResults, [&window] { SaveResults(window); });
  commands.Action(ActionId::ActionCopyResults)
      .setStatusTip(QStringLiteral("Copy the measurements to the Clipboard."));
  commands.Action(ActionId::ActionSaveResults)
      .setStatusTip(QStringLiteral("Save the measurements to a text file."));
}

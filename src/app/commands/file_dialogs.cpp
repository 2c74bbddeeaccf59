/*
 * Answers the file commands' questions with task message boxes and Qt file dialogs over the owner
 * window. Texts pass from std::string to QString and back, and a cancelled file dialog comes back
 * as an empty string or list. The filter and extension helpers translate between the program's
 * notation and Qt's.
 */
#include "app/commands/file_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QStringList>
#include <filesystem>

#include "framework/widgets/control_helpers.h"
#include "framework/widgets/task_message.h"

namespace {

// With both parts given, the proposed name is joined to the folder; with one of them empty, the
// other is used alone.
QString StartPath(const std::string& folder, const std::string& proposed)
{
  if (proposed.empty()) return Q(folder);
  return folder.empty() ? Q(proposed) : QDir(Q(folder)).filePath(Q(proposed));
}

}  // namespace

QString QtFileFilter(const std::string& filter)
{
  const QStringList parts = Q(filter).split('|');
  QStringList entries;
  // Parts are read in pairs, so a last caption without patterns is dropped. An empty filter gives
  // an empty result.
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns = parts[i + 1].split(';', Qt::SkipEmptyParts);
    for (QString& p : patterns) p = p.trimmed();
    entries << parts[i] + " (" + patterns.join(' ') + ")";
  }
  return entries.join(";;");
}

bool TFileDialogs::AskYes(const std::string& title, const std::string& text, bool withCancel)
{
  // The button beside Yes is also passed as the last argument, and a result other than mrYes
  // counts as a refusal.
  const TTaskDialogCommonButton other = withCancel ? tcbCancel : tcbNo;
  return ShowTaskMessage(owner, Q(title), Q(text), tdiNone, tcbYes | other, other) == mrYes;
}

int TFileDialogs::AskReplace(const std::string& title)
{
  // The buttons carry the rq codes themselves, so the result can be compared with them directly.
  return ShowTaskMessageButtons(owner, Q(title), QString(), tdiNone,
                                {{"Yes", QString(), rqYes},
                                 {"No", QString(), rqNo},
                                 {"Yes to All", QString(), rqYesToAll},
                                 {"No to All", QString(), rqNoToAll},
                                 {"Cancel", QString(), rqCancel}},
                                QString(), tdiNone, false, rqCancel);
}

void TFileDialogs::Message(const std::string& title, const std::string& text, bool isError)
{
  ShowTaskMessage(owner, Q(title), Q(text), isError ? tdiError : tdiNone, tcbClose, tcbClose);
}

std::string TFileDialogs::OpenFile(const std::string& title, const std::string& folder,
                                   const std::string& proposed, const std::string& filter)
{
  return QFileDialog::getOpenFileName(owner, Q(title), StartPath(folder, proposed),
                                      QtFileFilter(filter))
      .toStdString();
}

std::string TFileDialogs::PickFolder(const std::string& title, const std::string& folder)
{
  return QFileDialog::getExistingDirectory(owner, Q(title), Q(folder)).toStdString();
}

std::vector<std::string> TFileDialogs::OpenFiles(const std::string& title,
                                                 const std::string& folder,
                                                 const std::string& filter)
{
  std::vector<std::string> files;
  for (const QString& f :
       QFileDialog::getOpenFileNames(owner, Q(title), Q(folder), QtFileFilter(filter)))
    files.push_back(f.toStdString());
  return files;
}

std::string WithDefaultExtension(const std::string& file, const char* extension)
{
  // An empty name stays empty, so a cancelled dialog is not turned into a file called ".xml". With
  // ".xml", "scan" becomes "scan.xml" and "scan.csv" is kept.
  if (file.empty() || std::filesystem::path(file).has_extension()) return file;
  return file + extension;
}

std::string TFileDialogs::SaveFile(const std::string& title, const std::string& folder,
                                   const std::string& filter)
{
  // Qt does not ask about an existing file here, so a caller that wants a replace question has to
  // put it itself.
  return QFileDialog::getSaveFileName(owner, Q(title), Q(folder), QtFileFilter(filter), nullptr,
                                      QFileDialog::DontConfirmOverwrite)
      .toStdString();
}

/*
 * Holds what a batch dialog needs around one run, with the Running flag as the link between them:
 * SetRunning sets it and RequestStop clears it for the run to notice. Attach has to come first,
 * since the other methods use the form, the start button and the message function it stores. The
 * free functions choose and compare file names for the same dialogs.
 */
#include "stats/widgets/batch_run.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "framework/program/long_process.h"
#include "framework/widgets/control_helpers.h"

void TBatchRun::Attach(QWidget* form, QPushButton* start, QLabel* progress, QString idleCaption,
                       QString busyCaption)
{
  form_ = form;
  start_ = start;
  progress_ = progress;
  idle_ = std::move(idleCaption);
  busy_ = std::move(busyCaption);
  showMessage = [form](const QString& title, const QString& text, TTaskDialogIcon icon,
                       TTaskDialogCommonButtons buttons) {
    // A single button is its own default, as tcbClose alone is; in a combination Yes goes before
    // OK, so tcbYes | tcbNo prefers Yes.
    TTaskDialogCommonButton preferred = static_cast<TTaskDialogCommonButton>(buttons);
    for (TTaskDialogCommonButton b : {tcbYes, tcbOk})
      if (buttons & b) {
        preferred = b;
        break;
      }
    return ShowTaskMessage(form, title, text, icon, buttons, preferred);
  };
}

void TBatchRun::SetRunning(bool running)
{
  Running = running;
  for (QWidget* w : locked) w->setEnabled(!running);
  if (lockCloseCommand) EnableFormCloseCommand(form_, !running);
  start_->setText(running ? busy_ : idle_);
  // Enabled in both states, because during a run this button is the way to stop it.
  start_->setEnabled(true);
}

bool TBatchRun::RequestStop()
{
  // False tells the click handler that the click is meant to start a run.
  if (!Running) return false;
  // The controls stay locked until the run has unwound and its owner calls SetRunning(false).
  Running = false;
  LongProcessStop = true;
  return true;
}

void TBatchRun::Progress(const QString& text)
{
  if (!progress_) return;
  progress_->setText(pathEllipsis ? MinimizeName(text, progress_->fontMetrics(), progress_->width())
                                  : text);
  // Paints now; a run that keeps the thread busy would otherwise delay the text until events are
  // handled again.
  progress_->repaint();
}

int TBatchRun::Message(const QString& title, TTaskDialogIcon icon, TTaskDialogCommonButtons buttons,
                       const QString& text)
{
  return showMessage(title, text, icon, buttons);
}

bool TBatchRun::PickRecords(const TPickRecords& pick, std::string& fileName,
                            std::vector<int32_t>& records, QLabel* label, QLineEdit* edit,
                            const QString& labelFormat)
{
  // Filled apart from the caller's variables, so a cancelled choice leaves the earlier one intact.
  std::string file;
  std::vector<int32_t> chosen;
  if (!pick || !pick(file, chosen)) return false;
  fileName = file;
  records = chosen;
  label->setText(labelFormat.arg(chosen.size()));
  SetFileText(edit, Q(file), false);
  return true;
}

std::string ChooseSaveFile(QWidget* parent, const QString& folder, const QString& filter,
                           const QString& suffix, bool confirmOverwrite)
{
  QFileDialog dialog(parent, QString(), folder, filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(suffix);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !confirmOverwrite);
  return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
             ? dialog.selectedFiles().front().toStdString()
             : std::string();
}

std::string LowerExtension(const std::string& fileName)
{
  std::string ext = std::filesystem::path(fileName).extension().string();
  // The cast to unsigned char matters, as tolower is undefined for negative values. "Cases.XML"
  // gives ".xml", a name without an extension an empty string.
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

bool SameFile(const std::string& a, const std::string& b)
{
  std::error_code ec1, ec2;
  // The weak form accepts a path that does not exist yet, such as a new output file. If either
  // path cannot be resolved, the plain texts are compared.
  const auto ca = std::filesystem::weakly_canonical(std::filesystem::absolute(a), ec1);
  const auto cb = std::filesystem::weakly_canonical(std::filesystem::absolute(b), ec2);
  return ec1 || ec2 ? a == b : ca == cb;
}

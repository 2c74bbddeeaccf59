/*
 * Lets the user put together a list of commands, choose input records and an output file, and run
 * the batch from one button. The visible list ActionsLB and the vector list_ describe the same
 * batch and must change together, row by row; list_ holds positions in available_, which the
 * drop-down shows in the same order. BatchOKBtnClick checks the input, wraps the commands and
 * calls RunBatch, which returns only when the batch has ended. Meanwhile active_ marks the run,
 * and a click on the button or an attempt to close the form merely clears Running, which the batch
 * polls through its feedback.
 */
#include "app/commands/exchange/batch_process_form.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>
#include <initializer_list>

#include "app/commands/exchange/export_sources.h"
#include "app/commands/file_dialogs.h"
#include "app/state/open_patients.h"
#include "framework/program/program_folders.h"
#include "framework/program/services.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/help_key.h"
#include "framework/widgets/long_run_scope.h"

TBatchProcessFrm::TBatchProcessFrm(TOpenPatients& open, TPatientQuestions& ask,
                                   std::vector<TBatchCommand> available, QWidget* owner)
    : TBaseForm(owner), open_(open), ask_(ask), available_(std::move(available))
{
  setObjectName(QStringLiteral("BatchProcessFrm"));
  setWindowTitle(QStringLiteral("Batch Processing"));
  auto* top = new QVBoxLayout(this);
  top->addWidget(
      Named(new QLabel(QStringLiteral("Apply actions to patients from a file."), this), "Label1"));
  auto* in = new QHBoxLayout;
  FileInBut = Named(new QPushButton(QStringLiteral("&Select..."), this), "FileInBut");
  FileInLbl = Named(new QLabel(this), "FileInLbl");
  FileInEd = Named(new QLineEdit(this), "FileInEd");
  FileInEd->setReadOnly(true);
  in->addWidget(FileInBut);
  in->addWidget(FileInLbl);
  in->addWidget(FileInEd, 1);
  top->addLayout(in);
  top->addWidget(Named(new QLabel(QStringLiteral("Actions:"), this), "Label2"));
  auto* lists = new QHBoxLayout;
  ActionsLB = Named(new QListWidget(this), "ActionsLB");
  auto* side = new QVBoxLayout;
  AllActionsCB = Named(new QComboBox(this), "AllActionsCB");
  AllActionsCB->setMaxVisibleItems(10);
  AddActionBut = Named(new QPushButton(QStringLiteral("<< Add Action"), this), "AddActionBut");
  DelActionBut = Named(new QPushButton(QStringLiteral(">> Remove Action"), this), "DelActionBut");
  side->addWidget(AllActionsCB);
  side->addWidget(AddActionBut);
  side->addWidget(DelActionBut);
  side->addStretch();
  lists->addWidget(ActionsLB, 1);
  lists->addLayout(side);
  top->addLayout(lists);
  auto* out = new QHBoxLayout;
  Label6 = Named(new QLabel(QStringLiteral("Save to File:"), this), "Label6");
  out->addWidget(Label6);
  FileOutBut = Named(new QPushButton(QStringLiteral("&Output File..."), this), "FileOutBut");
  FileOutEd = Named(new QLineEdit(this), "FileOutEd");
  FileOutEd->setReadOnly(true);
  out->addWidget(FileOutBut);
  out->addWidget(FileOutEd, 1);
  top->addLayout(out);
  ProgressBar1 = Named(new QProgressBar(this), "ProgressBar1");
  ProgressBar1->setValue(0);
  top->addWidget(ProgressBar1);
  auto* buttons = new QHBoxLayout;
  BatchOKBtn = Named(new QPushButton(QStringLiteral("Process and Save"), this), "BatchOKBtn");
  CancelBut = Named(new QPushButton(QStringLiteral("Close"), this), "CancelBut");
  HelpBut = Named(new QPushButton(QStringLiteral("&Help"), this), "HelpBut");
  buttons->addStretch();
  for (QPushButton* b : {BatchOKBtn, CancelBut, HelpBut}) buttons->addWidget(b);
  top->addLayout(buttons);

  // The last argument must be a single button, while b may combine several: tcbYes | tcbNo passes
  // tcbYes, and tcbClose alone passes itself.
  showMessage = [this](const QString& title, const QString& text, TTaskDialogIcon icon,
                       TTaskDialogCommonButtons b) {
    return ShowTaskMessage(this, title, text, icon, b,
                           (b & tcbYes) ? tcbYes : static_cast<TTaskDialogCommonButton>(b));
  };
  chooseOutputFile = [this] {
    // The dialog does not ask about overwriting, because BatchOKBtnClick asks when the batch
    // starts; otherwise the user would be asked twice.
    return QFileDialog::getSaveFileName(this, QString(), Q(DataFilePath),
                                        QStringLiteral("Dataset (*.xml *.csv);;All files (*)"),
                                        nullptr, QFileDialog::DontConfirmOverwrite)
        .toStdString();
  };
  connect(AddActionBut, &QPushButton::clicked, this, [this] { AddActionButClick(); });
  connect(DelActionBut, &QPushButton::clicked, this, [this] { ActionRemoveActionExecute(); });
  connect(ActionsLB, &QListWidget::itemDoubleClicked, this,
          [this] { ActionRemoveActionExecute(); });
  connect(FileInBut, &QPushButton::clicked, this, [this] { FileInButClick(); });
  connect(FileOutBut, &QPushButton::clicked, this, [this] {
    const std::string file = WithDefaultExtension(chooseOutputFile(), ".xml");
    // An empty name leaves the earlier choice in place.
    if (!file.empty()) FileOutEd->setText(Q(file));
  });
  connect(BatchOKBtn, &QPushButton::clicked, this, [this] { BatchOKBtnClick(); });
  connect(CancelBut, &QPushButton::clicked, this, [this] { reject(); });
  connect(HelpBut, &QPushButton::clicked, this, [] { MainServices().ShowHelpTopic(HelpContext); });
  AddHelpKey(this, HelpContext);
}

void TBatchProcessFrm::showEvent(QShowEvent* event)
{
  TBaseForm::showEvent(event);
  // A show event can also arrive while a batch runs; the drop-down is then left as it is.
  if (!active_) FormShow();
}

// Refills only the drop-down. The batch list, the input selection and the output file are not
// touched, so they are still there when the same form is shown again.
void TBatchProcessFrm::FormShow()
{
  AllActionsCB->clear();
  for (const TBatchCommand& c : available_) AllActionsCB->addItem(Q(c.caption));
  AllActionsCB->setCurrentIndex(AllActionsCB->count() > 0 ? 0 : -1);
}

void TBatchProcessFrm::AddActionButClick()
{
  const int chosen = AllActionsCB->currentIndex();
  if (chosen < 0) return;
  // The new entry goes in front of the current row, or to the end when there is none. The current
  // item stays current and moves down, so further entries follow in the order they are added: with
  // B current in A, B, adding C and then D gives A, C, D, B.
  const int at = ActionsLB->currentRow() >= 0 ? ActionsLB->currentRow() : ActionsLB->count();
  ActionsLB->insertItem(at, AllActionsCB->currentText());
  // The drop-down index can be stored as it is, because FormShow adds the captions in the order of
  // available_.
  list_.insert(list_.begin() + at, static_cast<size_t>(chosen));
}

void TBatchProcessFrm::ActionRemoveActionExecute()
{
  const int row = ActionsLB->currentRow();
  if (row < 0) return;
  // takeItem hands the item over to the caller, so it has to be deleted here. The same row then
  // leaves list_, which keeps both lists in step.
  delete ActionsLB->takeItem(row);
  list_.erase(list_.begin() + row);
}

void TBatchProcessFrm::FileInButClick()
{
  std::string file;
  std::vector<int32_t> records;
  // Without a picker, or when it is cancelled, the earlier selection and file name stay together
  // unchanged.
  if (!pickRecords || !pickRecords(file, records)) return;
  Selection = records;
  FileInLbl->setText(QStringLiteral("%1 Patients/Datasets from file:").arg(records.size()));
  FileInEd->setText(Q(file));
}

// Locks what could change the batch under way. BatchOKBtn is left out on purpose: during a run it
// is the Cancel button and must stay clickable.
void TBatchProcessFrm::SetLocked(bool locked)
{
  for (QWidget* w : std::initializer_list<QWidget*>{
           FileInBut, FileInLbl, FileInEd, ActionsLB, AllActionsCB, AddActionBut, DelActionBut,
           Label6, FileOutBut, FileOutEd, CancelBut, HelpBut})
    w->setEnabled(!locked);
  EnableFormCloseCommand(this, !locked);
  BatchOKBtn->setText(locked ? QStringLiteral("Cancel") : QStringLiteral("Process and Save"));
}

void TBatchProcessFrm::BatchOKBtnClick()
{
  // RunBatch works inside the first click, so a click during the run enters this method a second
  // time. It only asks for the stop; the outer call then finishes the batch and unlocks the form.
  if (active_) {
    Running = false;
    LongProcessStop = true;
    return;
  }
  const std::string out = FileOutEd->text().toStdString();
  const std::string in = FileInEd->text().toStdString();
  const QString ext = QFileInfo(FileOutEd->text()).suffix().toLower();
  QString refusal;
  // The first condition that holds gives the message, so the order matters: a missing output file
  // is reported as such and not as a wrong extension. The suffix was put in lower case, so "a.XML"
  // passes. One free patient place is enough, as the patients are opened one after another.
  if (open_.EmptyPlaceAtBelow(0) < 0)
    refusal = QStringLiteral("No room for more patients in Morvane");
  else if (out.empty())
    refusal = QStringLiteral("No output file has been selected");
  else if (ext != QLatin1String("xml") && ext != QLatin1String("csv"))
    refusal = QStringLiteral("Error saving Patient. File must have the .XML or .CSV extension");
  else if (out == in)
    refusal = QStringLiteral("Source and Destination files are the same");
  else if (in.empty() || Selection.empty())
    refusal = QStringLiteral("No datasets have been selected");
  if (!refusal.isEmpty()) {
    showMessage(refusal, QString(), tdiNone, tcbClose);
    return;
  }
  std::error_code ec;
  if (std::filesystem::exists(out, ec)) {
    if (showMessage(QStringLiteral("Output file already exists. Overwrite it?"), QString(),
                    tdiWarning, tcbYes | tcbNo) != mrYes)
      return;
    // The old file is removed before the run, so the output does not mix with its former content.
    // With the error code argument a failure returns false instead of throwing, and the batch is
    // not started.
    if (!std::filesystem::remove(out, ec)) {
      showMessage(QStringLiteral("Could not overwrite output file %1").arg(Q(out)), QString(),
                  tdiError, tcbClose);
      return;
    }
  }
  std::vector<TBatchCommand> commands;
  for (size_t i = 0; i < list_.size(); ++i) {
    const TBatchCommand& c = available_[list_[i]];
    // The running command is shown selected before it starts: a long one draws nothing
    // else until it ends.
    commands.push_back({c.caption, [this, i, run = c.run] {
                          ActionsLB->setCurrentRow(static_cast<int>(i));
                          ActionsLB->repaint();
                          run();
                        }});
  }
  Running = active_ = true;
  SetLocked(true);
  TProgressBarGauge gauge(ProgressBar1);
  TRunFeedback feedback;
  feedback.gauge = &gauge;
  // LongProcessGoOn is called first, so if a click clears Running during that call, the same poll
  // already answers false.
  feedback.keepGoing = [this] { return LongProcessGoOn() && Running; };
  TBatchSummary summary;
  {
    // The scope object ends with this block, before the form is unlocked and the summary is shown.
    const TLongRunScope run(this, &gauge);
    summary = RunBatch(open_, ask_, in, Selection, commands, out, feedback);
  }
  ProgressBar1->setValue(0);
  Running = active_ = false;
  SetLocked(false);
  if (afterBatch) afterBatch();
  QString text;
  for (const std::string& line : summary.failures) {
    MainServices().PostToConsole(line, 2, -1);
    text += Q(line) + QLatin1Char('\n');
  }
  showMessage(QStringLiteral("Patients saved: %1. Not saved: %2")
                  .arg(summary.saved)
                  .arg(summary.failures.size()),
              text.trimmed(), summary.failures.empty() ? tdiNone : tdiError, tcbClose);
}

// While a batch runs, closing only asks it to stop and the form stays open; it has to be closed
// again afterwards.
void TBatchProcessFrm::done(int result)
{
  if (active_) {
    Running = false;
    LongProcessStop = true;
    return;
  }
  TBaseForm::done(result);
}

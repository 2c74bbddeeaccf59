/*
 * Lets the user choose datasets, a template and a superimposition, runs the average and hands the
 * result to the host or an output file. The source file's extension decides which options can be
 * used: UpdateControls enables them, and WritesOutput and Options read them accordingly. A click
 * on OKBtn goes through ReadyToRun, takes a snapshot of the choices with Options, calls RunAverage
 * with the callbacks of Feedback and ends in ShowOutcome. Run.Running is shared by all of these:
 * the callbacks poll or clear it, and done refuses to close the window while it is set.
 */
#include "stats/widgets/mean_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "document/patient/patient.h"
#include "document/tracing/template_files.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/program/program_folders.h"
#include "framework/program/services.h"
#include "framework/widgets/balloon_tip.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/help_key.h"
#include "framework/widgets/long_run_scope.h"
#include "stats/derived/average_run.h"

TMeanForm::TMeanForm(TDatasetHost host, QWidget* owner) : TBaseForm(owner), host_(std::move(host))
{
  setObjectName(QStringLiteral("MeanForm"));
  setWindowTitle(QStringLiteral("Average"));
  BuildControls();
  CloseBalloonTipWithWindow(this);
}

TMeanForm::~TMeanForm() = default;

// Default choices are checked before the signals are connected, so no handler runs while some
// controls do not exist yet. The first UpdateControls comes from showEvent.
void TMeanForm::BuildControls()
{
  auto* top = new QVBoxLayout(this);
  GetDataGB = Named(new QGroupBox(QStringLiteral("Get datasets from:"), this), "GetDataGB");
  auto* source = new QGridLayout(GetDataGB);
  auto* sourceGroup = new QButtonGroup(GetDataGB);
  GetFileRB = Named(new QRadioButton(QStringLiteral("File:"), GetDataGB), "GetFileRB");
  GetDataLoadedRB = Named(
      new QRadioButton(QStringLiteral("Datasets of loaded patients (visible only)"), GetDataGB),
      "GetDataLoadedRB");
  sourceGroup->addButton(GetFileRB);
  sourceGroup->addButton(GetDataLoadedRB);
  GetFileRB->setChecked(true);
  FileInBut = Named(new QPushButton(QStringLiteral("&Select..."), GetDataGB), "FileInBut");
  FileInLbl = Named(new QLabel(GetDataGB), "FileInLbl");
  FileInEd = Named(new QLineEdit(GetDataGB), "FileInEd");
  // Read-only because UpdateControls takes the kind of source from the extension of this text;
  // only a pick or showEvent changes it.
  FileInEd->setReadOnly(true);
  source->addWidget(GetFileRB, 0, 0);
  source->addWidget(FileInBut, 0, 1);
  source->addWidget(FileInLbl, 0, 2);
  source->addWidget(FileInEd, 1, 0, 1, 3);
  source->addWidget(GetDataLoadedRB, 2, 0, 1, 3);
  top->addWidget(GetDataGB);

  auto* lists = new QGridLayout;
  auto* typeLbl = new QLabel(QStringLiteral("&Template:"), this);
  TypeNamesCB = Named(new QComboBox(this), "TypeNamesCB");
  auto* supimpLbl = new QLabel(QStringLiteral("S&uperimposition:"), this);
  SupimpsCB = Named(new QComboBox(this), "SupimpsCB");
  lists->addWidget(typeLbl, 0, 0);
  lists->addWidget(TypeNamesCB, 0, 1);
  lists->addWidget(supimpLbl, 1, 0);
  lists->addWidget(SupimpsCB, 1, 1);
  top->addLayout(lists);

  auto* csv = Named(new QGroupBox(QStringLiteral("Options for older version Dataset files (CSV)"), this),
                    "CsvOptionsGB");
  auto* csvLayout = new QVBoxLayout(csv);
  PairwiseCB = Named(
      new QCheckBox(QStringLiteral("Average &pairs of datasets and save in output file"), csv),
      "PairwiseCB");
  csvLayout->addWidget(PairwiseCB);
  top->addWidget(csv);

  auto* xml = Named(new QGroupBox(QStringLiteral("Options for Patient - Dataset files (XML)"), this),
                    "XmlOptionsGB");
  auto* xmlLayout = new QVBoxLayout(xml);
  // A button group of its own keeps these five choices exclusive among themselves, apart from the
  // source and magnification choices.
  auto* xmlGroup = new QButtonGroup(xml);
  RadioButton1 = Radio(xml, "RadioButton1", "Use all datasets of each patient", xmlGroup);
  RadioButton2 = Radio(xml, "RadioButton2", "Use earliest dataset only", xmlGroup);
  RadioButton3 = Radio(xml, "RadioButton3", "Use latest dataset only", xmlGroup);
  RadioButton4 = Radio(xml, "RadioButton4", "Use dataset with following comments:", xmlGroup);
  RadioButton5 = Radio(xml, "RadioButton5",
                       "Average within patient, save in output file with comments:", xmlGroup);
  RadioButton1->setChecked(true);
  CommentsEd = Named(new QLineEdit(xml), "CommentsEd");
  xmlLayout->addWidget(new QLabel(QStringLiteral("Comments:"), xml));
  xmlLayout->addWidget(CommentsEd);
  top->addWidget(xml);

  auto* output = new QHBoxLayout;
  FileOutBut = Named(new QPushButton(QStringLiteral("&Output File..."), this), "FileOutBut");
  FileOutEd = Named(new QLineEdit(this), "FileOutEd");
  FileOutEd->setReadOnly(true);
  // Only a placeholder; whether a file has been chosen is told by OutputFileName.
  SetFileText(FileOutEd, QStringLiteral("No output file selected"), true);
  output->addWidget(FileOutBut);
  output->addWidget(FileOutEd, 1);
  top->addLayout(output);

  MagnOpt = Named(new QGroupBox(QStringLiteral("Calculate at"), this), "MagnOpt");
  new QVBoxLayout(MagnOpt);
  auto* magnGroup = new QButtonGroup(MagnOpt);
  MagnLifeRB = Radio(MagnOpt, "MagnLifeRB", "Life size (LIFE)", magnGroup);
  MagnXrayRB = Radio(MagnOpt, "MagnXrayRB", "Radiograph size (XRAY)", magnGroup);
  MagnLifeRB->setChecked(true);
  top->addWidget(MagnOpt);
  UseReferenceCB = Named(
      new QCheckBox(QStringLiteral("Use Reference for superimposition (else use first from file)"),
                    this),
      "UseReferenceCB");
  top->addWidget(UseReferenceCB);

  auto* progress = new QHBoxLayout;
  ProgressLbl = Named(new QLabel(this), "ProgressLbl");
  ProgressBar1 = Named(new QProgressBar(this), "ProgressBar1");
  ProgressBar1->setValue(0);
  progress->addWidget(ProgressLbl, 1);
  progress->addWidget(ProgressBar1, 1);
  top->addLayout(progress);
  auto* buttons = new QHBoxLayout;
  OKBtn = Named(new QPushButton(QStringLiteral("&Calculate"), this), "OKBtn");
  CancelBut = Named(new QPushButton(QStringLiteral("Close"), this), "CancelBut");
  HelpBut = Named(new QPushButton(QStringLiteral("&Help"), this), "HelpBut");
  buttons->addStretch();
  for (QPushButton* b : {OKBtn, CancelBut, HelpBut}) buttons->addWidget(b);
  top->addLayout(buttons);

  // OKBtn is left out of the locked controls because it turns into Cancel during the run.
  // FileInBut and the source choices are locked through GetDataGB, since disabling a parent
  // disables its children.
  Run.Attach(this, OKBtn, ProgressLbl, QStringLiteral("&Calculate"), QStringLiteral("Cancel"));
  // The XML choices stay usable during a run; the run reads every choice once, at its start.
  Run.locked = {typeLbl,    TypeNamesCB, supimpLbl, SupimpsCB,      PairwiseCB, CommentsEd,
                FileOutBut, FileOutEd,   MagnOpt,   UseReferenceCB, CancelBut,  GetDataGB};

  connect(FileInBut, &QPushButton::clicked, this, &TMeanForm::FileInButClick);
  connect(FileOutBut, &QPushButton::clicked, this, &TMeanForm::FileOutButClick);
  connect(PairwiseCB, &QCheckBox::toggled, this, &TMeanForm::UpdateControls);
  // The activated signal comes only from the user's choice, not from filling the lists or setting
  // an index in code. ChosenSupimpName thus remembers what the user picked and is not overwritten
  // when the list falls back to its first entry.
  connect(TypeNamesCB, &QComboBox::activated, this, &TMeanForm::TypeNamesCBChange);
  connect(SupimpsCB, &QComboBox::activated, this,
          [this] { ChosenSupimpName = SupimpsCB->currentText().toStdString(); });
  // Changing the choice toggles two buttons, so UpdateControls runs twice; it derives everything
  // from the current state, which makes the repeat harmless.
  for (QRadioButton* b : {RadioButton1, RadioButton2, RadioButton3, RadioButton4, RadioButton5})
    connect(b, &QRadioButton::toggled, this, &TMeanForm::UpdateControls);
  connect(OKBtn, &QPushButton::clicked, this, &TMeanForm::OKBtnClick);
  connect(CancelBut, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBut, &QPushButton::clicked, this, [] { MainServices().ShowHelpTopic(HelpContext); });
  AddHelpKey(this, HelpContext);
}

void TMeanForm::showEvent(QShowEvent* event)
{
  TBaseForm::showEvent(event);
  // A show event can come again while the dialog is open, for example when a minimized window is
  // restored. Without this test the user's selection would be cleared then; done resets the flag
  // for the next opening.
  if (showing_) return;
  showing_ = true;
  ProgressLbl->setText(QStringLiteral("Ready"));
  FileInLbl->clear();
  // The placeholder has no extension, so UpdateControls below finds neither an XML nor a CSV
  // source and disables the options of both.
  SetFileText(FileInEd, QStringLiteral("No datasets or patients selected"), true);
  SourceFileName.clear();
  SelectedEntries.clear();
  CommentsEd->clear();
  UpdateControls();
  OKBtn->setText(QStringLiteral("&Calculate"));
  UpdateTypeList();
  // Called directly because setting the template's index in code does not emit activated; the
  // superimposition list would otherwise not match the template.
  TypeNamesCBChange();
}

// Accept and reject both end here, so this one test keeps the window open during a run whichever
// way it is asked to close.
void TMeanForm::done(int result)
{
  if (Run.Running) return;
  showing_ = false;
  SelectedEntries.clear();
  TBaseForm::done(result);
}

void TMeanForm::FileInButClick()
{
  // A cancelled pick changes neither the file nor the entries, so the controls need an update only
  // after a successful one.
  if (Run.PickRecords(host_.pickRecords, SourceFileName, SelectedEntries, FileInLbl, FileInEd))
    UpdateControls();
}

void TMeanForm::FileOutButClick()
{
  const std::string file = ChooseSaveFile(
      this, Q(DataFilePath), QStringLiteral("Dataset (*.xml *.csv);;All files (*)"),
      QStringLiteral("xml"));
  if (file.empty()) return;
  OutputFileName = file;
  SetFileText(FileOutEd, Q(file), false);
}

void TMeanForm::UpdateTypeList()
{
  TypeNamesCB->clear();
  for (const TTemplateFileName& t : GetTemplates()) TypeNamesCB->addItem(Q(t.templateName));
  // Finds the template of the last choice again after the list is rebuilt. If it is gone, the
  // first template is taken, or -1 when there are none.
  const int at =
      TypeNamesCB->findText(Q(ChosenTemplateName), Qt::MatchExactly | Qt::MatchCaseSensitive);
  TypeNamesCB->setCurrentIndex(at >= 0 ? at : (TypeNamesCB->count() > 0 ? 0 : -1));
}

void TMeanForm::TypeNamesCBChange()
{
  SupimpsCB->clear();
  ChosenTemplateName = TypeNamesCB->currentText().toStdString();
  // Without a template that can be read the list stays empty: no superimposition is
  // applied and none is asked for.
  const std::string file = GetTemplateFileName(ChosenTemplateName);
  if (!file.empty()) {
    // The template is read into a temporary object just to list its superimpositions; nothing of
    // it is kept.
    TXRayType scratch;
    scratch.FileName = file;
    if (scratch.ReadFromFile(file)) {
      // This entry gives the index its meaning elsewhere: 0 is a deliberate choice of no
      // superimposition, a higher index a named one, and -1 an empty list.
      SupimpsCB->addItem(QStringLiteral("<none>"));
      for (const std::string& n : scratch.ElementNames({xrSupImp})) SupimpsCB->addItem(Q(n));
    }
  }
  // A remembered name that this template lacks gives -1 and so falls back to the first entry.
  // ChosenSupimpName itself stays, so going back to the earlier template selects it again. On an
  // empty list the index remains -1.
  const int at = ChosenSupimpName.empty()
                     ? 0
                     : SupimpsCB->findText(Q(ChosenSupimpName),
                                           Qt::MatchExactly | Qt::MatchCaseSensitive);
  SupimpsCB->setCurrentIndex(std::max(at, 0));
}

// Works from the extension of the shown source: "cases.csv" enables PairwiseCB and disables the
// five XML choices, "cases.xml" does the reverse. Checked states are left alone, so an option can
// be checked and disabled at once.
void TMeanForm::UpdateControls()
{
  const std::string source = FileInEd->text().toStdString();
  const bool xml = LowerExtension(source) == ".xml";
  const bool csv = LowerExtension(source) == ".csv";
  for (QRadioButton* b : {RadioButton1, RadioButton2, RadioButton3, RadioButton4, RadioButton5})
    b->setEnabled(xml);
  CommentsEd->setEnabled(xml && (RadioButton4->isChecked() || RadioButton5->isChecked()));
  PairwiseCB->setEnabled(csv);
  const bool output = (xml && RadioButton5->isChecked()) || (csv && PairwiseCB->isChecked());
  FileOutBut->setEnabled(output);
  FileOutEd->setEnabled(output);
}

bool TMeanForm::WritesOutput() const
{
  // A checked option counts only while enabled, since it may be left over from a source of the
  // other kind. The answer therefore holds only before the run locks PairwiseCB.
  return (PairwiseCB->isChecked() && PairwiseCB->isEnabled()) ||
         (RadioButton5->isChecked() && RadioButton5->isEnabled());
}

// Refusals come first and the one question last, so the user is not asked to confirm a run that
// could not start. Each failed check shows its own message or balloon and ends the test.
bool TMeanForm::ReadyToRun()
{
  const bool fromFile = GetFileRB->isChecked();
  // The average of loaded datasets goes to the current patient, so one has to exist.
  if (!fromFile && !host_.currentPatient()) {
    Message(QStringLiteral("Average dataset will be added to current patient but no patient is selected"));
    return false;
  }
  // A run from a file needs a free slot for the patient it opens, unless its result goes to an
  // output file.
  if (fromFile && !host_.hasFreeSlot() && !WritesOutput()) {
    Message(QStringLiteral("No room for more patients in Morvane"));
    return false;
  }
  if (fromFile && WritesOutput()) {
    if (OutputFileName.empty()) {
      // The text is kept even when there is no balloon to show it; OKBtnClick clears it before
      // each new test.
      lastBalloon = QStringLiteral("No output file has been selected");
      if (BalloonTip)
        BalloonTip->Show(FileOutBut, 0, lastBalloon, QStringLiteral("Click the Output File button"));
      return false;
    }
    if (SameFile(SourceFileName, OutputFileName)) {
      Message(QStringLiteral("Source and Destination files are the same"));
      return false;
    }
  }
  if (fromFile && (SourceFileName.empty() || SelectedEntries.empty())) {
    lastBalloon = QStringLiteral("No datasets have been selected");
    if (BalloonTip) BalloonTip->Show(FileInBut, 0, lastBalloon, QStringLiteral("Click the Select button"));
    return false;
  }
  if (UseReferenceCB->isChecked()) {
    TXRay* reference = host_.reference();
    if (!reference) {
      Message(QStringLiteral("No dataset has been set as Reference"));
      return false;
    }
    if (!OfTemplate(*reference, TypeNamesCB->currentText().toStdString())) {
      Message(QStringLiteral("Reference dataset is not of the same template"));
      return false;
    }
  }
  if (SupimpsCB->currentIndex() == 0 &&
      Message(QStringLiteral("No superimposition has been selected. Continue?"), tdiWarning,
              tcbYes | tcbNo,
              QStringLiteral("Average may not be correct if datasets are not properly aligned.")) !=
          mrYes)
    return false;
  return true;
}

int TMeanForm::Message(const QString& title, TTaskDialogIcon icon, TTaskDialogCommonButtons buttons,
                       const QString& text)
{
  return Run.Message(title, icon, buttons, text);
}

void TMeanForm::OKBtnClick()
{
  // A click during a run ends here, having only asked for the stop; the call that started the run
  // does the cleaning up.
  if (Run.RequestStop()) return;
  lastBalloon.clear();
  if (!ReadyToRun()) return;
  Run.SetRunning(true);
  continueAsked_ = false;
  ProgressBar1->setValue(0);
  TProgressBarGauge gauge(ProgressBar1);
  // Read once, so that changes to the XML choices, which stay enabled during the run, cannot
  // affect it.
  const TAverageOptions options = Options();
  try {
    // Lives inside the try block, so it is already destroyed when a handler shows its message,
    // while ShowOutcome still runs within it.
    const TLongRunScope scope(this, &gauge);
    ShowOutcome(options, RunAverage(options, Feedback(), &gauge));
  } catch (const std::exception& e) {
    Message(QStringLiteral("Sorry, an unexpected error occurred"), tdiError, tcbClose,
            QString::fromStdString(e.what()));
  }
  ProgressBar1->setValue(0);
  // Written on every path, but it stays in view only after a stop, as the window closes otherwise.
  Run.Progress(QStringLiteral("Interrupted by user"));
  // Has to be read before SetRunning(false) clears the flag; still set, it means that nobody asked
  // for a stop. The accept below has to follow SetRunning(false), because done ignores it during a
  // run.
  const bool completed = Run.Running;
  Run.SetRunning(false);
  UpdateControls();
  MainServices().UpdateIconArea();
  MainServices().DrawDisplay();
  if (completed) accept();
}

TAverageOptions TMeanForm::Options() const
{
  TAverageOptions o;
  const bool xml = LowerExtension(SourceFileName) == ".xml";
  // The first match wins: loaded datasets go before any file name still selected, and a file that
  // is not .xml is taken as CSV. PairwiseCB is tested by its checked state alone, because the run
  // has already disabled it and WritesOutput would no longer count it.
  o.source = GetDataLoadedRB->isChecked()     ? TAverageSource::LoadedDatasets
             : xml && RadioButton5->isChecked() ? TAverageSource::WithinPatients
             : xml                              ? TAverageSource::PatientsFile
             : PairwiseCB->isChecked()          ? TAverageSource::CsvPairs
                                                : TAverageSource::CsvFile;
  o.fileName = SourceFileName;
  o.entries = SelectedEntries;
  if (o.source == TAverageSource::LoadedDatasets) o.loaded = host_.visibleDatasets();
  o.templateName = TypeNamesCB->currentText().toStdString();
  if (SupimpsCB->currentIndex() > 0) o.supimpName = SupimpsCB->currentText().toStdString();
  o.reference = UseReferenceCB->isChecked() ? host_.reference() : nullptr;
  o.lifeSize = MagnLifeRB->isChecked();
  o.choice = RadioButton2->isChecked()   ? TDatasetChoice::Earliest
             : RadioButton3->isChecked() ? TDatasetChoice::Latest
             : RadioButton4->isChecked() ? TDatasetChoice::WithComments
                                         : TDatasetChoice::All;
  o.comments = CommentsEd->text().toStdString();
  o.outputFileName = OutputFileName;
  return o;
}

// The callbacks capture this form, so they must not be used after it is destroyed.
TAverageFeedback TMeanForm::Feedback()
{
  TAverageFeedback feedback;
  feedback.goOn = [this] { return Run.Running; };
  feedback.status = [this](const std::string& text) { Run.Progress(Q(text)); };
  feedback.unusable = [this](const std::string& name, const std::string& why) {
    MainServices().PostToConsole(
        "Could not use dataset \"" + name + "\"" + (why.empty() ? "" : ": " + why), 2, -1);
    // Each unusable dataset is reported to the console, but the question is asked only until the
    // first Yes: three bad datasets give three console lines and one question.
    if (continueAsked_) return true;
    if (Message(QStringLiteral("Cannot use dataset \"%1\": %2")
                    .arg(Q(name), why.empty() ? QStringLiteral("some points are missing") : Q(why)),
                tdiError, tcbYes | tcbNo,
                QStringLiteral("Continue processing remaining datasets?")) != mrYes) {
      // Clearing the flag makes a No count as a stop, so OKBtnClick leaves the window open.
      Run.Running = false;
      return false;
    }
    continueAsked_ = true;
    return true;
  };
  feedback.appendFailed = [this](const std::string& title) { Message(Q(title)); };
  return feedback;
}

void TMeanForm::ShowOutcome(const TAverageOptions& options, TAverageRun run)
{
  switch (run.outcome) {
    case TAverageOutcome::ReadFailed:
      Message(QStringLiteral("The datasets could not be read"), tdiError, tcbClose, Q(run.error));
      return;
    case TAverageOutcome::WriteFailed:
      Message(QStringLiteral("Could not write to file %1").arg(Q(options.outputFileName)),
              tdiError);
      return;
    // A stopped run is treated like a finished one: whatever average or patient it carries is
    // still handed over.
    case TAverageOutcome::Done:
    case TAverageOutcome::Stopped:
      break;
  }
  // Ownership passes to the host here, which is why run is taken by value. Either pointer may be
  // null, as when the result went to the output file.
  if (run.average) host_.addToCurrent(std::move(run.average));
  if (run.patient) host_.openPatient(std::move(run.patient), run.shown);
}

/*
 * Runs the window that turns delimited text into datasets of a chosen template. The constructor
 * builds the controls and connects them; OKBtnClick gathers the options, checks them, reads the
 * text and hands the lines to ImportDatasets with feedback that drives the label and the progress
 * bar. The import runs inside that click handler while window events are still let through, so the
 * same handler is entered again when the user cancels. active_ tells the two entries apart and
 * keeps the window open during a run, and Running carries the stop request.
 */
#include "app/commands/exchange/import_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <filesystem>
#include <memory>

#include "app/commands/exchange/dataset_import.h"
#include "app/commands/exchange/export_sources.h"
#include "app/commands/file_dialogs.h"
#include "app/commands/template_names_combo.h"
#include "document/tracing/xray_type.h"
#include "framework/program/program_folders.h"
#include "framework/program/services.h"
#include "framework/widgets/balloon_tip.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/help_key.h"
#include "framework/widgets/long_run_scope.h"

TImportDataForm::TImportDataForm(QWidget* owner) : TBaseForm(owner)
{
  setObjectName(QStringLiteral("ImportDataForm"));
  setWindowTitle(QStringLiteral("Import Datasets"));
  auto* top = new QVBoxLayout(this);
  GetDataGB = Named(new QGroupBox(QStringLiteral("Get data from:"), this), "GetDataGB");
  auto* get = new QGridLayout(GetDataGB);
  auto* source = new QButtonGroup(this);
  GetFileRB = Named(new QRadioButton(QStringLiteral("File:"), GetDataGB), "GetFileRB");
  FileInBut = Named(new QPushButton(QStringLiteral("&Input File..."), GetDataGB), "FileInBut");
  FileInEd = Named(new QLineEdit(GetDataGB), "FileInEd");
  // The edits just display: the path that is used sits in InputFileName or OutputFileName, so the
  // hint text shown at first is not taken for a file.
  FileInEd->setReadOnly(true);
  GetClipboardRB =
      Named(new QRadioButton(QStringLiteral("Clipboard"), GetDataGB), "GetClipboardRB");
  source->addButton(GetFileRB);
  source->addButton(GetClipboardRB);
  GetFileRB->setChecked(true);
  get->addWidget(GetFileRB, 0, 0);
  get->addWidget(FileInBut, 0, 1);
  get->addWidget(FileInEd, 0, 2);
  get->addWidget(GetClipboardRB, 1, 0);
  top->addWidget(GetDataGB);

  auto* label2 =
      Named(new QLabel(QStringLiteral("Create Datasets using this &Template:"), this), "Label2");
  top->addWidget(label2);
  TypeNamesCB = Named(new TTemplateNamesCombo(this), "TypeNamesCB");
  label2->setBuddy(TypeNamesCB);
  top->addWidget(TypeNamesCB);
  CopyHeadBut =
      Named(new QPushButton(QStringLiteral("Copy Headers to Clipboard"), this), "CopyHeadBut");
  CopyHeadBut->setToolTip(QStringLiteral(
      "Copy the expected sequence of the point coordinates to help in arranging the data"));
  top->addWidget(CopyHeadBut);
  HeadersCB =
      Named(new QCheckBox(
                QStringLiteral("First Line of the Data is a Header Row (will be ignored)"), this),
            "HeadersCB");
  top->addWidget(HeadersCB);

  auto* formats = new QHBoxLayout;
  DelimiterRG = Named(new QGroupBox(QStringLiteral("Delimiter:"), this), "DelimiterRG");
  // The layout attaches itself to the group box, and it has to be there before Radio adds a button
  // to it.
  new QVBoxLayout(DelimiterRG);
  auto* delims = new QButtonGroup(this);
  DelimTabRB = Radio(DelimiterRG, "DelimTabRB", "Tab", delims);
  DelimCommaRB = Radio(DelimiterRG, "DelimCommaRB", "Comma", delims);
  DelimSpaceRB = Radio(DelimiterRG, "DelimSpaceRB", "Space", delims);
  DelimTabRB->setChecked(true);
  DecimalRG = Named(new QGroupBox(QStringLiteral("Decimal Point:"), this), "DecimalRG");
  new QVBoxLayout(DecimalRG);
  // Each set of radio buttons has its own group, so that choosing a delimiter leaves the decimal
  // point and the source as they are.
  auto* decimals = new QButtonGroup(this);
  DecimalDefaultRB = Radio(DecimalRG, "DecimalDefaultRB", "Default", decimals);
  DecimalDotRB = Radio(DecimalRG, "DecimalDotRB", "Dot", decimals);
  DecimalCommaRB = Radio(DecimalRG, "DecimalCommaRB", "Comma", decimals);
  DecimalDefaultRB->setChecked(true);
  formats->addWidget(DelimiterRG);
  formats->addWidget(DecimalRG);
  top->addLayout(formats);

  auto* out = new QHBoxLayout;
  FileOutBut = Named(new QPushButton(QStringLiteral("&Output File..."), this), "FileOutBut");
  FileOutEd = Named(new QLineEdit(this), "FileOutEd");
  FileOutEd->setReadOnly(true);
  out->addWidget(FileOutBut);
  out->addWidget(FileOutEd, 1);
  top->addLayout(out);
  ProgressLbl = Named(new QLabel(QStringLiteral("Ready"), this), "ProgressLbl");
  ProgressBar1 = Named(new QProgressBar(this), "ProgressBar1");
  ProgressBar1->setValue(0);
  top->addWidget(ProgressLbl);
  top->addWidget(ProgressBar1);
  auto* buttons = new QHBoxLayout;
  OKBtn = Named(new QPushButton(QStringLiteral("&Process"), this), "OKBtn");
  CancelBut = Named(new QPushButton(QStringLiteral("Close"), this), "CancelBut");
  HelpBut = Named(new QPushButton(QStringLiteral("&Help"), this), "HelpBut");
  buttons->addStretch();
  for (QPushButton* b : {OKBtn, CancelBut, HelpBut}) buttons->addWidget(b);
  top->addLayout(buttons);

  SetFileText(FileInEd, QStringLiteral("No input file selected"), true);
  SetFileText(FileOutEd, QStringLiteral("No output file selected"), true);
  // The one value b serves as the set of buttons and as the default button, so callers pass a
  // single button, not a combination.
  showMessage = [this](const QString& title, TTaskDialogIcon icon, TTaskDialogCommonButtons b) {
    return ShowTaskMessage(this, title, QString(), icon, b,
                           static_cast<TTaskDialogCommonButton>(b));
  };
  chooseInputFile = [this] {
    return QFileDialog::getOpenFileName(this, QString(), QString(),
                                        QStringLiteral("Plain Text file (*.txt);;Any file (*)"))
        .toStdString();
  };
  chooseOutputFile = [this] {
    return QFileDialog::getSaveFileName(this, QString(), Q(DataFilePath),
                                        QStringLiteral("Dataset (*.xml *.csv);;All files (*)"))
        .toStdString();
  };
  connect(FileInBut, &QPushButton::clicked, this, [this] {
    const std::string file = WithDefaultExtension(chooseInputFile(), ".txt");
    // An empty name means the dialog was cancelled, and the earlier choice then stays.
    if (file.empty()) return;
    InputFileName = file;
    SetFileText(FileInEd, Q(file), false);
  });
  connect(FileOutBut, &QPushButton::clicked, this, [this] {
    const std::string file = WithDefaultExtension(chooseOutputFile(), ".xml");
    if (file.empty()) return;
    OutputFileName = file;
    SetFileText(FileOutEd, Q(file), false);
  });
  connect(CopyHeadBut, &QPushButton::clicked, this, [this] { CopyHeadButClick(); });
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBut, &QPushButton::clicked, this, [this] { reject(); });
  connect(HelpBut, &QPushButton::clicked, this, [] { MainServices().ShowHelpTopic(HelpContext); });
  AddHelpKey(this, HelpContext);
  CloseBalloonTipWithWindow(this);
}

void TImportDataForm::showEvent(QShowEvent* event)
{
  TBaseForm::showEvent(event);
  // A window can be shown again in the middle of an import, for example after being minimized.
  // FormShow would then put "&Process" back on the button that has to read "Cancel".
  if (!active_) FormShow();
}

void TImportDataForm::FormShow()
{
  ProgressLbl->setText(QStringLiteral("Ready"));
  OKBtn->setText(QStringLiteral("&Process"));
  UpdateTypeList();
}

void TImportDataForm::UpdateTypeList()
{
  TypeNamesCB->Fill(GetTemplates(), DefaultType);
}

// Tab is the fallback, so it also holds if no button of the group is checked.
char TImportDataForm::DelimiterChar() const
{
  if (DelimCommaRB->isChecked()) return ',';
  if (DelimSpaceRB->isChecked()) return ' ';
  return '\t';
}

char TImportDataForm::DecimalChar() const
{
  if (DecimalDotRB->isChecked()) return '.';
  if (DecimalCommaRB->isChecked()) return ',';
  // "Default" follows the locale settings, so it can turn out to be a comma and clash with a comma
  // delimiter; OKBtnClick tests for that.
  return DefaultLocaleFormatSettings().DecimalSeparator;
}

void TImportDataForm::Balloon(QWidget* control, const QString& title, const QString& text)
{
  // Recorded before the test, so the title is kept even when there is no BalloonTip object to show
  // it.
  lastBalloon = title;
  if (BalloonTip) BalloonTip->Show(control, 0, title, text);
}

void TImportDataForm::CopyHeadButClick()
{
  TTemplateFileName entry;
  if (!TypeNamesCB->SelectedEntry(entry) || entry.fileName.empty()) return;
  TXRayType t;
  if (!t.ReadFromFile(entry.fileName)) {
    showMessage(QStringLiteral("Could not read Template file"), tdiError, tcbClose);
    return;
  }
  // The header line uses the delimiter chosen at this moment; after changing the delimiter the
  // headers have to be copied again.
  QGuiApplication::clipboard()->setText(Q(ImportHeaderLine(t, DelimiterChar())));
  showMessage(QStringLiteral("Headers copied to Clipboard"), tdiNone, tcbOk);
}

// Locks or frees the window around an import. OKBtn is left out of the list on purpose of its
// second role: during a run it is the button that cancels. The controls inside the group boxes
// follow their box, as Qt disables children with their parent.
void TImportDataForm::SetLocked(bool locked)
{
  for (QWidget* w : {static_cast<QWidget*>(GetDataGB), static_cast<QWidget*>(TypeNamesCB),
                     static_cast<QWidget*>(CopyHeadBut), static_cast<QWidget*>(DelimiterRG),
                     static_cast<QWidget*>(DecimalRG), static_cast<QWidget*>(FileOutBut),
                     static_cast<QWidget*>(FileOutEd), static_cast<QWidget*>(CancelBut)})
    w->setEnabled(!locked);
  EnableFormCloseCommand(this, !locked);
  OKBtn->setText(locked ? QStringLiteral("Cancel") : QStringLiteral("&Process"));
}

void TImportDataForm::OKBtnClick()
{
  // This is the second entry, made from within the running import when events are let through. It
  // sets the stop flags and returns; the first call then sees them at its next KeepGoing, finishes
  // and restores the window.
  if (active_) {
    Running = false;
    LongProcessStop = true;
    return;
  }
  TImportOptions options;
  options.delimiter = DelimiterChar();
  options.dates = DefaultLocaleFormatSettings();
  // Dates keep the locale settings as they are, while the numbers get a copy in which the decimal
  // separator alone is replaced.
  options.numbers = options.dates;
  options.numbers.DecimalSeparator = DecimalChar();
  options.headerRow = HeadersCB->isChecked();
  // The input file matters just when it is the chosen source; with the clipboard an empty
  // InputFileName is fine.
  if (GetFileRB->isChecked() && InputFileName.empty()) {
    Balloon(FileInBut, QStringLiteral("No input file selected"),
            QStringLiteral("Click the Input File button or select the Clipboard as the source of "
                           "the data"));
    return;
  }
  if (OutputFileName.empty()) {
    Balloon(FileOutBut, QStringLiteral("No output file has been selected"),
            QStringLiteral("Click the Output File button"));
    return;
  }
  // With a comma in both roles, 1,5 could be one number or two fields. The test compares the
  // resulting characters, so it also catches "Default" in a locale with a decimal comma.
  if (options.delimiter == options.numbers.DecimalSeparator) {
    showMessage(QStringLiteral("The Delimiter and Decimal Point cannot be the same character"),
                tdiError, tcbClose);
    return;
  }
  // Both flags are set before the import lets events through, so a click on the button from then
  // on counts as a cancel and not as a second import.
  Running = active_ = true;
  SetLocked(true);
  TXRayType t;
  if (TTemplateFileName entry; TypeNamesCB->SelectedEntry(entry)) {
    t.FileName = entry.fileName;
    t.name = entry.templateName;
    t.ReadFromFile(entry.fileName);
  }
  std::string text;
  bool read = true;
  if (GetClipboardRB->isChecked()) {
    text = QGuiApplication::clipboard()->text().toStdString();
  } else {
    // The wait cursor lasts for this block, so it is gone again before a message box can open.
    const TWaitCursor wait;
    read = ReadImportFile(InputFileName, text);
  }
  if (!read) showMessage(QStringLiteral("Could not read from the input file"), tdiError, tcbClose);
  TProgressBarGauge gauge(ProgressBar1);
  TRunFeedback feedback;
  feedback.gauge = &gauge;
  feedback.status = [this](const std::string& line) {
    ProgressLbl->setText(Q(line));
    // setText just schedules a paint; repaint draws the line at once, while the import still holds
    // the thread.
    ProgressLbl->repaint();
  };
  // LongProcessGoOn comes first so that a click handled inside it has already cleared Running when
  // that is read. In the other order the stop would be noticed one step later.
  feedback.keepGoing = [this] { return LongProcessGoOn() && Running; };
  TImportResult result;
  {
    // The inner braces end this scope before the controls are freed and the closing message is
    // shown. The gauge is declared outside them and outlives it.
    const TLongRunScope run(this, &gauge);
    result = ImportDatasets(SplitImportLines(text), t, options, OutputFileName, feedback);
  }
  // The error goes to the console, while the closing message gives the number of processed
  // datasets in either case, also after a cancel.
  if (!result.error.empty()) MainServices().PostToConsole(result.error, 2, -1);
  // active_ has to be cleared here, or done would go on refusing to close the window.
  Running = active_ = false;
  SetLocked(false);
  RefreshMouseCursor();
  ProgressBar1->setValue(0);
  ProgressLbl->setText(QStringLiteral("Ready"));
  showMessage(QStringLiteral("Processed Datasets: %1").arg(result.processed), tdiNone, tcbOk);
}

void TImportDataForm::done(int result)
{
  // Escape reaches this point through reject even while the Close button is disabled. Ignoring it
  // keeps the window alive for the import, whose feedback still refers to its controls.
  if (active_) return;
  TBaseForm::done(result);
}

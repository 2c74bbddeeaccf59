#include "stats/widgets/mean_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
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
#include <filesystem>

#include "document/patient/patient.h"
#include "document/tracing/dataset_csv.h"
#include "document/tracing/template_files.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/program/long_process.h"
#include "framework/program/program_folders.h"
#include "framework/program/services.h"
#include "framework/widgets/balloon_tip.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/long_run_scope.h"
#include "framework/xml/text_encoding.h"
#include "stats/derived/average_dataset.h"

namespace {

bool OfTemplate(const TXRay& x, const std::string& templateName)
{
  return x.xRType && x.xRType->name == templateName;
}

// The dataset of entry number `entry` (browser numbering) of the file's lines, held by
// holder; null when it cannot be read or is of another template.
TXRay* ReadCsvEntry(TQXPatient& holder, const std::string& fileName,
                    const std::vector<std::string>& lines, int32_t entry, const std::string& templateName)
{
  const size_t line = entry < 2 ? 0 : static_cast<size_t>(entry - 1);
  auto& x = static_cast<TXRay&>(*holder.AddChild(&NewRecord<TXRay>));
  if (line >= lines.size() || LoadDatasetFromCsvLine(x, lines[line], fileName, false) != 0 ||
      !OfTemplate(x, templateName))
    return nullptr;
  return &x;
}

}  // namespace

TMeanForm::TMeanForm(TDatasetHost host, QWidget* owner) : TBaseForm(owner), host_(std::move(host))
{
  setObjectName(QStringLiteral("MeanForm"));
  setWindowTitle(QStringLiteral("Average"));
  BuildControls();
}

TMeanForm::~TMeanForm() = default;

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

  Run.Attach(this, OKBtn, ProgressLbl, QStringLiteral("&Calculate"), QStringLiteral("Cancel"));
  // The XML choices stay usable during a run; the comments are read once at its start.
  Run.locked = {typeLbl,    TypeNamesCB, supimpLbl, SupimpsCB,      PairwiseCB, CommentsEd,
                FileOutBut, FileOutEd,   MagnOpt,   UseReferenceCB, CancelBut,  GetDataGB};

  connect(FileInBut, &QPushButton::clicked, this, &TMeanForm::FileInButClick);
  connect(FileOutBut, &QPushButton::clicked, this, &TMeanForm::FileOutButClick);
  connect(PairwiseCB, &QCheckBox::toggled, this, &TMeanForm::UpdateControls);
  connect(TypeNamesCB, &QComboBox::activated, this, &TMeanForm::TypeNamesCBChange);
  connect(SupimpsCB, &QComboBox::activated, this,
          [this] { ChosenSupimpName = SupimpsCB->currentText().toStdString(); });
  for (QRadioButton* b : {RadioButton1, RadioButton2, RadioButton3, RadioButton4, RadioButton5})
    connect(b, &QRadioButton::toggled, this, &TMeanForm::UpdateControls);
  connect(OKBtn, &QPushButton::clicked, this, &TMeanForm::OKBtnClick);
  connect(CancelBut, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBut, &QPushButton::clicked, this, [] { MainServices().ShowHelpTopic(HelpContext); });
}

void TMeanForm::showEvent(QShowEvent* event)
{
  TBaseForm::showEvent(event);
  if (showing_) return;
  showing_ = true;
  ProgressLbl->setText(QStringLiteral("Ready"));
  FileInLbl->clear();
  SetFileText(FileInEd, QStringLiteral("No datasets or patients selected"), true);
  SourceFileName.clear();
  SelectedEntries.clear();
  CommentsEd->clear();
  UpdateControls();
  OKBtn->setText(QStringLiteral("&Calculate"));
  UpdateTypeList();
  TypeNamesCBChange();
}

void TMeanForm::done(int result)
{
  if (Run.Running) return;
  showing_ = false;
  SelectedEntries.clear();
  TBaseForm::done(result);
}

void TMeanForm::FileInButClick()
{
  if (Run.PickRecords(host_.pickRecords, SourceFileName, SelectedEntries, FileInLbl, FileInEd))
    UpdateControls();
}

void TMeanForm::FileOutButClick()
{
  const std::string file =
      QFileDialog::getSaveFileName(this, QString(), Q(DataFilePath),
                                   QStringLiteral("Dataset (*.xml *.csv);;All files (*)"), nullptr,
                                   QFileDialog::DontConfirmOverwrite)
          .toStdString();
  if (file.empty()) return;
  OutputFileName = file;
  SetFileText(FileOutEd, Q(file), false);
}

void TMeanForm::UpdateTypeList()
{
  TypeNamesCB->clear();
  for (const TTemplateFileName& t : GetTemplates()) TypeNamesCB->addItem(Q(t.templateName));
  const int at =
      TypeNamesCB->findText(Q(ChosenTemplateName), Qt::MatchExactly | Qt::MatchCaseSensitive);
  TypeNamesCB->setCurrentIndex(at >= 0 ? at : (TypeNamesCB->count() > 0 ? 0 : -1));
}

void TMeanForm::TypeNamesCBChange()
{
  SupimpsCB->clear();
  ChosenTemplateName = TypeNamesCB->currentText().toStdString();
  SupimpsCB->addItem(QStringLiteral("<none>"));
  const std::string file = GetTemplateFileName(ChosenTemplateName);
  if (!file.empty()) {
    TXRayType scratch;
    scratch.FileName = file;
    if (scratch.ReadFromFile(file))
      for (const std::string& n : scratch.ElementNames({xrSupImp})) SupimpsCB->addItem(Q(n));
  }
  const int at = ChosenSupimpName.empty()
                     ? 0
                     : SupimpsCB->findText(Q(ChosenSupimpName),
                                           Qt::MatchExactly | Qt::MatchCaseSensitive);
  SupimpsCB->setCurrentIndex(std::max(at, 0));
}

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
  return (PairwiseCB->isChecked() && PairwiseCB->isEnabled()) ||
         (RadioButton5->isChecked() && RadioButton5->isEnabled());
}

void TMeanForm::Step(const QString& text)
{
  Run.Progress(text);
  LongProcessStep(gauge_, ProgressBar1->value() + 1);
}

bool TMeanForm::ReadyToRun()
{
  const bool fromFile = GetFileRB->isChecked();
  if (!fromFile && !host_.currentPatient()) {
    Message(QStringLiteral("Average dataset will be added to current patient but no patient is selected"));
    return false;
  }
  if (fromFile && !host_.hasFreeSlot() && !WritesOutput()) {
    Message(QStringLiteral("No room for more patients in Morvane"));
    return false;
  }
  if (fromFile && WritesOutput()) {
    if (OutputFileName.empty()) {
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
  if (SupimpsCB->count() > 1 && SupimpsCB->currentIndex() == 0 &&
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
  if (Run.RequestStop()) return;
  lastBalloon.clear();
  if (!ReadyToRun()) return;
  Run.SetRunning(true);
  continueAsked_ = false;
  ProgressBar1->setValue(0);
  TProgressBarGauge gauge(ProgressBar1);
  gauge_ = &gauge;
  {
    const TReadScale scale(MagnLifeRB->isChecked());
    const std::string supimp = SupimpsCB->currentIndex() > 0 ? SupimpsCB->currentText().toStdString()
                                                             : std::string();
    TAverageBuilder builder(supimp, UseReferenceCB->isChecked() ? host_.reference() : nullptr);
    try {
      const TLongRunScope scope(this, &gauge);
      const bool xml = LowerExtension(SourceFileName) == ".xml";
      if (GetDataLoadedRB->isChecked()) AverageLoaded(builder);
      else if (xml && RadioButton5->isChecked()) AverageWithinPatients();
      else if (xml) AveragePatientsFile(builder);
      else if (PairwiseCB->isChecked()) AverageCsvPairs();
      else AverageCsvFile(builder);
    } catch (const std::exception&) {
      Message(QStringLiteral("Sorry, an unexpected error occurred"), tdiError);
    }
  }
  gauge_ = nullptr;
  ProgressBar1->setValue(0);
  Run.Progress(QStringLiteral("Interrupted by user"));
  const bool completed = Run.Running;
  Run.SetRunning(false);
  UpdateControls();
  if (completed) accept();
}

bool TMeanForm::SuperimposeAndAdd(TAverageBuilder& builder, TXRay& d, const std::string& name)
{
  bool added = false;
  try {
    added = builder.Add(d);
  } catch (const std::exception&) {
    added = false;
  }
  if (added) return true;
  MainServices().PostToConsole("Could not use dataset \"" + name + "\"", 2, -1);
  if (continueAsked_) return false;
  if (Message(QStringLiteral("Cannot use dataset \"%1\": some points are missing").arg(Q(name)),
              tdiError, tcbYes | tcbNo,
              QStringLiteral("Continue processing remaining datasets?")) == mrYes)
    continueAsked_ = true;
  else
    Run.Running = false;
  return false;
}

void TMeanForm::AverageLoaded(TAverageBuilder& builder)
{
  const std::string templateName = TypeNamesCB->currentText().toStdString();
  std::vector<std::pair<TQXPatient*, TXRay*>> datasets;
  for (const auto& entry : host_.visibleDatasets())
    if (OfTemplate(*entry.second, templateName)) datasets.push_back(entry);
  ProgressBar1->setMaximum(static_cast<int>(datasets.size()));
  for (const auto& [patient, dataset] : datasets) {
    if (!Run.Running) break;
    // A working copy: the open datasets are never moved.
    TXRay copy;
    copy.CopyXRay(*dataset, true);
    SuperimposeAndAdd(builder, copy, patient->GetName());
    Step(QStringLiteral("Calculating: %1").arg(Q(patient->GetName())));
  }
  int32_t n = 0;
  if (auto average = builder.Finish(n)) host_.addToCurrent(std::move(average));
}

void TMeanForm::AveragePatientsFile(TAverageBuilder& builder)
{
  const std::string templateName = TypeNamesCB->currentText().toStdString();
  const std::string comments = CommentsEd->text().toStdString();
  ProgressBar1->setMaximum(static_cast<int>(SelectedEntries.size()));
  double birthSum = -0.5;
  auto visit = [&](std::unique_ptr<TQXPatient> patient, int32_t) {
    if (!Run.Running || !LongProcessGoOn()) return false;
    Step(QStringLiteral("Calculating: %1").arg(Q(patient->GetName())));
    std::vector<TXRay*> candidates;
    for (auto& child : patient->Children)
      if (auto* x = dynamic_cast<TXRay*>(child.get()); x && OfTemplate(*x, templateName))
        candidates.push_back(x);
    if (candidates.empty()) return true;
    const auto [earliest, latest] = std::minmax_element(
        candidates.begin(), candidates.end(),
        [](const TXRay* a, const TXRay* b) { return a->DateTaken < b->DateTaken; });
    const double first = (*earliest)->DateTaken, last = (*latest)->DateTaken;
    for (TXRay* x : candidates) {
      if (!Run.Running) break;
      if ((RadioButton2->isChecked() && x->DateTaken != first) ||
          (RadioButton3->isChecked() && x->DateTaken != last) ||
          (RadioButton4->isChecked() && x->Comments != comments))
        continue;
      if (SuperimposeAndAdd(builder, *x, patient->GetName()))
        AddToDateSum(birthSum, patient->DateOfBirth);
    }
    return Run.Running;
  };
  std::string error;
  TQXPatient::VisitXMLFilePatients(SourceFileName, SelectedEntries, visit, error);
  int32_t n = 0;
  auto average = builder.Finish(n);
  if (!average) return;
  auto patient = std::make_unique<TQXPatient>();
  patient->SetName("Average Patient");
  if (n != 0 && birthSum != -0.5) patient->DateOfBirth = birthSum / n;
  TXRay* shown = AppendNamed(*patient, std::move(average));
  host_.openPatient(std::move(patient), shown);
}

void TMeanForm::AverageWithinPatients()
{
  const std::string templateName = TypeNamesCB->currentText().toStdString();
  const std::string comments = CommentsEd->text().toStdString();
  TXRay* reference = UseReferenceCB->isChecked() ? host_.reference() : nullptr;
  const std::string supimp = SupimpsCB->currentIndex() > 0 ? SupimpsCB->currentText().toStdString()
                                                           : std::string();
  const TTextEncoding& encoding = TTextEncoding::UTF8();
  ProgressBar1->setMaximum(static_cast<int>(SelectedEntries.size()));
  std::string patients;
  auto visit = [&](std::unique_ptr<TQXPatient> patient, int32_t) {
    if (!Run.Running || !LongProcessGoOn()) return false;
    Step(QStringLiteral("Calculating: %1").arg(Q(patient->GetName())));
    TAverageBuilder builder(supimp, reference);
    double magnSum = 0, dateSum = -0.5;
    int32_t n = 0;
    std::vector<TXRay*> datasets;
    for (auto& child : patient->Children)
      if (auto* x = dynamic_cast<TXRay*>(child.get()); x && OfTemplate(*x, templateName))
        datasets.push_back(x);
    for (TXRay* x : datasets) {
      if (!Run.Running) break;
      // The patient is written with its datasets as stored: the sums take a copy.
      TXRay copy;
      copy.CopyXRay(*x, true);
      if (!SuperimposeAndAdd(builder, copy, patient->GetName())) continue;
      magnSum += x->Magn;
      ++n;
      AddToDateSum(dateSum, x->DateTaken);
    }
    if (auto average = Finish(builder, magnSum, n)) {
      average->Comments = comments;
      if (n != 0 && dateSum != -0.5) average->DateTaken = dateSum / n;
      AppendNamed(*patient, std::move(average));
      patient->WriteXMLStream(patients, encoding);
    }
    return Run.Running;
  };
  std::string error;
  TQXPatient::VisitXMLFilePatients(SourceFileName, SelectedEntries, visit, error);
  if (TQXPatient::SaveBlockToXMLFileCreate(OutputFileName, patients, encoding) != 0)
    Message(QStringLiteral("Could not write to file %1").arg(Q(OutputFileName)), tdiError);
}

std::unique_ptr<TXRay> TMeanForm::Finish(TAverageBuilder& builder, double magnSum, int32_t n)
{
  int32_t count = 0;
  auto average = builder.Finish(count);
  if (average) average->Magn = MagnXrayRB->isChecked() && n != 0 ? magnSum / n : 0;
  return average;
}

void TMeanForm::AverageCsvFile(TAverageBuilder& builder)
{
  const std::string templateName = TypeNamesCB->currentText().toStdString();
  ProgressBar1->setMaximum(static_cast<int>(SelectedEntries.size()));
  std::vector<std::string> lines;
  ReadCsvDatasetLines(SourceFileName, lines);
  float magnSum = 0;
  int32_t n = 0;
  for (int32_t entry : SelectedEntries) {
    if (!Run.Running || !LongProcessGoOn()) break;
    TQXPatient holder;
    TXRay* x = ReadCsvEntry(holder, SourceFileName, lines, entry, templateName);
    if (!x) continue;
    Step(QStringLiteral("Calculating: %1").arg(Q(x->name)));
    if (!SuperimposeAndAdd(builder, *x, x->name)) continue;
    magnSum += static_cast<float>(x->Magn);
    ++n;
  }
  auto average = Finish(builder, magnSum, n);
  auto patient = std::make_unique<TQXPatient>();
  TXRay* shown = average ? AppendNamed(*patient, std::move(average)) : nullptr;
  host_.openPatient(std::move(patient), shown);
}

void TMeanForm::AverageCsvPairs()
{
  const std::string templateName = TypeNamesCB->currentText().toStdString();
  TXRay* reference = UseReferenceCB->isChecked() ? host_.reference() : nullptr;
  const std::string supimp = SupimpsCB->currentIndex() > 0 ? SupimpsCB->currentText().toStdString()
                                                           : std::string();
  ProgressBar1->setMaximum(static_cast<int>(SelectedEntries.size()));
  std::vector<std::string> lines;
  ReadCsvDatasetLines(SourceFileName, lines);
  // A last entry without a partner is left out.
  for (size_t first = 0; first + 1 < SelectedEntries.size(); first += 2) {
    TAverageBuilder builder(supimp, reference);
    float magnSum = 0;
    int32_t n = 0;
    for (size_t j = first; j < first + 2; ++j) {
      if (!Run.Running || !LongProcessGoOn()) break;
      TQXPatient holder;
      TXRay* x = ReadCsvEntry(holder, SourceFileName, lines, SelectedEntries[j], templateName);
      if (!x) continue;
      Step(QStringLiteral("Calculating: %1").arg(Q(x->name)));
      if (!SuperimposeAndAdd(builder, *x, x->name)) continue;
      magnSum += static_cast<float>(x->Magn);
      ++n;
    }
    // Written without a patient, so the line's name field holds the average's own name.
    const auto average = Finish(builder, magnSum, n);
    if (!average) continue;
    const TReturnStruct result = SaveDatasetToCsvFileAppend(*average, OutputFileName);
    if (result.returnType != rtOK) Message(Q(result.title));
  }
}

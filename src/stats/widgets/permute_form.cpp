#include "stats/widgets/permute_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <filesystem>

#include "document/analysis/xr_analysis.h"
#include "document/elements/value_text.h"
#include "document/measure/variable.h"
#include "document/patient/patient.h"
#include "document/traced/dig_point.h"
#include "document/tracing/dataset_csv.h"
#include "document/tracing/template_files.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/files/file_io.h"
#include "framework/program/long_process.h"
#include "framework/program/program_folders.h"
#include "framework/program/services.h"
#include "framework/text/format_settings.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/long_run_scope.h"
#include "framework/xml/text_encoding.h"
#include "stats/derived/average_dataset.h"

namespace {

bool HasExtension(const std::string& fileName, const char* extension)
{
  return LowerExtension(fileName) == extension;
}

// Appends text to a file (made when missing); the file is whole or unchanged.
void AppendWhole(const std::string& fileName, const std::string& text)
{
  const std::string before = std::filesystem::exists(fileName) ? ReadWholeFile(fileName) : "";
  WriteFileAtomically(fileName, before + text);
}

// The count of an edit: 0 unless an integer in 1..MaxCount.
int32_t Count(const QLineEdit* edit)
{
  bool ok = false;
  const int value = edit->text().trimmed().toInt(&ok);
  return ok && value > 0 && value <= TPermuteForm::MaxCount ? value : 0;
}

}  // namespace

TPermuteForm::TPermuteForm(TDatasetHost host, QWidget* owner) : TBaseForm(owner), host_(std::move(host))
{
  setObjectName(QStringLiteral("PermuteForm"));
  setWindowTitle(QStringLiteral("Create Random Datasets"));
  BuildControls();
  chooseFile = [this](bool datasets) {
    return QFileDialog::getSaveFileName(
               this, QString(), Q(UserDataFolder),
               datasets ? QStringLiteral("Dataset (*.xml *.csv);;All files (*)")
                        : QStringLiteral("Text file (*.txt)"),
               nullptr, QFileDialog::DontConfirmOverwrite)
        .toStdString();
  };
  seed = [] {
    return static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  };
}

TPermuteForm::~TPermuteForm() = default;

void TPermuteForm::BuildControls()
{
  auto* top = new QVBoxLayout(this);
  auto* input = new QGridLayout;
  FileInBut = Named(new QPushButton(QStringLiteral("&Select..."), this), "FileInBut");
  FileInLbl = Named(new QLabel(this), "FileInLbl");
  FileInEd = Named(new QLineEdit(this), "FileInEd");
  FileInEd->setReadOnly(true);
  TypeNamesCB = Named(new QComboBox(this), "TypeNamesCB");
  SupimpsCB = Named(new QComboBox(this), "SupimpsCB");
  input->addWidget(FileInBut, 0, 0);
  input->addWidget(FileInLbl, 0, 1);
  input->addWidget(FileInEd, 0, 2);
  input->addWidget(TypeNamesCB, 1, 0, 1, 3);
  input->addWidget(SupimpsCB, 2, 0, 1, 3);
  top->addLayout(input);
  UseReferenceCB = Named(
      new QCheckBox(QStringLiteral("Use Reference dataset for superimposition (else use first of selected)."), this),
      "UseReferenceCB");
  top->addWidget(UseReferenceCB);
  auto* magn = Named(new QGroupBox(QStringLiteral("Calculate at:"), this), "MagnOpt");
  new QVBoxLayout(magn);
  auto* magnGroup = new QButtonGroup(magn);
  MagnLifeRB = Radio(magn, "MagnLifeRB", "Life size (LIFE)", magnGroup);
  MagnXrayRB = Radio(magn, "MagnXrayRB", "Radiograph size (XRAY)", magnGroup);
  MagnLifeRB->setChecked(true);
  top->addWidget(magn);
  auto* datasets = Named(new QGroupBox(QStringLiteral("Options for Dataset Files (XML):"), this), "DatasetsRG");
  new QVBoxLayout(datasets);
  auto* datasetGroup = new QButtonGroup(datasets);
  int i = 0;
  for (const char* caption : {"Use all Datasets of each patient.", "Use earliest Dataset only.",
                              "Use latest Dataset only.", "Use Dataset with Comments:"})
    DatasetsRG.push_back(Radio(datasets, ("Datasets" + std::to_string(i++)).c_str(), caption, datasetGroup));
  DatasetsRG[0]->setChecked(true);
  CommentsEd = Named(new QLineEdit(datasets), "CommentsEd");
  datasets->layout()->addWidget(CommentsEd);
  top->addWidget(datasets);

  PgCtrl = Named(new QTabWidget(this), "PgCtrl");
  auto page = [this](const char* name, const char* caption, QLineEdit*& number, QPushButton*& fileBut,
                     QLineEdit*& fileEd) {
    auto* w = Named(new QWidget(PgCtrl), name);
    auto* g = new QGridLayout(w);
    number = Named(new QLineEdit(QStringLiteral("1000"), w),
                   std::string(name) == "TabPerm" ? "NumOfDatasetsEd" : "NumOfDatasetsRndEd");
    fileBut = Named(new QPushButton(QStringLiteral("&Output File..."), w),
                    std::string(name) == "TabPerm" ? "FileOutBut" : "FileOutRndBut");
    fileEd = Named(new QLineEdit(w), std::string(name) == "TabPerm" ? "FileOutEd" : "FileOutRndEd");
    fileEd->setReadOnly(true);
    g->addWidget(new QLabel(QStringLiteral("Number of Datasets to create:"), w), 0, 0);
    g->addWidget(number, 0, 1);
    g->addWidget(fileBut, 1, 0);
    g->addWidget(fileEd, 1, 1);
    PgCtrl->addTab(w, QString::fromUtf8(caption));
    return g;
  };
  QGridLayout* perm = page("TabPerm", "Permutation", NumOfDatasetsEd, FileOutBut, FileOutEd);
  NonRandomCB = Named(new QCheckBox(QStringLiteral("Do not randomize. Export the same datasets, after superimposing them."),
                                    PgCtrl->widget(0)),
                      "NonRandomCB");
  perm->addWidget(NonRandomCB, 2, 0, 1, 2);
  QGridLayout* rnd = page("TabRnd", "Random", NumOfDatasetsRndEd, FileOutRndBut, FileOutRndEd);
  ExtraOutputCB = Named(new QCheckBox(QStringLiteral("Output average position and standard deviation for each point:"),
                                      PgCtrl->widget(1)),
                        "ExtraOutputCB");
  FileAuxBut = Named(new QPushButton(QStringLiteral("File..."), PgCtrl->widget(1)), "FileAuxBut");
  FileAuxEd = Named(new QLineEdit(PgCtrl->widget(1)), "FileAuxEd");
  FileAuxEd->setReadOnly(true);
  rnd->addWidget(ExtraOutputCB, 2, 0, 1, 2);
  rnd->addWidget(FileAuxBut, 3, 0);
  rnd->addWidget(FileAuxEd, 3, 1);
  auto* corr = Named(new QWidget(PgCtrl), "TabCorr");
  auto* c = new QGridLayout(corr);
  AnalysisCB = Named(new QComboBox(corr), "AnalysisCB");
  NumOfSamplesCorEd = Named(new QLineEdit(QStringLiteral("1000"), corr), "NumOfSamplesCorEd");
  NumOfDatasetsCorEd = Named(new QLineEdit(QStringLiteral("1000"), corr), "NumOfDatasetsCorEd");
  FileOutCorBut = Named(new QPushButton(QStringLiteral("&Output File..."), corr), "FileOutCorBut");
  FileOutCorEd = Named(new QLineEdit(corr), "FileOutCorEd");
  FileOutCorEd->setReadOnly(true);
  c->addWidget(new QLabel(QStringLiteral("Analysis:"), corr), 0, 0);
  c->addWidget(AnalysisCB, 0, 1);
  c->addWidget(new QLabel(QStringLiteral("Number of Samples to create:"), corr), 1, 0);
  c->addWidget(NumOfSamplesCorEd, 1, 1);
  c->addWidget(new QLabel(QStringLiteral("Number of Datasets in each Sample:"), corr), 2, 0);
  c->addWidget(NumOfDatasetsCorEd, 2, 1);
  c->addWidget(FileOutCorBut, 3, 0);
  c->addWidget(FileOutCorEd, 3, 1);
  PgCtrl->addTab(corr, QStringLiteral("Correlation"));
  top->addWidget(PgCtrl);

  ProgressPanel = Named(new QLabel(this), "ProgressPanel");
  top->addWidget(ProgressPanel);
  auto* buttons = new QHBoxLayout;
  OKBtn = Named(new QPushButton(QStringLiteral("&Calculate"), this), "OKBtn");
  CancelBut = Named(new QPushButton(QStringLiteral("Close"), this), "CancelBut");
  HelpBut = Named(new QPushButton(QStringLiteral("&Help"), this), "HelpBut");
  buttons->addStretch();
  for (QPushButton* b : {OKBtn, CancelBut, HelpBut}) buttons->addWidget(b);
  top->addLayout(buttons);
  Run.Attach(this, OKBtn, ProgressPanel, QStringLiteral("&Calculate"), QStringLiteral("Cancel"));
  Run.locked = {FileInBut, FileInEd, TypeNamesCB, SupimpsCB, UseReferenceCB, magn, datasets, PgCtrl, CancelBut};

  connect(FileInBut, &QPushButton::clicked, this, &TPermuteForm::FileInButClick);
  connect(TypeNamesCB, &QComboBox::activated, this, &TPermuteForm::TypeNamesCBChange);
  auto output = [this] {
    const std::string file = chooseFile(true);
    if (file.empty()) return;
    FileOutEd->setText(Q(file));
    FileOutRndEd->setText(Q(file));
  };
  connect(FileOutBut, &QPushButton::clicked, this, output);
  connect(FileOutRndBut, &QPushButton::clicked, this, output);
  for (auto [button, edit] : {std::pair{FileAuxBut, FileAuxEd}, {FileOutCorBut, FileOutCorEd}})
    connect(button, &QPushButton::clicked, this, [this, edit = edit] {
      const std::string file = chooseFile(false);
      if (!file.empty()) edit->setText(Q(file));
    });
  connect(ExtraOutputCB, &QCheckBox::toggled, this, &TPermuteForm::UpdateControls);
  connect(OKBtn, &QPushButton::clicked, this, &TPermuteForm::OKBtnClick);
  connect(CancelBut, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBut, &QPushButton::clicked, this, [] { MainServices().ShowHelpTopic(HelpContext); });
}

void TPermuteForm::showEvent(QShowEvent* event)
{
  TBaseForm::showEvent(event);
  if (showing_) return;
  showing_ = true;
  SelRecArray.clear();
  for (QLabel* l : {ProgressPanel, FileInLbl}) l->clear();
  for (QLineEdit* e : {FileInEd, FileOutEd, CommentsEd, FileOutRndEd, FileAuxEd, FileOutCorEd})
    e->clear();
  UpdateControls();
  OKBtn->setText(QStringLiteral("&Calculate"));
  TypeNamesCB->clear();
  for (const TTemplateFileName& t : GetTemplates()) TypeNamesCB->addItem(Q(t.templateName));
  TypeNamesCB->setCurrentIndex(TypeNamesCB->count() > 0 ? 0 : -1);
  TypeNamesCBChange();
}

void TPermuteForm::done(int result)
{
  if (Run.Running) return;
  showing_ = false;
  SelRecArray.clear();
  TBaseForm::done(result);
}

void TPermuteForm::FileInButClick()
{
  std::string file;
  if (Run.PickRecords(host_.pickRecords, file, SelRecArray, FileInLbl, FileInEd)) UpdateControls();
}

void TPermuteForm::TypeNamesCBChange()
{
  SupimpsCB->clear();
  AnalysisCB->clear();
  const std::string file = GetTemplateFileName(TypeNamesCB->currentText().toStdString());
  if (file.empty()) return;
  TXRayType scratch;
  scratch.FileName = file;
  if (!scratch.ReadFromFile(file)) return;
  for (auto [list, kind] : {std::pair{SupimpsCB, xrSupImp}, {AnalysisCB, xrAnalysis}}) {
    for (const std::string& n : scratch.ElementNames({kind})) list->addItem(Q(n));
    list->setCurrentIndex(list->count() > 0 ? 0 : -1);
  }
}

void TPermuteForm::UpdateControls()
{
  const bool xml = HasExtension(FileInEd->text().toStdString(), ".xml");
  for (QRadioButton* b : DatasetsRG) b->setEnabled(xml);
  CommentsEd->setEnabled(xml && DatasetsRG[3]->isChecked());
  FileAuxBut->setEnabled(ExtraOutputCB->isChecked());
  FileAuxEd->setEnabled(ExtraOutputCB->isChecked());
}

int TPermuteForm::Message(const QString& title, TTaskDialogIcon icon, TTaskDialogCommonButtons buttons)
{
  return Run.Message(title, icon, buttons);
}

bool TPermuteForm::ReadyToRun(std::string& output, int32_t& count, int32_t& samples)
{
  const int page = PgCtrl->currentIndex();
  const bool random = page == 1;
  output = (page == 0 ? FileOutEd : page == 1 ? FileOutRndEd : FileOutCorEd)->text().toStdString();
  const std::string source = FileInEd->text().toStdString();
  templateName_ = TypeNamesCB->currentText().toStdString();
  if (output.empty()) return Message(QStringLiteral("No output file has been selected")), false;
  std::error_code e1, e2;
  if (std::filesystem::weakly_canonical(output, e1) == std::filesystem::weakly_canonical(source, e2))
    return Message(QStringLiteral("Source and Destination files are the same")), false;
  if (source.empty() || SelRecArray.empty())
    return Message(QStringLiteral("No datasets have been selected")), false;
  if (UseReferenceCB->isChecked()) {
    TXRay* reference = host_.reference();
    if (!reference) return Message(QStringLiteral("No dataset has been set as Reference")), false;
    if (!reference->xRType || reference->xRType->name != templateName_)
      return Message(QStringLiteral("Reference dataset is not of the same template")), false;
  }
  if (random && ExtraOutputCB->isChecked() && FileAuxEd->text().isEmpty())
    return Message(QStringLiteral("No file specified for writing average and standard deviations.")), false;
  count = Count(page == 0 ? NumOfDatasetsEd : page == 1 ? NumOfDatasetsRndEd : NumOfDatasetsCorEd);
  if (count == 0) return Message(QStringLiteral("Number of Datasets is not valid.")), false;
  samples = page == 2 ? Count(NumOfSamplesCorEd) : 1;
  if (samples == 0) return Message(QStringLiteral("Number of Samples is not valid.")), false;
  return true;
}

void TPermuteForm::OKBtnClick()
{
  if (Run.RequestStop()) return;
  std::string output;
  int32_t count = 0, samples = 0;
  if (!ReadyToRun(output, count, samples)) return;
  Run.SetRunning(true);
  supimpName_ = SupimpsCB->currentText().toStdString();
  work_.reset();
  coords_.clear();
  try {
    const TLongRunScope scope(this, nullptr);
    {
      const TReadScale scale(MagnLifeRB->isChecked());
      ReadBatch();
    }
    if (!work_)
      Message(QStringLiteral("No matching datasets found. Nothing saved."));
    else if (PgCtrl->currentIndex() == 2)
      Correlations(output, count, samples);
    else
      CreateDatasets(output, count);
  } catch (const std::exception&) {
    Message(QStringLiteral("Could not write to file %1").arg(Q(output)), tdiError);
  }
  work_.reset();
  coords_.clear();
  Run.Progress(QStringLiteral("Completed"));
  Run.SetRunning(false);
  UpdateControls();
}

bool TPermuteForm::AddDataset(TXRay& d)
{
  if (!d.xRType || d.xRType->name != templateName_) return true;
  if (!work_) {
    work_ = std::make_unique<TXRay>();
    TXRay* reference = UseReferenceCB->isChecked() ? host_.reference() : nullptr;
    work_->CopyXRay(reference ? *reference : d, false);
  }
  if (!SuperimposeOnto(*work_, d, supimpName_) || d.Points.size() != work_->Points.size()) return false;
  std::vector<TPointCoords> points;
  for (auto& p : d.Points) points.push_back({p->GetX(), p->GetY(), p->GetZ(), p->GetValid()});
  coords_.push_back(std::move(points));
  return true;
}

void TPermuteForm::Unusable(const std::string& name)
{
  if (Message(QStringLiteral("Cannot use dataset \"%1\": some points are missing").arg(Q(name)), tdiError,
              tcbOk | tcbCancel) == mrCancel)
    Run.Running = false;
}

void TPermuteForm::ReadBatch()
{
  const std::string source = FileInEd->text().toStdString();
  if (HasExtension(source, ".xml")) {
    const std::string comments = CommentsEd->text().toStdString();
    std::string error;
    TQXPatient::VisitXMLFilePatients(
        source, SelRecArray,
        [&](std::unique_ptr<TQXPatient> patient, int32_t) {
          TLongRunScope::LetEventsThrough();
          if (!Run.Running) return false;
          std::vector<TXRay*> candidates;
          for (auto& child : patient->Children)
            if (auto* x = dynamic_cast<TXRay*>(child.get()); x && x->xRType && x->xRType->name == templateName_)
              candidates.push_back(x);
          if (candidates.empty()) return true;
          const auto [earliest, latest] = std::minmax_element(
              candidates.begin(), candidates.end(),
              [](const TXRay* a, const TXRay* b) { return a->DateTaken < b->DateTaken; });
          const double first = (*earliest)->DateTaken, last = (*latest)->DateTaken;
          for (TXRay* x : candidates) {
            if ((DatasetsRG[1]->isChecked() && x->DateTaken != first) ||
                (DatasetsRG[2]->isChecked() && x->DateTaken != last) ||
                (DatasetsRG[3]->isChecked() && x->Comments != comments))
              continue;
            Run.Progress(QStringLiteral("Reading: %1").arg(Q(patient->GetName())));
            if (!AddDataset(*x)) Unusable(patient->GetName());
          }
          return Run.Running;
        },
        error);
    return;
  }
  std::vector<std::string> lines;
  ReadCsvDatasetLines(source, lines);
  for (int32_t entry : SelRecArray) {
    TLongRunScope::LetEventsThrough();
    if (!Run.Running) break;
    const size_t line = entry < 2 ? 0 : static_cast<size_t>(entry - 1);
    TQXPatient holder;
    auto& x = static_cast<TXRay&>(*holder.AddChild(&NewRecord<TXRay>));
    if (line >= lines.size() || LoadDatasetFromCsvLine(x, lines[line], source, false) != 0) continue;
    Run.Progress(QStringLiteral("Reading: %1").arg(Q(x.name)));
    if (!AddDataset(x)) Unusable(x.name);
  }
}

void TPermuteForm::CreateDatasets(const std::string& output, int32_t count)
{
  const bool random = PgCtrl->currentIndex() == 1;
  const bool xml = HasExtension(output, ".xml");
  TUniformRandom generator(seed());
  const std::vector<TPointSpread> spreads = random ? PointSpreads(coords_) : std::vector<TPointSpread>{};
  const TTextEncoding& encoding = TTextEncoding::UTF8();
  std::string block;
  for (int32_t i = 0; i < count; ++i) {
    const std::vector<TPointCoords> points =
        random ? RandomPoints(spreads, generator)
               : PermutedPoints(coords_, static_cast<size_t>(i), NonRandomCB->isChecked(), generator);
    const std::string name = Format("Permutation %d", {i + 1});
    TQXPatient out;
    out.SetName(name);
    auto dataset = std::make_unique<TXRay>();
    dataset->CopyXRay(*work_, false);
    for (size_t p = 0; p < points.size() && p < dataset->Points.size(); ++p) {
      dataset->Points[p]->SetXYZ(points[p].x, points[p].y, points[p].z);
      dataset->Points[p]->SetValid(points[p].valid);
    }
    TXRay* added = AppendNamed(out, std::move(dataset));
    added->name = name;
    if (xml) out.WriteXMLStream(block, encoding);
    else block += CsvDatasetLine(*added);
  }
  Run.Progress(QStringLiteral("Writing..."));
  if (xml) {
    const TReturnStruct result = TQXPatient::SaveBlockToXMLFileAppend(output, block);
    if (result.returnType != rtOK) Message(Q(result.title));
  } else {
    AppendWhole(output, block);
  }
  if (random && ExtraOutputCB->isChecked()) {
    Run.Progress(QStringLiteral("Writing average and standard deviations."));
    std::vector<std::string> names;
    if (work_->xRType)
      for (auto& p : work_->xRType->DigPoints) names.push_back(p->name);
    AppendWhole(FileAuxEd->text().toStdString(), SpreadText(spreads, names));
  }
}

void TPermuteForm::Correlations(const std::string& output, int32_t count, int32_t samples)
{
  work_->TransferTo();
  auto* analysis = work_->xRType ? dynamic_cast<TXRAnalysis*>(work_->xRType->FindElement(
                                       AnalysisCB->currentText().toStdString(), xrAnalysis))
                                 : nullptr;
  if (!analysis) {
    Message(QStringLiteral("Selected Analysis invalid."));
    return;
  }
  std::vector<TXRVariable*> variables;
  for (TXRayElement* e : analysis->points)
    if (auto* v = dynamic_cast<TXRVariable*>(e)) variables.push_back(v);
  std::vector<std::string> pairNames;
  std::vector<std::pair<size_t, size_t>> pairs;
  for (size_t i = 0; i + 1 < variables.size(); ++i)
    for (size_t j = i + 1; j < variables.size(); ++j) {
      pairNames.push_back(variables[i]->name + " vs. " + variables[j]->name);
      pairs.emplace_back(i, j);
    }
  work_->SetCurrentAnalysis(analysis->name);
  TUniformRandom generator(seed());
  std::vector<std::vector<float>> table(static_cast<size_t>(samples),
                                        std::vector<float>(pairs.size(), 0.0f));
  std::vector<std::vector<float>> values(variables.size(), std::vector<float>(static_cast<size_t>(count)));
  std::vector<bool> valid(variables.size(), true), inUse(pairs.size(), true);
  for (int32_t s = 0; s < samples; ++s) {
    Run.Progress(QStringLiteral("Calculating correlations on Sample %1").arg(s + 1));
    bool complete = true;
    for (int32_t d = 0; d < count && complete; ++d) {
      // Asked every dataset so that a stop ends a large sample at once.
      if (!LongProcessGoOn() || !Run.Running) {
        complete = false;
        break;
      }
      const std::vector<TPointCoords> points = PermutedPoints(coords_, 0, false, generator);
      for (size_t p = 0; p < points.size() && p < work_->Points.size(); ++p) {
        work_->Points[p]->SetXYZ(points[p].x, points[p].y, points[p].z);
        work_->Points[p]->SetValid(points[p].valid);
      }
      work_->TransferTo();
      for (size_t v = 0; v < variables.size(); ++v) {
        double value = 0;
        if (TryTextToValue(variables[v]->TextPlain(work_.get(), -2), value))
          values[v][static_cast<size_t>(d)] = static_cast<float>(value);
        else
          valid[v] = false;
      }
    }
    if (!complete) break;
    for (size_t l = 0; l < pairs.size(); ++l) {
      const auto [i, j] = pairs[l];
      inUse[l] = valid[i] && valid[j];
      if (inUse[l]) table[static_cast<size_t>(s)][l] = OnePassCorrelation(values[i], values[j]);
    }
  }
  Run.Progress(QStringLiteral("Writing correlations."));
  AppendWhole(output, CorrelationText(pairNames, inUse, table));
}

#include "stats/widgets/shape_form.h"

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
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "document/analysis/xr_supimp.h"
#include "document/elements/value_text.h"
#include "document/measure/drawing.h"
#include "document/patient/patient.h"
#include "document/tracing/dataset_csv.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/files/file_io.h"
#include "framework/program/program_folders.h"
#include "framework/program/services.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/long_run_scope.h"

namespace {

bool IsPatientsFile(const std::string& fileName)
{
  return LowerExtension(fileName) == ".xml";
}

// A page of the page control with a list under each caption.
QWidget* Page(QTabWidget* pages, const char* name, const char* caption,
              std::vector<std::pair<const char*, QComboBox**>> lists)
{
  auto* page = Named(new QWidget(pages), name);
  auto* layout = new QVBoxLayout(page);
  for (auto& [label, list] : lists) {
    layout->addWidget(new QLabel(QString::fromUtf8(label), page));
    *list = new QComboBox(page);
    layout->addWidget(*list);
  }
  layout->addStretch();
  pages->addTab(page, QString::fromUtf8(caption));
  return page;
}

std::string Quoted(const std::string& text)
{
  return " \"" + text + "\" ";
}

}  // namespace

TShapeForm::TShapeForm(TDatasetHost host, QWidget* owner) : TBaseForm(owner), host_(std::move(host))
{
  setObjectName(QStringLiteral("ShapeForm"));
  setWindowTitle(QStringLiteral("Sort by Shape"));
  BuildControls();
  chooseOutputFile = [this] {
    return QFileDialog::getSaveFileName(this, QString(), Q(UserDataFolder),
                                        QStringLiteral("Text file (*.txt)"))
        .toStdString();
  };
}

TShapeForm::~TShapeForm() = default;

void TShapeForm::BuildControls()
{
  auto* top = new QVBoxLayout(this);
  auto* input = new QHBoxLayout;
  FileInBut = Named(new QPushButton(QStringLiteral("&Select..."), this), "FileInBut");
  FileInLbl = Named(new QLabel(this), "FileInLbl");
  FileInEd = Named(new QLineEdit(this), "FileInEd");
  FileInEd->setReadOnly(true);
  input->addWidget(FileInBut);
  input->addWidget(FileInLbl);
  input->addWidget(FileInEd, 1);
  top->addLayout(input);

  PgCtrl = Named(new QTabWidget(this), "PgCtrl");
  Page(PgCtrl, "TabProcrustes", "&Procrustes", {{"2. Select &Procrustes from PCA:", &PCAsCB}});
  Page(PgCtrl, "TabSupimp", "&Superimposition",
       {{"2. Select S&uperimposition:", &SupimpsCB},
        {"and &Graphic (Shape similarity will be based on this):", &GraphicsCB}});
  Page(PgCtrl, "TabAnalysis", "&Analysis", {{"2. Select &Analysis:", &AnalysesCB}});
  for (auto [list, name] : {std::pair{PCAsCB, "PCAsCB"}, {SupimpsCB, "SupimpsCB"},
                            {GraphicsCB, "GraphicsCB"}, {AnalysesCB, "AnalysesCB"}})
    list->setObjectName(QString::fromLatin1(name));
  top->addWidget(PgCtrl);

  auto* options = Named(new QGroupBox(QStringLiteral("&Options:"), this), "OptionsRG");
  new QVBoxLayout(options);
  auto* optionGroup = new QButtonGroup(options);
  int i = 0;
  for (const char* caption : {"Load the best matches.", "Load the worst matches.",
                              "Write all to file (sorted).", "Write best matches to file.",
                              "Write worst matches to file."})
    OptionsRG.push_back(
        Radio(options, ("Option" + std::to_string(i++)).c_str(), caption, optionGroup));
  OptionsRG[0]->setChecked(true);
  top->addWidget(options);
  auto* number = new QHBoxLayout;
  auto* numberLbl = new QLabel(QStringLiteral("&Number to load or write:"), this);
  NumberEd = Named(new QSpinBox(this), "NumberEd");
  NumberEd->setRange(1, 100);
  NumberEd->setValue(5);
  number->addWidget(numberLbl);
  number->addWidget(NumberEd);
  top->addLayout(number);
  ExcludeCB = Named(new QCheckBox(QStringLiteral("&Exclude same patient."), this), "ExcludeCB");
  ExcludeCB->setChecked(true);
  top->addWidget(ExcludeCB);

  auto* datasets =
      Named(new QGroupBox(QStringLiteral("Options for Patient - Dataset files (&XML)"), this),
            "DatasetsRG");
  new QVBoxLayout(datasets);
  auto* datasetGroup = new QButtonGroup(datasets);
  i = 0;
  for (const char* caption :
       {"Use earliest Dataset", "Use latest Dataset", "Use Dataset with Comments:"})
    DatasetsRG.push_back(
        Radio(datasets, ("Datasets" + std::to_string(i++)).c_str(), caption, datasetGroup));
  DatasetsRG[0]->setChecked(true);
  CommentsEd = Named(new QLineEdit(datasets), "CommentsEd");
  datasets->layout()->addWidget(CommentsEd);
  top->addWidget(datasets);

  top->addWidget(new QLabel(QStringLiteral("3. Select text file to write list of results:"), this));
  auto* output = new QHBoxLayout;
  FileOutBut = Named(new QPushButton(QStringLiteral("F&ile..."), this), "FileOutBut");
  FileOutEd = Named(new QLineEdit(this), "FileOutEd");
  FileOutEd->setReadOnly(true);
  output->addWidget(FileOutBut);
  output->addWidget(FileOutEd, 1);
  top->addLayout(output);

  ProgressPanel = Named(new QLabel(this), "ProgressPanel");
  top->addWidget(ProgressPanel);
  auto* buttons = new QHBoxLayout;
  OKBtn = Named(new QPushButton(QStringLiteral("S&can"), this), "OKBtn");
  CancelBut = Named(new QPushButton(QStringLiteral("Close"), this), "CancelBut");
  HelpBut = Named(new QPushButton(QStringLiteral("&Help"), this), "HelpBut");
  buttons->addStretch();
  for (QPushButton* b : {OKBtn, CancelBut, HelpBut}) buttons->addWidget(b);
  top->addLayout(buttons);

  Run.Attach(this, OKBtn, ProgressPanel, QStringLiteral("S&can"), QStringLiteral("Stop Scanning"));
  Run.locked = {FileInBut, FileInLbl, FileInEd,  PCAsCB,     SupimpsCB, GraphicsCB, AnalysesCB,
                options,   numberLbl, NumberEd,  ExcludeCB, FileOutBut, FileOutEd};

  connect(FileInBut, &QPushButton::clicked, this, &TShapeForm::FileInButClick);
  connect(FileOutBut, &QPushButton::clicked, this, &TShapeForm::FileOutButClick);
  connect(SupimpsCB, &QComboBox::activated, this, &TShapeForm::SupimpsCBChange);
  for (QRadioButton* b : OptionsRG) connect(b, &QRadioButton::toggled, this, &TShapeForm::UpdateControls);
  connect(OKBtn, &QPushButton::clicked, this, &TShapeForm::OKBtnClick);
  connect(CancelBut, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBut, &QPushButton::clicked, this, [] { MainServices().ShowHelpTopic(HelpContext); });
}

void TShapeForm::showEvent(QShowEvent* event)
{
  TBaseForm::showEvent(event);
  if (showing_) return;
  showing_ = true;
  ProgressPanel->clear();
  FileInLbl->clear();
  FileInEd->clear();
  FileOutEd->clear();
  OKBtn->setText(QStringLiteral("S&can"));
  FillCBs();
  UpdateControls();
}

void TShapeForm::done(int result)
{
  if (ScanState != 0) return;
  showing_ = false;
  SelRecArray.clear();
  TBaseForm::done(result);
}

void TShapeForm::FileInButClick()
{
  if (Run.PickRecords(host_.pickRecords, SourceFileName, SelRecArray, FileInLbl, FileInEd))
    UpdateControls();
}

void TShapeForm::FileOutButClick()
{
  const std::string file = chooseOutputFile ? chooseOutputFile() : std::string();
  if (!file.empty()) FileOutEd->setText(Q(file));
}

void TShapeForm::FillCBs()
{
  TXRay* current = host_.currentDataset ? host_.currentDataset() : nullptr;
  for (auto [list, kind] : {std::pair{SupimpsCB, xrSupImp}, {GraphicsCB, xrDrawing},
                            {PCAsCB, xrPCA}, {AnalysesCB, xrAnalysis}}) {
    list->clear();
    if (current && current->xRType)
      for (const std::string& n : current->xRType->ElementNames({kind})) list->addItem(Q(n));
    list->setCurrentIndex(list->count() > 0 ? 0 : -1);
  }
  SupimpsCBChange();
}

void TShapeForm::SupimpsCBChange()
{
  TXRay* current = host_.currentDataset ? host_.currentDataset() : nullptr;
  if (!current || !current->xRType) return;
  auto* supimp = dynamic_cast<TXRSupimp*>(
      current->xRType->FindElement(SupimpsCB->currentText().toStdString(), xrSupImp));
  auto* drawing = supimp && !supimp->points.empty() ? dynamic_cast<TXRGraphic*>(supimp->points[0])
                                                    : nullptr;
  if (!drawing) return;
  const int at = GraphicsCB->findText(Q(drawing->name), Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (at >= 0) GraphicsCB->setCurrentIndex(at);
}

void TShapeForm::UpdateControls()
{
  const bool xml = IsPatientsFile(FileInEd->text().toStdString());
  for (QRadioButton* b : DatasetsRG) b->setEnabled(xml);
  CommentsEd->setEnabled(xml);
  const int32_t option = Option();
  FileOutBut->setEnabled(option >= 2);
  FileOutEd->setEnabled(option >= 2);
  NumberEd->setEnabled(option != 2);
}

int32_t TShapeForm::Option() const
{
  for (size_t i = 0; i < OptionsRG.size(); ++i)
    if (OptionsRG[i]->isChecked()) return static_cast<int32_t>(i);
  return 0;
}

bool TShapeForm::ReadyToRun()
{
  const bool loading = Option() < 2;
  TXRay* current = host_.currentDataset();
  auto Message = [this](const QString& title) { return Run.Message(title); };
  if (loading && !host_.hasFreeSlot()) return Message(QStringLiteral("No room for more patients in Morvane")), false;
  if (!loading && FileOutEd->text().isEmpty())
    return Message(QStringLiteral("No output file has been selected")), false;
  if (SourceFileName.empty() || SelRecArray.empty())
    return Message(QStringLiteral("No datasets have been selected")), false;
  page_ = static_cast<TPage>(PgCtrl->currentIndex());
  shapeName_ = PCAsCB->currentText().toStdString();
  supimpName_ = SupimpsCB->currentText().toStdString();
  drawingName_ = GraphicsCB->currentText().toStdString();
  analysisName_ = AnalysesCB->currentText().toStdString();
  if (current) current->TransferTo();
  switch (page_) {
    case TPage::Procrustes:
      if (!current || !current->xRType || !current->xRType->FindElement(shapeName_, xrPCA))
        return Message(QStringLiteral("No valid Shape has been selected.")), false;
      reference_ = ShapeReferenceCoordinates(*current, shapeName_);
      if (reference_.empty()) return Message(QStringLiteral("Some points are not valid.")), false;
      break;
    case TPage::Superimposition:
      if (!current || !DrawingReferencePoints(*current, drawingName_, drawingReference_))
        return Message(QStringLiteral("Superimposition or Graphic is not valid.")), false;
      break;
    case TPage::Analysis:
      if (!current || !AnalysisReferenceValues(*current, analysisName_, analysisValues_, analysisUsable_))
        return Message(QStringLiteral("No valid Analysis has been selected.")), false;
      break;
  }
  templateName_ = current->xRType->name;
  TQXPatient* patient = host_.currentPatient();
  currentName_ = patient ? patient->GetName() : std::string();
  return true;
}

void TShapeForm::SetRunning(bool running)
{
  ScanState = running ? 1 : 0;
  Run.SetRunning(running);
}

bool TShapeForm::Measure(TXRay& x, double& distance)
{
  switch (page_) {
    case TPage::Procrustes: return ShapeDistance(x, shapeName_, reference_, distance);
    case TPage::Superimposition: {
      TXRay* current = host_.currentDataset();
      return current &&
             SuperimposedDistance(*current, x, supimpName_, drawingName_, drawingReference_, distance);
    }
    case TPage::Analysis:
      return AnalysisDistance(x, analysisName_, analysisValues_, analysisUsable_, distance);
  }
  return false;
}

void TShapeForm::OKBtnClick()
{
  if (ScanState == 1) {
    ScanState = 2;
    OKBtn->setText(QStringLiteral("Stop writing"));
    return;
  }
  if (ScanState == 2) {
    ScanState = 0;
    return;
  }
  if (!ReadyToRun()) return;
  SetRunning(true);
  std::vector<TDistIndex> distances;
  bool someFailed = false;
  try {
    const TLongRunScope scope(this, nullptr);
    Scan(distances, someFailed);
    QString text = QStringLiteral("Datasets processed: %1").arg(distances.size());
    if (someFailed) text += QStringLiteral("\r\n\r\nCould not use some Datasets. Points were missing.");
    text += QStringLiteral("\r\n\r\nContinue?");
    if (Run.Message(text, tdiNone, tcbYes | tcbCancel) == mrYes) {
      SortByDistance(distances);
      Deliver(distances);
    }
  } catch (const std::exception&) {
    Run.Message(QStringLiteral("Sorry, an unexpected error occurred"), tdiError);
  }
  ProgressPanel->setText(QStringLiteral("Completed"));
  SetRunning(false);
  UpdateControls();
}

TXRay* TShapeForm::ChosenDataset(TQXPatient& patient)
{
  std::vector<TXRay*> candidates;
  for (auto& child : patient.Children)
    if (auto* x = dynamic_cast<TXRay*>(child.get()); x && x->xRType && x->xRType->name == templateName_)
      candidates.push_back(x);
  if (candidates.empty()) return nullptr;
  const auto [earliest, latest] = std::minmax_element(
      candidates.begin(), candidates.end(),
      [](const TXRay* a, const TXRay* b) { return a->DateTaken < b->DateTaken; });
  const double first = (*earliest)->DateTaken, last = (*latest)->DateTaken;
  const std::string comments = CommentsEd->text().toStdString();
  for (TXRay* x : candidates)
    if ((DatasetsRG[0]->isChecked() && x->DateTaken == first) ||
        (DatasetsRG[1]->isChecked() && x->DateTaken == last) ||
        (DatasetsRG[2]->isChecked() && x->Comments == comments))
      return x;
  return nullptr;
}

void TShapeForm::Scan(std::vector<TDistIndex>& distances, bool& someFailed)
{
  int32_t loaded = 0;
  auto measure = [&](TXRay& x, int32_t entry, int32_t recordIndex) {
    ++loaded;
    Run.Progress(QStringLiteral("%1: Scanning... %2").arg(loaded).arg(Q(x.name)));
    double distance = 0;
    if (Measure(x, distance))
      distances.push_back({distance, entry, recordIndex, {}});
    else
      someFailed = true;
  };
  const bool exclude = ExcludeCB->isChecked();
  if (IsPatientsFile(SourceFileName)) {
    std::string error;
    TQXPatient::VisitXMLFilePatients(
        SourceFileName, SelRecArray,
        [&](std::unique_ptr<TQXPatient> patient, int32_t entry) {
          TLongRunScope::LetEventsThrough();
          if (ScanState != 1) return false;
          if (exclude && patient->GetName() == currentName_) return true;
          if (TXRay* x = ChosenDataset(*patient)) measure(*x, entry, patient->ChildIndex(x));
          return true;
        },
        error);
    return;
  }
  std::vector<std::string> lines;
  ReadCsvDatasetLines(SourceFileName, lines);
  for (int32_t entry : SelRecArray) {
    TLongRunScope::LetEventsThrough();
    if (ScanState != 1) break;
    const size_t line = entry < 2 ? 0 : static_cast<size_t>(entry - 1);
    TQXPatient holder;
    auto& x = static_cast<TXRay&>(*holder.AddChild(&NewRecord<TXRay>));
    if (line >= lines.size() || LoadDatasetFromCsvLine(x, lines[line], SourceFileName, false) != 0 ||
        !x.xRType || x.xRType->name != templateName_ || (exclude && x.name == currentName_))
      continue;
    measure(x, entry, -1);
  }
}

void TShapeForm::Deliver(std::vector<TDistIndex>& distances)
{
  const int32_t option = Option();
  const bool loading = option < 2;
  const bool patients = IsPatientsFile(SourceFileName);
  std::vector<std::string> lines;
  if (!patients) ReadCsvDatasetLines(SourceFileName, lines);
  const std::vector<size_t> order =
      DeliveryOrder(distances.size(), static_cast<TShapeDelivery>(option), NumberEd->value());
  std::string list;
  for (size_t k : order) {
    TLongRunScope::LetEventsThrough();
    if (ScanState == 0) return;
    if (loading && !host_.hasFreeSlot()) break;
    TDistIndex& entry = distances[k];
    if (patients) {
      std::unique_ptr<TQXPatient> found;
      std::string error;
      TQXPatient::VisitXMLFilePatients(SourceFileName, {entry.fileIndex},
                                       [&](std::unique_ptr<TQXPatient> p, int32_t) {
                                         found = std::move(p);
                                         return false;
                                       },
                                       error);
      if (!found) continue;
      found->FileName = SourceFileName;
      if (loading) {
        TRadChild* select = entry.xrayIdx >= 0 && entry.xrayIdx < found->ChildCount()
                                ? dynamic_cast<TXRay*>(found->Child(entry.xrayIdx))
                                : nullptr;
        host_.openPatient(std::move(found), select);
        continue;
      }
      entry.dataStr = Quoted(found->GetID()) + Quoted(found->GetName()) + (found->Sex ? "F" : "M") +
                      " " + DateToValueText(found->DateOfBirth) + " ";
    } else {
      const size_t line = entry.fileIndex < 2 ? 0 : static_cast<size_t>(entry.fileIndex - 1);
      auto patient = std::make_unique<TQXPatient>();
      auto& x = static_cast<TXRay&>(*patient->AddChild(&NewRecord<TXRay>));
      if (line >= lines.size() || LoadDatasetFromCsvLine(x, lines[line], SourceFileName, false) != 0)
        continue;
      if (loading) {
        patient->SetName(x.name);
        patient->DateOfBirth = x.OV_DateOfBirth;
        patient->Sex = x.OV_Sex;
        patient->FileName = SourceFileName;
        host_.openPatient(std::move(patient), &x);
        continue;
      }
      entry.dataStr = Quoted(x.name) + (x.OV_Sex ? "F" : "M") + " " +
                      DateToValueText(x.OV_DateOfBirth) + Quoted(x.Comments) +
                      DateToValueText(x.DateTaken) + " ";
    }
    list += SortedListLine(entry);
  }
  if (loading) return;
  try {
    WriteFileAtomically(FileOutEd->text().toStdString(), "\xEF\xBB\xBF" + list);
  } catch (const std::exception&) {
    Run.Message(QStringLiteral("File error writing to %1").arg(FileOutEd->text()), tdiError);
  }
}

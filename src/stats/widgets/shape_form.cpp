#include "stats/widgets/shape_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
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

#include "document/analysis/xr_supimp.h"
#include "document/measure/drawing.h"
#include "document/patient/patient.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/program/program_folders.h"
#include "framework/program/services.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/help_key.h"
#include "framework/widgets/long_run_scope.h"

namespace {

// The count to load or write: a text that is no number becomes the least count on leaving
// the field.
class TNumberEdit : public QSpinBox {
public:
  using QSpinBox::QSpinBox;

protected:
  void fixup(QString& input) const override
  {
    bool number = false;
    const int value = input.trimmed().toInt(&number);
    input = QString::number(number ? std::clamp(value, minimum(), maximum()) : minimum());
  }
};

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

}  // namespace

TShapeForm::TShapeForm(TDatasetHost host, QWidget* owner) : TBaseForm(owner), host_(std::move(host))
{
  setObjectName(QStringLiteral("ShapeForm"));
  setWindowTitle(QStringLiteral("Sort by Shape"));
  BuildControls();
  chooseOutputFile = [this] {
    return ChooseSaveFile(this, Q(UserDataFolder), QStringLiteral("Text file (*.txt)"),
                          QStringLiteral("txt"), true);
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
  auto* numberLbl = NumberLbl =
      Named(new QLabel(QStringLiteral("&Number to load or write:"), this), "NumberLbl");
  NumberEd = Named(new TNumberEdit(this), "NumberEd");
  numberLbl->setBuddy(NumberEd);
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

  Label4 = Named(new QLabel(QStringLiteral("3. Select text file to write list of results:"), this),
                 "Label4");
  top->addWidget(Label4);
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
  Run.locked = {FileInBut, FileInLbl,  FileInEd,   PgCtrl,     PCAsCB,
                SupimpsCB, GraphicsCB, AnalysesCB, options,    numberLbl,
                NumberEd,  ExcludeCB,  Label4,     FileOutBut, FileOutEd};

  connect(FileInBut, &QPushButton::clicked, this, &TShapeForm::FileInButClick);
  connect(FileOutBut, &QPushButton::clicked, this, &TShapeForm::FileOutButClick);
  connect(SupimpsCB, &QComboBox::activated, this, &TShapeForm::SupimpsCBChange);
  for (QRadioButton* b : OptionsRG) connect(b, &QRadioButton::toggled, this, &TShapeForm::UpdateControls);
  connect(OKBtn, &QPushButton::clicked, this, &TShapeForm::OKBtnClick);
  connect(CancelBut, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBut, &QPushButton::clicked, this, [] { MainServices().ShowHelpTopic(HelpContext); });
  AddHelpKey(this, HelpContext);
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
  FileOutEd->setCursorPosition(int(FileOutEd->text().size()));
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
  const bool xml = IsPatientsFileName(FileInEd->text().toStdString());
  for (QRadioButton* b : DatasetsRG) b->setEnabled(xml);
  CommentsEd->setEnabled(xml);
  const int32_t option = Option();
  for (QWidget* w : std::initializer_list<QWidget*>{Label4, FileOutBut, FileOutEd})
    w->setEnabled(option >= 2);
  NumberLbl->setEnabled(option != 2);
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
  auto Message = [this](const QString& title) { return Run.Message(title); };
  if (loading && !host_.hasFreeSlot()) return Message(QStringLiteral("No room for more patients in Morvane")), false;
  if (!loading && FileOutEd->text().isEmpty())
    return Message(QStringLiteral("No output file has been selected")), false;
  if (SourceFileName.empty() || SelRecArray.empty())
    return Message(QStringLiteral("No datasets have been selected")), false;
  options_ = Options();
  switch (PrepareShapeOrder(options_, reference_)) {
    case TShapeReferenceCheck::Ready: return true;
    case TShapeReferenceCheck::NoShape: return Message(QStringLiteral("No valid Shape has been selected.")), false;
    case TShapeReferenceCheck::InvalidPoints: return Message(QStringLiteral("Some points are not valid.")), false;
    case TShapeReferenceCheck::InvalidDrawing:
      return Message(QStringLiteral("Superimposition or Graphic is not valid.")), false;
    case TShapeReferenceCheck::NoAnalysis:
      return Message(QStringLiteral("No valid Analysis has been selected.")), false;
  }
  return false;
}

TShapeOrderOptions TShapeForm::Options() const
{
  TShapeOrderOptions o;
  o.fileName = SourceFileName;
  o.entries = SelRecArray;
  o.current = host_.currentDataset();
  TQXPatient* patient = host_.currentPatient();
  o.currentName = patient ? patient->GetName() : std::string();
  o.excludeSame = ExcludeCB->isChecked();
  o.measure = static_cast<TShapeMeasure>(PgCtrl->currentIndex());
  o.shapeName = PCAsCB->currentText().toStdString();
  o.supimpName = SupimpsCB->currentText().toStdString();
  o.drawingName = GraphicsCB->currentText().toStdString();
  o.analysisName = AnalysesCB->currentText().toStdString();
  o.choice = DatasetsRG[0]->isChecked()   ? TDatasetChoice::Earliest
             : DatasetsRG[1]->isChecked() ? TDatasetChoice::Latest
                                          : TDatasetChoice::WithComments;
  o.comments = CommentsEd->text().toStdString();
  o.delivery = static_cast<TShapeDelivery>(Option());
  o.number = NumberEd->value();
  o.outputFileName = FileOutEd->text().toStdString();
  return o;
}

void TShapeForm::SetRunning(bool running)
{
  ScanState = running ? 1 : 0;
  Run.SetRunning(running);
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
  TShapeOrderFeedback feedback;
  feedback.status = [this](const std::string& text) { Run.Progress(Q(text)); };
  feedback.scanGoOn = [this] { return ScanState == 1; };
  feedback.proceed = [this](size_t measured, bool someFailed) {
    QString text = QStringLiteral("Datasets processed: %1").arg(measured);
    if (someFailed) text += QStringLiteral("\r\n\r\nCould not use some Datasets. Points were missing.");
    text += QStringLiteral("\r\n\r\nContinue?");
    return Run.Message(text, tdiNone, tcbYes | tcbCancel) == mrYes;
  };
  feedback.deliveryGoOn = [this] { return ScanState != 0; };
  feedback.hasRoom = [this] { return host_.hasFreeSlot(); };
  feedback.open = [this](std::unique_ptr<TQXPatient> patient, TRadChild* select) {
    host_.openPatient(std::move(patient), select);
  };
  try {
    const TLongRunScope scope(this, nullptr);
    const TShapeOrderRun run = RunShapeOrder(options_, reference_, feedback);
    if (run.outcome == TShapeOrderOutcome::ReadFailed)
      Run.Message(QStringLiteral("The datasets could not be read"), tdiError, tcbClose, Q(run.error));
    if (run.outcome == TShapeOrderOutcome::WriteFailed)
      Run.Message(QStringLiteral("File error writing to %1").arg(Q(options_.outputFileName)), tdiError);
  } catch (const std::exception& e) {
    Run.Message(QStringLiteral("Sorry, an unexpected error occurred"), tdiError, tcbClose,
                QString::fromStdString(e.what()));
  }
  ProgressPanel->setText(QStringLiteral("Completed"));
  SetRunning(false);
  UpdateControls();
}

/*
 * Runs the export dialog: it collects the choices, checks them and sends the datasets of a patient
 * file or of the open patients to a text file or a worksheet. OKBtnClick validates and hands over
 * to ExportToFile or ExportToSheet; these take a snapshot of the controls with Options, create a
 * writer, let RunVisit feed it and only then finish the output. The run happens inside that click,
 * and runActive_ marks it: meanwhile the Export button cancels, and closing becomes a request to
 * stop. The template is loaded when the dialog is shown or another one is chosen, and released
 * when the dialog ends.
 */
#include "app/commands/exchange/export_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryFile>
#include <QUrl>
#include <QVBoxLayout>
#include <filesystem>

#include "app/commands/exchange/export_points.h"
#include "app/commands/exchange/export_sheet_writer.h"
#include "app/commands/exchange/export_sources.h"
#include "app/commands/exchange/export_writer.h"
#include "app/commands/exchange/point_source_list.h"
#include "app/commands/patient_open.h"
#include "app/state/open_patients.h"
#include "document/patient/file_replace.h"
#include "document/tracing/template_files.h"
#include "document/tracing/xray_type.h"
#include "framework/program/program_folders.h"
#include "framework/program/services.h"
#include "framework/widgets/balloon_tip.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/help_key.h"
#include "framework/widgets/long_run_scope.h"

namespace {

const QString NoInputText = QStringLiteral("No datasets or patients selected");

QCheckBox* Check(QWidget* parent, const char* name, const char* caption, bool checked)
{
  auto* b = Named(new QCheckBox(QString::fromUtf8(caption), parent), name);
  b->setChecked(checked);
  return b;
}

// Installs the vertical layout at once, because the callers add their controls through layout(),
// which would be null without it.
QGroupBox* Group(QWidget* parent, const char* name, const char* caption)
{
  auto* g = Named(new QGroupBox(QString::fromUtf8(caption), parent), name);
  new QVBoxLayout(g);
  return g;
}

}  // namespace

// Gives the message box, the file dialog and the opening of a document their default functions,
// which can be replaced from outside. The record picker gets no default; until one is assigned,
// the Select button does nothing.
TExportForm::TExportForm(TOpenPatients& open, QWidget* owner) : TBaseForm(owner), open_(open)
{
  setObjectName(QStringLiteral("ExportForm"));
  setWindowTitle(QStringLiteral("Export"));
  BuildControls();
  // A balloon points at the dialog as it stands: switching programs closes it.
  CloseBalloonTipWithWindow(this);
  showMessage = [this](const QString& title, const QString& text, TTaskDialogIcon icon,
                       TTaskDialogCommonButtons buttons) {
    // The last argument must be a single button: Yes when it is offered, otherwise the whole set
    // cast to one. That holds for a set such as tcbClose alone; a set of several buttons without
    // Yes would not fit.
    return ShowTaskMessage(
        this, title, text, icon, buttons,
        (buttons & tcbYes) ? tcbYes : static_cast<TTaskDialogCommonButton>(buttons));
  };
  chooseOutputFile = [this] {
    QFileDialog dialog(this, QString(), Q(DataFilePath),
                       QStringLiteral("Text files (*.txt);;Data files (*.dat);;All files (*)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension gets ".txt".
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    // The Export button asks before overwriting.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // An empty name means cancelled, and FileOutButClick then keeps the earlier choice.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
      return std::string();
    return dialog.selectedFiles().constFirst().toStdString();
  };
  openDocument = [](const std::string& fileName) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(Q(fileName)));
  };
}

TExportForm::~TExportForm() = default;

// Creates the controls with their starting values first and connects the signals last, so the
// setChecked calls in here start no handler. FormShow later brings the dependent lists and enabled
// states into line.
void TExportForm::BuildControls()
{
  auto* top = new QVBoxLayout(this);
  // The dialog keeps the size its layout asks for, and the user cannot resize it.
  top->setSizeConstraint(QLayout::SetFixedSize);
  auto* typeRow = new QHBoxLayout;
  auto* typeLabel = new QLabel(QStringLiteral("&Template:"), this);
  typeRow->addWidget(typeLabel);
  TypeNamesCB = Named(new QComboBox(this), "TypeNamesCB");
  typeLabel->setBuddy(TypeNamesCB);
  typeRow->addWidget(TypeNamesCB, 1);
  top->addLayout(typeRow);

  PgCtrl = Named(new QTabWidget(this), "PgCtrl");
  TabAnalysis = Named(new QWidget, "TabAnalysis");
  TabPoints = Named(new QWidget, "TabPoints");
  PgCtrl->addTab(TabAnalysis, QStringLiteral("Export Measurements"));
  PgCtrl->addTab(TabPoints, QStringLiteral("Export point coordinates"));
  // The points page is the second tab but the one a new dialog starts on.
  PgCtrl->setCurrentWidget(TabPoints);
  top->addWidget(PgCtrl);

  auto* an = new QVBoxLayout(TabAnalysis);
  auto* analysisLabel = new QLabel(QStringLiteral("&Analysis:"), TabAnalysis);
  an->addWidget(analysisLabel);
  AnalysesCB = Named(new QComboBox(TabAnalysis), "AnalysesCB");
  analysisLabel->setBuddy(AnalysesCB);
  an->addWidget(AnalysesCB);
  FullPrecisionCB = Check(TabAnalysis, "FullPrecisionCB", "Full numeric precision", false);
  SkipLabelsCB = Check(TabAnalysis, "SkipLabelsCB", "Skip labels", true);
  ZValuesCB =
      Check(TabAnalysis, "ZValuesCB", "Export as z-values (standard deviations from mean)", false);
  for (QWidget* w : {static_cast<QWidget*>(FullPrecisionCB), static_cast<QWidget*>(SkipLabelsCB),
                     static_cast<QWidget*>(ZValuesCB)})
    an->addWidget(w);
  auto* varGroup = Group(TabAnalysis, "VarDisplayOpt", "Export:");
  auto* varButtons = new QButtonGroup(this);
  VarDisplayText = Radio(varGroup, "VarDisplayText", "Variables in text analysis", varButtons);
  VarDisplayAll = Radio(varGroup, "VarDisplayAll", "All variables", varButtons);
  VarDisplayText->setChecked(true);
  an->addWidget(varGroup);

  auto* pt = new QGridLayout(TabPoints);
  pt->addWidget(new QLabel(QStringLiteral("Points:"), TabPoints), 0, 0);
  PointsObjCB = Named(new QComboBox(TabPoints), "PointsObjCB");
  MakePointSourceList(*PointsObjCB);
  pt->addWidget(PointsObjCB, 0, 1);
  DrawingLblPoints = Named(new QLabel(TabPoints), "DrawingLblPoints");
  pt->addWidget(DrawingLblPoints, 0, 2);
  AllPointsValidCB =
      Check(TabPoints, "AllPointsValidCB", "Skip datasets with missing points", false);
  ExportZcoordCB = Check(TabPoints, "ExportZcoordCB", "Include z-coordinate (3D)", false);
  FlipVerticalCB = Check(TabPoints, "FlipVerticalCB", "Reflect Y-axis (flip vertical)", false);
  NewLineAfterPointCB = Check(TabPoints, "NewLineAfterPointCB", "Each point on a new line", false);
  CentroidZeroCB = Check(TabPoints, "CentroidZeroCB", "Set centroid at origin", false);
  ResizeCB = Check(TabPoints, "ResizeCB", "Resize to this centroid size: (mm)", false);
  CentroidEd = Named(new QLineEdit(TabPoints), "CentroidEd");
  int row = 1;
  for (QCheckBox* c : {AllPointsValidCB, ExportZcoordCB, FlipVerticalCB, NewLineAfterPointCB,
                       CentroidZeroCB, ResizeCB})
    pt->addWidget(c, row++, 0, 1, 2);
  // After the loop row is one past the last check box: six boxes fill rows 1 to 6 and row is 7, so
  // row - 1 puts the edit beside ResizeCB. ResizeCB must therefore stay last in the list above.
  pt->addWidget(CentroidEd, row - 1, 2);

  auto* middle = new QHBoxLayout;
  IncludeGB = Group(this, "IncludeGB", "Include:");
  IdCB = Check(IncludeGB, "IdCB", "&ID", false);
  NameCB = Check(IncludeGB, "NameCB", "&Name", false);
  AgeCB = Check(IncludeGB, "AgeCB", "A&ge", false);
  AgeCB->setToolTip(QStringLiteral("Age as Years (in decimal fractions)"));
  SexCB = Check(IncludeGB, "SexCB", "&Sex (F - M)", false);
  SexCB->setToolTip(QStringLiteral("Sex as F(emale) or M(ale)"));
  SexNumCB = Check(IncludeGB, "SexNumCB", "Se&x (1 - 0)", false);
  SexNumCB->setToolTip(QStringLiteral("Sex as 1(=Female) or 0(=Male)"));
  DobCB = Check(IncludeGB, "DobCB", "Date of &birth", false);
  DateTakenCB = Check(IncludeGB, "DateTakenCB", "Date ta&ken", false);
  MagnCB = Check(IncludeGB, "MagnCB", "&Magnification", false);
  CommentsCB = Check(IncludeGB, "CommentsCB", "&Comments", false);
  HeadersCB = Check(IncludeGB, "HeadersCB", "&Variable or Point names", true);
  AbbCB = Check(IncludeGB, "AbbCB", "Abb&reviated to 8 characters", false);
  for (QCheckBox* c : {IdCB, NameCB, AgeCB, SexCB, SexNumCB, DobCB, DateTakenCB, MagnCB, CommentsCB,
                       HeadersCB, AbbCB})
    IncludeGB->layout()->addWidget(c);
  middle->addWidget(IncludeGB);

  auto* right = new QVBoxLayout;
  SendDataToGB = Group(this, "SendDataToGB", "Send data to:");
  auto* sendButtons = new QButtonGroup(this);
  SendExcelRB = Radio(SendDataToGB, "SendExcelRB", "New Excel Worksheet", sendButtons);
  SendFileRB = Radio(SendDataToGB, "SendFileRB", "File:", sendButtons);
  SendExcelRB->setChecked(true);
  FileOutBut =
      Named(new QPushButton(QStringLiteral("Output F&ile..."), SendDataToGB), "FileOutBut");
  FileOutEd = Named(new QLineEdit(SendDataToGB), "FileOutEd");
  FileOutEd->setReadOnly(true);
  SendDataToGB->layout()->addWidget(FileOutBut);
  SendDataToGB->layout()->addWidget(FileOutEd);
  right->addWidget(SendDataToGB);

  ExcelRowColumnRG = Group(this, "ExcelRowColumnRG", "Data arrangement:");
  auto* arrangeButtons = new QButtonGroup(this);
  ExcelRowRB = Radio(ExcelRowColumnRG, "ExcelRowRB", "One row per dataset", arrangeButtons);
  ExcelColumnRB =
      Radio(ExcelRowColumnRG, "ExcelColumnRB", "One column per dataset", arrangeButtons);
  ExcelRowRB->setChecked(true);
  DecimalRG = Group(this, "DecimalRG", "Decimal Point:");
  auto* decimalButtons = new QButtonGroup(this);
  DecimalDefaultRB = Radio(DecimalRG, "DecimalDefaultRB", "Default", decimalButtons);
  DecimalDotRB = Radio(DecimalRG, "DecimalDotRB", "Dot", decimalButtons);
  DecimalCommaRB = Radio(DecimalRG, "DecimalCommaRB", "Comma", decimalButtons);
  DecimalDefaultRB->setChecked(true);
  EncodeRG = Group(this, "EncodeRG", "Encoding:");
  auto* encodeButtons = new QButtonGroup(this);
  EncodeBomRB = Radio(EncodeRG, "EncodeBomRB", "UTF-8 with BOM", encodeButtons);
  EncodeUtf8RB = Radio(EncodeRG, "EncodeUtf8RB", "UTF-8 no BOM", encodeButtons);
  EncodeAnsiRB = Radio(EncodeRG, "EncodeAnsiRB", "ANSI", encodeButtons);
  EncodeBomRB->setChecked(true);
  DelimGroupBox = Group(this, "DelimGroupBox", "Delimiter:");
  auto* delimButtons = new QButtonGroup(this);
  DelimRB1 = Radio(DelimGroupBox, "DelimRB1", "Tab", delimButtons);
  DelimRB2 = Radio(DelimGroupBox, "DelimRB2", "Comma", delimButtons);
  DelimRB3 = Radio(DelimGroupBox, "DelimRB3", "Space", delimButtons);
  DelimRB4 = Radio(DelimGroupBox, "DelimRB4", "Other:", delimButtons);
  DelimRB1->setChecked(true);
  DelimEd = Named(new QLineEdit(DelimGroupBox), "DelimEd");
  DelimGroupBox->layout()->addWidget(DelimEd);
  auto* formats = new QHBoxLayout;
  for (QGroupBox* g : {ExcelRowColumnRG, DecimalRG, EncodeRG, DelimGroupBox}) formats->addWidget(g);
  right->addLayout(formats);

  GetDataGB = Group(this, "GetDataGB", "Get datasets from:");
  auto* getButtons = new QButtonGroup(this);
  GetFileRB = Radio(GetDataGB, "GetFileRB", "File:", getButtons);
  FileInBut = Named(new QPushButton(QStringLiteral("&Select..."), GetDataGB), "FileInBut");
  FileInLbl = Named(new QLabel(GetDataGB), "FileInLbl");
  FileInEd = Named(new QLineEdit(GetDataGB), "FileInEd");
  FileInEd->setReadOnly(true);
  for (QWidget* w : {static_cast<QWidget*>(FileInBut), static_cast<QWidget*>(FileInLbl),
                     static_cast<QWidget*>(FileInEd)})
    GetDataGB->layout()->addWidget(w);
  GetDataLoadedRB = Radio(GetDataGB, "GetDataLoadedRB", "Datasets of loaded patients", getButtons);
  GetFileRB->setChecked(true);
  right->addWidget(GetDataGB);
  MagnOpt = Group(this, "MagnOpt", "Export at:");
  auto* magnButtons = new QButtonGroup(this);
  MagnLifeRB = Radio(MagnOpt, "MagnLifeRB", "Life size (LIFE)", magnButtons);
  MagnXrayRB = Radio(MagnOpt, "MagnXrayRB", "Radiograph size (XRAY)", magnButtons);
  MagnLifeRB->setChecked(true);
  right->addWidget(MagnOpt);
  middle->addLayout(right);
  top->addLayout(middle);

  ProgressLbl = Named(new QLabel(QStringLiteral("Ready"), this), "ProgressLbl");
  ProgressBar1 = Named(new QProgressBar(this), "ProgressBar1");
  ProgressBar1->setValue(0);
  top->addWidget(ProgressLbl);
  top->addWidget(ProgressBar1);
  auto* buttons = new QHBoxLayout;
  OKBtn = Named(new QPushButton(QStringLiteral("&Export"), this), "OKBtn");
  CancelBut = Named(new QPushButton(QStringLiteral("Close"), this), "CancelBut");
  HelpBut = Named(new QPushButton(QStringLiteral("&Help"), this), "HelpBut");
  buttons->addStretch();
  for (QPushButton* b : {OKBtn, CancelBut, HelpBut}) buttons->addWidget(b);
  top->addLayout(buttons);

  // Everything but Export (then "Cancel") and Help; the format groups stand beside the
  // destination group here, so they are locked by name.
  runLocked_ = {TypeNamesCB, PgCtrl,        IncludeGB, SendDataToGB, ExcelRowColumnRG, DecimalRG,
                EncodeRG,    DelimGroupBox, GetDataGB, MagnOpt,      CancelBut};

  // The activated signal comes from a choice by the user, not from setCurrentIndex. Code that
  // selects a row itself, as FormShow does through UpdateTypeList, has to call the handler too.
  connect(TypeNamesCB, &QComboBox::activated, this, [this] { TypeNamesCBChange(); });
  connect(AnalysesCB, &QComboBox::activated, this,
          [this] { ExportAnalysisName = AnalysesCB->currentText().toStdString(); });
  connect(PointsObjCB, &QComboBox::activated, this, [this] { PointsObjCBChange(); });
  connect(FileInBut, &QPushButton::clicked, this, [this] { FileInButClick(); });
  connect(FileOutBut, &QPushButton::clicked, this, [this] { FileOutButClick(); });
  // Typing a delimiter selects "Other:" along with it; textEdited is not sent for text set by
  // code.
  connect(DelimEd, &QLineEdit::textEdited, this, [this] { DelimRB4->setChecked(true); });
  // Switching between two radio buttons toggles both and calls UpdateControls twice. That does no
  // harm, since it works from the current checks alone and the last call sees the final state.
  for (QAbstractButton* b :
       {static_cast<QAbstractButton*>(HeadersCB), static_cast<QAbstractButton*>(SendExcelRB),
        static_cast<QAbstractButton*>(SendFileRB), static_cast<QAbstractButton*>(GetFileRB),
        static_cast<QAbstractButton*>(GetDataLoadedRB)})
    connect(b, &QAbstractButton::toggled, this, [this] { UpdateControls(); });
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBut, &QPushButton::clicked, this, [this] { reject(); });
  connect(HelpBut, &QPushButton::clicked, this, [] { MainServices().ShowHelpTopic(HelpContext); });
  AddHelpKey(this, HelpContext);
}

// A show event can also arrive during a run, for instance when a minimized window is restored.
// FormShow would then clear the records and reload the template that RunVisit is working with.
void TExportForm::showEvent(QShowEvent* event)
{
  TBaseForm::showEvent(event);
  if (!runActive_) FormShow();
}

// Starts each showing without an input file, while the output file, template and analysis names of
// the last time are kept. The order matters: UpdateTypeList selects the template row that
// TypeNamesCBChange then loads.
void TExportForm::FormShow()
{
  FileInLbl->clear();
  SetFileText(FileInEd, NoInputText, true);
  ExportInFileName.clear();
  ExportRecords.clear();
  SetFileText(FileOutEd, Q(ExportOutFileName), false);
  ProgressLbl->setText(QStringLiteral("Ready"));
  OKBtn->setText(QStringLiteral("&Export"));
  DrawingLblPoints->setText(QStringLiteral("Points: 0"));
  UpdateTypeList();
  TypeNamesCBChange();
  UpdateControls();
}

void TExportForm::UpdateTypeList()
{
  TypeNamesCB->setEnabled(true);
  TypeNamesCB->clear();
  for (const TTemplateFileName& t : GetTemplates()) TypeNamesCB->addItem(Q(t.templateName));
  // Returns to the template used last. If its exact name is no longer listed, the first row is
  // taken, or -1 for an empty list, which makes the current text empty.
  const int at =
      TypeNamesCB->findText(Q(ExportTemplateName), Qt::MatchExactly | Qt::MatchCaseSensitive);
  TypeNamesCB->setCurrentIndex(at >= 0 ? at : (TypeNamesCB->count() > 0 ? 0 : -1));
}

// Loads the chosen template and rebuilds the two lists that depend on it. The lists and the old
// template are cleared first, so a template file that cannot be read leaves them empty, and
// OKBtnClick then refuses to export.
void TExportForm::TypeNamesCBChange()
{
  AnalysesCB->clear();
  PointsObjCB->clear();
  ExportTemplateName = TypeNamesCB->currentText().toStdString();
  ExportTemplate.reset();
  const std::string file = GetTemplateFileName(ExportTemplateName);
  if (!file.empty()) {
    auto t = std::make_unique<TXRayType>();
    t->FileName = file;
    // The template is handed over only after a successful read, so ExportTemplate never holds a
    // half-read one.
    if (t->ReadFromFile(file)) ExportTemplate = std::move(t);
  }
  if (ExportTemplate) {
    for (const std::string& n : ExportTemplate->ElementNames({xrAnalysis}))
      AnalysesCB->addItem(Q(n));
    const int at =
        AnalysesCB->findText(Q(ExportAnalysisName), Qt::MatchExactly | Qt::MatchCaseSensitive);
    // Falling back to the first row does not change ExportAnalysisName, which follows the user's
    // own choices. Going back to a template that has the remembered analysis selects it again.
    AnalysesCB->setCurrentIndex(at >= 0 ? at : (AnalysesCB->count() > 0 ? 0 : -1));
    // The item data carries the kind of element, because a drawing and a PCA shape may bear the
    // same name. Options reads name and kind from the rows after this one; for this row it leaves
    // both at their defaults.
    PointsObjCB->addItem(ElementKindIcon(xrDigSnake), QStringLiteral("<All Points>"),
                         static_cast<int>(xrNone));
    for (const std::string& n : ExportTemplate->ElementNames({xrDrawing}))
      PointsObjCB->addItem(ElementKindIcon(xrDrawing), Q(n), static_cast<int>(xrDrawing));
    for (const std::string& n : ExportTemplate->ElementNames({xrPCA}))
      PointsObjCB->addItem(ElementKindIcon(xrAllPoints), Q(n), static_cast<int>(xrPCA));
    PointsObjCB->setCurrentIndex(0);
  }
  // Also needed without a template, to clear the old point count.
  PointsObjCBChange();
}

// Gets the number by letting ExportPointList fill a list that is then dropped. It runs when the
// template or the point source changes, not when a check box does.
void TExportForm::PointsObjCBChange()
{
  DrawingLblPoints->clear();
  if (!ExportTemplate) return;
  const TExportOptions o = Options();
  std::vector<TXRPoint*> list;
  ExportPointList(*ExportTemplate, o, list);
  DrawingLblPoints->setText(QStringLiteral("Points: %1").arg(list.size()));
}

void TExportForm::FileInButClick()
{
  // Picks into local variables, so cancelling keeps the earlier file and its records together.
  std::string file;
  std::vector<int32_t> records;
  if (!pickRecords || !pickRecords(file, records)) return;
  ExportRecords = records;
  ExportInFileName = file;
  // The records are whole patients in a patients XML file and single datasets in the other kind,
  // and the label names them accordingly.
  FileInLbl->setText((IsPatientsXmlFile(file) ? QStringLiteral("%1 patients from file:")
                                              : QStringLiteral("%1 datasets from file:"))
                         .arg(records.size()));
  SetFileText(FileInEd, Q(file), false);
}

void TExportForm::FileOutButClick()
{
  const std::string file = chooseOutputFile ? chooseOutputFile() : std::string();
  if (file.empty()) return;
  ExportOutFileName = file;
  SetFileText(FileOutEd, Q(file), false);
}

// Derives the enabled states from the checks alone, so it can be called at any time and in any
// state. Disabling a control does not clear its check mark.
void TExportForm::UpdateControls()
{
  AbbCB->setEnabled(HeadersCB->isChecked());
  const bool sheet = SendExcelRB->isChecked();
  ExcelRowColumnRG->setEnabled(sheet);
  for (QWidget* w : {static_cast<QWidget*>(FileOutBut), static_cast<QWidget*>(DelimGroupBox),
                     static_cast<QWidget*>(DelimEd), static_cast<QWidget*>(EncodeRG),
                     static_cast<QWidget*>(DecimalRG), static_cast<QWidget*>(NewLineAfterPointCB)})
    w->setEnabled(!sheet);
  const bool file = GetFileRB->isChecked();
  FileInBut->setEnabled(file);
  FlipVerticalCB->setEnabled(file);
  FileInLbl->setEnabled(file);
}

void TExportForm::Balloon(QWidget* control, const QString& title, const QString& text)
{
  // Recorded even when no balloon window exists, so the last complaint can still be read back.
  lastBalloon = title;
  if (BalloonTip) BalloonTip->Show(control, 0, title, text);
}

int TExportForm::Message(const QString& title, TTaskDialogIcon icon,
                         TTaskDialogCommonButtons buttons, const QString& text)
{
  return showMessage(title, text, icon, buttons);
}

char TExportForm::DecimalChar() const
{
  if (DecimalDotRB->isChecked()) return '.';
  if (DecimalCommaRB->isChecked()) return ',';
  // "Default" follows the decimal separator of the user's locale.
  return DefaultLocaleFormatSettings().DecimalSeparator;
}

// Returns a string and not a character, since "Other:" passes on whatever was typed, be it empty
// or longer than one character.
std::string TExportForm::Delimiter() const
{
  if (DelimRB2->isChecked()) return ",";
  if (DelimRB3->isChecked()) return " ";
  if (DelimRB4->isChecked()) return DelimEd->text().toStdString();
  return "\t";
}

// Copies the state of the controls into a plain record, so that a run does not depend on the
// dialog any more. PointsObjCBChange uses it as well, at moments when nothing has been validated
// yet.
TExportOptions TExportForm::Options() const
{
  TExportOptions o;
  o.templateName = ExportTemplateName;
  o.page = PgCtrl->currentWidget() == TabAnalysis ? TExportPage::Measurements : TExportPage::Points;
  o.analysisName = AnalysesCB->currentText().toStdString();
  o.fullPrecision = FullPrecisionCB->isChecked();
  o.skipLabels = SkipLabelsCB->isChecked();
  o.zValues = ZValuesCB->isChecked();
  o.allVariables = VarDisplayAll->isChecked();
  if (PointsObjCB->currentIndex() > 0) {
    o.pointsName = PointsObjCB->currentText().toStdString();
    o.pointsKind = static_cast<TElementType>(PointsObjCB->currentData().toInt());
  }
  o.skipMissingPoints = AllPointsValidCB->isChecked();
  o.includeZ = ExportZcoordCB->isChecked();
  // The source is tested too, because FlipVerticalCB keeps its check mark while it is disabled for
  // loaded patients.
  o.flipVertical = FlipVerticalCB->isChecked() && GetFileRB->isChecked();
  o.newLineAfterPoint = NewLineAfterPointCB->isChecked();
  o.centroidAtOrigin = CentroidZeroCB->isChecked();
  o.resize = ResizeCB->isChecked();
  // The result is ignored here: before a points export with resizing, OKBtnClick has already
  // refused text that is not a number in range.
  TryStrToFloat(CentroidEd->text().toStdString(), o.centroidSize, DefaultLocaleFormatSettings());
  o.id = IdCB->isChecked();
  o.name = NameCB->isChecked();
  o.age = AgeCB->isChecked();
  o.sex = SexCB->isChecked();
  o.sexNum = SexNumCB->isChecked();
  o.birthDate = DobCB->isChecked();
  o.dateTaken = DateTakenCB->isChecked();
  o.magnification = MagnCB->isChecked();
  o.comments = CommentsCB->isChecked();
  o.headers = HeadersCB->isChecked();
  o.abbreviate = AbbCB->isChecked();
  o.lifeSize = MagnLifeRB->isChecked();
  o.delimiter = Delimiter();
  o.encoding = EncodeUtf8RB->isChecked()   ? TExportEncoding::Utf8
               : EncodeAnsiRB->isChecked() ? TExportEncoding::Ansi
                                           : TExportEncoding::Utf8Bom;
  o.arrangement = ExcelColumnRB->isChecked() ? TSheetArrangement::ColumnPerDataset
                                             : TSheetArrangement::RowPerDataset;
  o.dates = DefaultLocaleFormatSettings();
  // Numbers start as a copy of the locale settings and differ in the decimal separator alone;
  // dates keep the locale unchanged.
  o.numbers = o.dates;
  o.numbers.DecimalSeparator = DecimalChar();
  return o;
}

// Checks the input in a fixed order and stops at the first problem, so the user sees one message
// at a time. During a run the same button reads "Cancel": a click then only raises the stop flags
// and returns, and the run ends when KeepRunning is next asked.
void TExportForm::OKBtnClick()
{
  if (runActive_) {
    ExportRunning = false;
    LongProcessStop = true;
    return;
  }
  const bool points = PgCtrl->currentWidget() == TabPoints;
  if (GetFileRB->isChecked() && (ExportInFileName.empty() || ExportRecords.empty())) {
    Balloon(FileInBut, QStringLiteral("No datasets have been selected"),
            QStringLiteral("Click the Select button"));
    return;
  }
  if (GetDataLoadedRB->isChecked() && open_.NumberOfPatients() == 0) {
    Message(QStringLiteral("No patients are loaded"));
    return;
  }
  // Together with the next check this also catches a missing template: both lists are filled from
  // a loaded one only, so past this point ExportTemplate is set.
  if (!points && AnalysesCB->currentText().isEmpty()) {
    Balloon(AnalysesCB, QStringLiteral("No analysis is selected"),
            QStringLiteral("The selected template does not contain any analyses"));
    return;
  }
  if (points && PointsObjCB->currentText().isEmpty()) {
    Balloon(PointsObjCB, QStringLiteral("No graphic and no shape is selected"),
            QStringLiteral(
                "To export point coordinates, one graphic or one shape needs to be selected"));
    return;
  }
  double size = 0;
  // The limits themselves are accepted: 1 and 1000 pass, 0.5 and 1000.5 do not. On the
  // measurements page the field is not looked at.
  if (points && ResizeCB->isChecked() &&
      (!TryStrToFloat(CentroidEd->text().toStdString(), size, DefaultLocaleFormatSettings()) ||
       size < 1 || size > 1000)) {
    Balloon(CentroidEd, QStringLiteral("Centroid size not valid"),
            QStringLiteral("Enter a valid numeric value in the range [1 - 1000] for the centroid "
                           "size (in mm)"));
    return;
  }
  if (SendExcelRB->isChecked())
    ExportToSheet();
  else
    ExportToFile();
}

// The step hook comes first, so a stop it requests takes effect at this very step. Either flag is
// enough to end the run; closeEvent, for example, clears only ExportRunning.
bool TExportForm::KeepRunning()
{
  if (onRunStep) onRunStep();
  return LongProcessGoOn() && ExportRunning;
}

// Feeds the writer from the chosen source with the dialog locked, and returns the reason when the
// source could not be read. For the open patients the result stays empty, even when the run was
// stopped, so the callers go on and finish with the datasets visited so far.
std::string TExportForm::RunVisit(TExportWriter& writer, const TExportOptions& options)
{
  std::string error;
  // The two flags differ in meaning: ExportRunning drops as soon as a stop is requested, whereas
  // runActive_ stays set until the visit has really ended and guards the template until then.
  ExportRunning = runActive_ = true;
  OKBtn->setText(QStringLiteral("Cancel"));
  for (QWidget* w : runLocked_) w->setEnabled(false);
  EnableFormCloseCommand(this, false);
  // Declared outside the inner block because the long-run scope in there holds its address and
  // must be gone first.
  TProgressBarGauge gauge(ProgressBar1);
  TRunFeedback feedback;
  feedback.keepGoing = [this] { return KeepRunning(); };
  feedback.status = [this](const std::string& text) {
    ProgressLbl->setText(Q(text));
    // Paints at once; a normal update would wait for the event loop, which is held up while this
    // function works.
    ProgressLbl->repaint();
  };
  feedback.gauge = &gauge;
  {
    const TLongRunScope run(this, &gauge);
    // Headers go to the writer before the first dataset, while the template is certain to be
    // loaded.
    if (options.headers) {
      ProgressLbl->setText(QStringLiteral("Exporting Headers..."));
      ProgressLbl->repaint();
      writer.WriteHeaders(ExportTemplate.get());
    }
    if (GetFileRB->isChecked()) {
      // The general message is used only when the reader failed without giving a reason of its
      // own.
      if (!ExportFromPatientFile(ExportInFileName, ExportRecords, options, writer, feedback,
                                 error) &&
          error.empty())
        error = "The file " + ExportInFileName + " could not be read.";
    } else {
      ExportFromOpenPatients(open_, options, writer, feedback);
    }
  }
  ProgressLbl->setText(QStringLiteral("Completed"));
  ProgressBar1->setValue(0);
  ExportRunning = runActive_ = false;
  OKBtn->setText(QStringLiteral("&Export"));
  // Enables the whole list, including groups that do not suit the chosen destination;
  // UpdateControls below disables those again and therefore has to come after this loop.
  for (QWidget* w : runLocked_) w->setEnabled(true);
  EnableFormCloseCommand(this, true);
  UpdateControls();
  return error;
}

void TExportForm::ExportFailed(const std::string& reason)
{
  Message(QStringLiteral("The datasets could not be exported"), tdiError, tcbClose, Q(reason));
}

// Settles everything that could make the user change their mind before the run starts. The writer
// learns the file name only in Finish, so up to that call the existing file is untouched.
void TExportForm::ExportToFile()
{
  if (ExportOutFileName.empty()) {
    Balloon(FileOutBut, QStringLiteral("No output file has been selected"),
            QStringLiteral("Click the Output File button"));
    return;
  }
  if (ExportInFileName == ExportOutFileName) {
    Message(QStringLiteral("Source and Destination files are the same"));
    return;
  }
  // With a comma for both, the value 1,5 could not be told from two fields, 1 and 5.
  if (Delimiter() == std::string(1, DecimalChar())) {
    Message(QStringLiteral("The delimiter character is the same as the decimal separator"));
    return;
  }
  std::error_code ec;
  // This form of exists does not throw: a path that cannot be examined counts as absent and raises
  // no question. Any answer but Yes leaves the file alone.
  if (std::filesystem::exists(ExportOutFileName, ec) &&
      Message(QStringLiteral("Output file already exists. Overwrite it?"), tdiWarning,
              tcbYes | tcbNo) != mrYes)
    return;
  const TExportOptions options = Options();
  TTextExportWriter writer(options);
  // A source that could not be read to its end leaves the file as it was: an export
  // missing datasets would pass for a whole one.
  if (const std::string unread = RunVisit(writer, options); !unread.empty())
    return ExportFailed(unread + " Nothing was written to " + ExportOutFileName + ".");
  try {
    writer.Finish(ExportOutFileName);
  } catch (const EFileReplace& e) {
    // Looked up only after the failure, to choose the title: a missing folder is told apart from
    // other causes, and the text of the exception gives the detail.
    const bool folderMissing = !QFileInfo(Q(ExportOutFileName)).absoluteDir().exists();
    Message(folderMissing ? QStringLiteral("File error. File not found")
                          : QStringLiteral("File error. File may be in use by another programme"),
            tdiError, tcbClose, QString::fromUtf8(e.what()));
    return;
  }
  Message(QStringLiteral("Total Datasets exported to file: %1").arg(writer.Count()));
}

// Writes the worksheet to a new temporary file and opens it when it is complete. The width is
// estimated beforehand, so a sheet that is too wide can be refused before any work is done.
void TExportForm::ExportToSheet()
{
  const TExportOptions options = Options();
  int32_t columns = 10;
  if (options.arrangement == TSheetArrangement::RowPerDataset)
    columns = TSheetExportWriter::HeaderCellCount(ExportTemplate.get(), options);
  else if (GetFileRB->isChecked())
    columns = static_cast<int32_t>(ExportRecords.size()) + 1;
  if (columns > TSheetExportWriter::ColumnLimit &&
      Message(QStringLiteral("You are exporting %1 columns. This exceeds the limit of your Excel "
                             "version.\r\nContinue anyway?")
                  .arg(columns),
              tdiWarning, tcbYes | tcbNo,
              QStringLiteral("Consider using \"One Column per Dataset\"")) != mrYes)
    return;
  QTemporaryFile file(QDir::temp().filePath(QStringLiteral("morvane-export-XXXXXX.xlsx")));
  // The file has to outlive this object, because the program that opens it needs it after the
  // function has returned.
  file.setAutoRemove(false);
  if (!file.open()) {
    Message(QStringLiteral("Could not create new Worksheet in Excel."), tdiError);
    return;
  }
  // The unique name exists only once open has succeeded, hence the order. The file is then closed,
  // and the writer gets it by its path.
  ExportSheetFile = file.fileName().toStdString();
  file.close();
  TSheetExportWriter writer(options, ExportSheetFile);
  if (!writer.Ready()) {
    Message(QStringLiteral("Could not create new Worksheet in Excel."), tdiError);
    return;
  }
  const std::string unread = RunVisit(writer, options);
  std::string error;
  // Finish is skipped when the source was not read to its end, so error is filled only by a
  // failure of the writing itself.
  const bool written = unread.empty() && writer.Finish(error);
  if (!written) {
    std::error_code ec;
    // Removes the incomplete sheet. The error code is not looked at, so a failed removal does not
    // hide the real reason, which is reported next.
    std::filesystem::remove(ExportSheetFile, ec);
    return ExportFailed(unread.empty() ? "The worksheet could not be written: " + error : unread);
  }
  Message(QStringLiteral("Total Datasets exported to Excel: %1").arg(writer.Count()));
  // Comes after the message, so the document opens once the user has dismissed it.
  if (openDocument) openDocument(ExportSheetFile);
}

// The window does not close by itself when the stopped run ends; the user has to close it again.
void TExportForm::closeEvent(QCloseEvent* event)
{
  // A run still uses the template and the options: closing asks it to stop instead.
  if (runActive_) {
    ExportRunning = false;
    event->ignore();
    return;
  }
  TBaseForm::closeEvent(event);
}

// The way out for every ending of the dialog, including the Escape key, which still works while
// the Close button is locked. During a run it only asks for a stop, since releasing the template
// here would take it away from the writer. Otherwise the template is freed, and FormShow loads it
// again at the next showing.
void TExportForm::done(int result)
{
  if (runActive_) {
    ExportRunning = false;
    LongProcessStop = true;
    return;
  }
  ExportTemplate.reset();
  TBaseForm::done(result);
}

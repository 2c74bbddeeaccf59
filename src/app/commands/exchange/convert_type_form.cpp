/*
 * Converts chosen datasets of a file from one template to another, using a table of point and
 * curve pairs that the user can adjust. Choosing a template reads it into source_ or target_, and
 * AutoMatch then proposes the pairs in the two grids. Clicks in the lists beside the grids change
 * single pairs, and Correspondences reads the grids back when OKBtnClick starts the conversion.
 * The grids themselves hold the pairs; there is no second copy to keep in step. FormShow creates
 * the two templates and done frees them, so the handlers that match templates may run only between
 * the two.
 */
#include "app/commands/exchange/convert_type_form.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "app/commands/exchange/export_sources.h"
#include "app/commands/file_dialogs.h"
#include "document/tracing/template_files.h"
#include "document/tracing/xray_type.h"
#include "framework/program/program_folders.h"
#include "framework/program/services.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/help_key.h"
#include "framework/widgets/long_run_scope.h"

namespace {

std::string Trimmed(const QString& s)
{
  return s.trimmed().toStdString();
}

// The template of the chosen name read from its file; null when it has no file.
std::unique_ptr<TXRayType> ReadTemplate(const QString& name)
{
  const std::string file = GetTemplateFileName(name.toStdString());
  if (file.empty()) return nullptr;
  auto t = std::make_unique<TXRayType>();
  t->FileName = file;
  t->ReadFromFile(file);
  return t;
}

// Keeps the order of the list. The grids depend on it, since a name's position here decides its
// row there.
std::vector<std::string> Names(const TElementOwnList& list)
{
  std::vector<std::string> names;
  for (auto& e : list) names.push_back(e->name);
  return names;
}

}  // namespace

TConvertTypeForm::TConvertTypeForm(QWidget* owner) : TBaseForm(owner)
{
  setObjectName(QStringLiteral("ConvertTypeForm"));
  setWindowTitle(QStringLiteral("Convert Template"));
  auto* top = new QVBoxLayout(this);
  auto* in = new QHBoxLayout;
  in->addWidget(Named(new QLabel(QStringLiteral("Select Datasets to convert:"), this), "Label1"));
  FileInBut = Named(new QPushButton(QStringLiteral("&Select..."), this), "FileInBut");
  FileInLbl = Named(new QLabel(this), "FileInLbl");
  FileInEd = Named(new QLineEdit(this), "FileInEd");
  FileInEd->setReadOnly(true);
  in->addWidget(FileInBut);
  in->addWidget(FileInLbl);
  in->addWidget(FileInEd, 1);
  top->addLayout(in);

  auto* types = new QHBoxLayout;
  types->addWidget(Named(new QLabel(QStringLiteral("Convert To:"), this), "Label3"));
  TargetTypeNamesCB = Named(new QComboBox(this), "TargetTypeNamesCB");
  types->addWidget(TargetTypeNamesCB, 1);
  // The arrow between the two templates: from the source on the right to the target.
  auto* arrow = Named(new QLabel(this), "Image1");
  arrow->setPixmap(style()->standardIcon(QStyle::SP_ArrowLeft).pixmap(16, 16));
  arrow->setAlignment(Qt::AlignCenter);
  types->addWidget(arrow);
  types->addWidget(Named(new QLabel(QStringLiteral("Convert From:"), this), "Label2"));
  TypeNamesCB = Named(new QComboBox(this), "TypeNamesCB");
  types->addWidget(TypeNamesCB, 1);
  top->addLayout(types);

  auto* grids = new QGridLayout;
  // Both grids are laid out alike: column 0 holds the target's names and column 1 the source name
  // paired with it. Row 0 serves as the heading with the two template names, which is why the
  // grid's own horizontal header is hidden below.
  StringGrid1 = Named(new QTableWidget(1, 2, this), "StringGrid1");
  StringGrid2 = Named(new QTableWidget(1, 2, this), "StringGrid2");
  TargetPtLB = Named(new QListWidget(this), "TargetPtLB");
  TargetCurveLB = Named(new QListWidget(this), "TargetCurveLB");
  for (QTableWidget* g : {StringGrid1, StringGrid2}) {
    // Cells cannot be typed into, so a name gets into column 1 only from the matching or from a
    // click in the list beside the grid.
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->horizontalHeader()->hide();
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  }
  grids->addWidget(Named(new QLabel(QStringLiteral("Set point correspondences:"), this), "Label5"),
                   0, 0);
  grids->addWidget(Named(new QLabel(QStringLiteral("Select corresponding point:"), this), "Label7"),
                   0, 1);
  grids->addWidget(Named(new QLabel(QStringLiteral("Select the point to set:"), this), "Label6"),
                   1, 0);
  grids->addWidget(StringGrid1, 2, 0);
  grids->addWidget(TargetPtLB, 2, 1);
  grids->addWidget(Named(new QLabel(QStringLiteral("Set curve correspondences:"), this), "Label8"),
                   3, 0);
  grids->addWidget(Named(new QLabel(QStringLiteral("Select corresponding curve:"), this), "Label9"),
                   3, 1);
  grids->addWidget(Named(new QLabel(QStringLiteral("Select the curve to set:"), this), "Label10"),
                   4, 0);
  grids->addWidget(StringGrid2, 5, 0);
  grids->addWidget(TargetCurveLB, 5, 1);
  top->addLayout(grids);

  auto* out = new QHBoxLayout;
  out->addWidget(Named(new QLabel(QStringLiteral("Select file to save results:"), this), "Label4"));
  FileOutBut = Named(new QPushButton(QStringLiteral("&File..."), this), "FileOutBut");
  FileOutEd = Named(new QLineEdit(this), "FileOutEd");
  FileOutEd->setReadOnly(true);
  out->addWidget(FileOutBut);
  out->addWidget(FileOutEd, 1);
  top->addLayout(out);
  ProgressPanel = Named(new QLabel(this), "ProgressPanel");
  top->addWidget(ProgressPanel);
  auto* buttons = new QHBoxLayout;
  OKBtn = Named(new QPushButton(QStringLiteral("&Convert"), this), "OKBtn");
  CancelBut = Named(new QPushButton(QStringLiteral("Close"), this), "CancelBut");
  HelpBut = Named(new QPushButton(QStringLiteral("&Help"), this), "HelpBut");
  buttons->addStretch();
  for (QPushButton* b : {OKBtn, CancelBut, HelpBut}) buttons->addWidget(b);
  top->addLayout(buttons);

  showMessage = [this](const QString& title, TTaskDialogIcon icon, TTaskDialogCommonButtons b) {
    return ShowTaskMessage(this, title, QString(), icon, b,
                           (b & tcbYes) ? tcbYes : static_cast<TTaskDialogCommonButton>(b));
  };
  chooseOutputFile = [this] {
    return QFileDialog::getSaveFileName(this, QString(), Q(DataFilePath),
                                        QStringLiteral("Dataset (*.xml *.csv);;All files (*)"),
                                        nullptr, QFileDialog::DontConfirmOverwrite)
        .toStdString();
  };
  // The activated signal comes only from a choice by the user, not from setCurrentIndex. Filling
  // the boxes in UpdateTypeList therefore reads no template, and FormShow has to call both
  // handlers itself.
  connect(TypeNamesCB, &QComboBox::activated, this, [this] { TypeNamesCBChange(); });
  connect(TargetTypeNamesCB, &QComboBox::activated, this, [this] { TargetTypeNamesCBChange(); });
  connect(TargetPtLB, &QListWidget::itemClicked, this, [this] { TargetPtLBClick(); });
  connect(TargetCurveLB, &QListWidget::itemClicked, this, [this] { TargetCurveLBClick(); });
  connect(FileInBut, &QPushButton::clicked, this, [this] { FileInButClick(); });
  connect(FileOutBut, &QPushButton::clicked, this, [this] {
    const std::string file = WithDefaultExtension(chooseOutputFile(), ".xml");
    if (!file.empty()) FileOutEd->setText(Q(file));
  });
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBut, &QPushButton::clicked, this, [this] { reject(); });
  connect(HelpBut, &QPushButton::clicked, this, [] { MainServices().ShowHelpTopic(HelpContext); });
  AddHelpKey(this, HelpContext);
}

// Defined here, where TXRayType is a complete type, as the unique_ptr members need it to delete
// their objects.
TConvertTypeForm::~TConvertTypeForm() = default;

void TConvertTypeForm::showEvent(QShowEvent* event)
{
  TBaseForm::showEvent(event);
  // A show event during a conversion must not reset the form: FormShow would replace the templates
  // that the conversion is using.
  if (!active_) FormShow();
}

void TConvertTypeForm::FormShow()
{
  // Empty templates come first, because TypeNamesCBChange below already matches the source against
  // *target_ before any target has been read. The call for the target then fills the grids and
  // matches again, this time with both templates.
  source_ = std::make_unique<TXRayType>();
  target_ = std::make_unique<TXRayType>();
  ProgressPanel->clear();
  FileInLbl->clear();
  FileInEd->clear();
  FileOutEd->clear();
  OKBtn->setText(QStringLiteral("&Convert"));
  UpdateTypeList();
  TypeNamesCBChange();
  TargetTypeNamesCBChange();
}

void TConvertTypeForm::UpdateTypeList()
{
  // Sorted without regard to case, as the program's other sorted lists are.
  QStringList names;
  for (const TTemplateFileName& t : GetTemplates()) names << Q(t.templateName);
  // Names that differ only in case compare as equal, and the stable sort leaves those in the order
  // GetTemplates gave them.
  std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
  });
  for (QComboBox* box : {TypeNamesCB, TargetTypeNamesCB}) {
    box->clear();
    box->addItems(names);
    // Both boxes start on the same first name, so source and target are the same template until
    // the user picks another; -1 stands for no choice when there are no templates.
    box->setCurrentIndex(box->count() > 0 ? 0 : -1);
  }
}

void TConvertTypeForm::FillList(QListWidget* list, const std::vector<std::string>& names)
{
  list->clear();
  // The first entry is not a name of the source: a click on it takes the pairing of the selected
  // grid row away again.
  list->addItem(QString::fromLatin1(NoCorrespondence));
  for (const std::string& n : names) list->addItem(Q(n));
  list->setCurrentRow(0);
}

void TConvertTypeForm::FillGrid(QTableWidget* grid, const std::vector<std::string>& names)
{
  // One row more than there are names, for the heading: three points give four rows, and names[0]
  // goes to row 1. Row 0 is left for the callers to fill. The grid owns the items and deletes the
  // one that setItem replaces.
  grid->setRowCount(static_cast<int>(names.size()) + 1);
  for (size_t i = 0; i < names.size(); ++i) {
    grid->setItem(static_cast<int>(i) + 1, 0, new QTableWidgetItem(Q(names[i])));
    grid->setItem(static_cast<int>(i) + 1, 1,
                  new QTableWidgetItem(QString::fromLatin1(NoCorrespondence)));
  }
}

void TConvertTypeForm::TypeNamesCBChange()
{
  auto t = ReadTemplate(TypeNamesCB->currentText());
  // When the template has no file, the one read earlier stays in use, together with its heading,
  // pairs and lists.
  if (!t) return;
  source_ = std::move(t);
  for (QTableWidget* g : {StringGrid1, StringGrid2})
    g->setItem(0, 1, new QTableWidgetItem(Q(source_->name)));
  // The rows belong to the target and stay; only column 1 is matched anew. The lists below then
  // offer the names of the new source.
  AutoMatch();
  FillList(TargetPtLB, Names(source_->DigPoints));
  FillList(TargetCurveLB, Names(source_->DigSnakes));
}

void TConvertTypeForm::TargetTypeNamesCBChange()
{
  auto t = ReadTemplate(TargetTypeNamesCB->currentText());
  if (!t) return;
  target_ = std::move(t);
  // The grids must get the new target's rows before AutoMatch runs, since it writes only into rows
  // that exist. FillGrid also resets column 1, so no pair of the former target is left over.
  FillGrid(StringGrid1, Names(target_->DigPoints));
  FillGrid(StringGrid2, Names(target_->DigSnakes));
  for (QTableWidget* g : {StringGrid1, StringGrid2})
    g->setItem(0, 0, new QTableWidgetItem(Q(target_->name)));
  AutoMatch();
}

// Writes the proposed pairs into column 1, where they replace pairs set by hand in the same rows.
// A change of either template therefore costs the user's own changes.
void TConvertTypeForm::AutoMatch()
{
  // The leading :: is needed: without it the name would mean this method, which takes no
  // arguments.
  const TCorrespondences map = ::AutoMatch(*source_, *target_);
  auto show = [](QTableWidget* grid, const std::vector<std::string>& names) {
    // Entry i belongs to row i + 1, below the heading. The second condition ends the loop at the
    // last row if there are more names than rows.
    for (size_t i = 0; i < names.size() && static_cast<int>(i) + 1 < grid->rowCount(); ++i)
      grid->setItem(static_cast<int>(i) + 1, 1, new QTableWidgetItem(Q(names[i])));
  };
  show(StringGrid1, map.points);
  show(StringGrid2, map.curves);
}

void TConvertTypeForm::TargetPtLBClick()
{
  const int row = StringGrid1->currentRow();
  // currentRow is -1 when nothing is selected and 0 on the heading; neither is a point of the
  // target, so the click then changes nothing.
  if (row >= 1 && TargetPtLB->currentItem())
    StringGrid1->setItem(row, 1, new QTableWidgetItem(TargetPtLB->currentItem()->text()));
}

void TConvertTypeForm::TargetCurveLBClick()
{
  const int row = StringGrid2->currentRow();
  if (row >= 1 && TargetCurveLB->currentItem())
    StringGrid2->setItem(row, 1, new QTableWidgetItem(TargetCurveLB->currentItem()->text()));
}

// The reverse of what AutoMatch shows: row r becomes entry r - 1, in the order of the target's
// points and curves.
TCorrespondences TConvertTypeForm::Correspondences() const
{
  TCorrespondences map;
  auto read = [](const QTableWidget* grid, std::vector<std::string>& names) {
    // A missing cell still adds an entry. If it were skipped, the later names would move up and be
    // paired with the wrong target: with row 1 empty and row 2 "S", "S" must stay at index 1.
    for (int r = 1; r < grid->rowCount(); ++r)
      names.push_back(grid->item(r, 1) ? grid->item(r, 1)->text().toStdString() : NoCorrespondence);
  };
  read(StringGrid1, map.points);
  read(StringGrid2, map.curves);
  return map;
}

void TConvertTypeForm::FileInButClick()
{
  std::string file;
  std::vector<int32_t> records;
  if (!pickRecords || !pickRecords(file, records)) return;
  SelRecArray = records;
  FileInLbl->setText(QStringLiteral("%1 Patients/Datasets from file:").arg(records.size()));
  FileInEd->setText(Q(file));
  // With the cursor at the end, a path too long for the field shows its last part, the file name.
  FileInEd->setCursorPosition(static_cast<int>(FileInEd->text().size()));
}

void TConvertTypeForm::SetLocked(bool locked)
{
  // findChildren also returns the inner parts of the grids and boxes. The parentWidget test skips
  // them, as they follow their own parent when it is disabled. OKBtn stays enabled because it is
  // Cancel during a run, and CancelBut because closing also asks for the stop.
  for (QWidget* w : findChildren<QWidget*>()) {
    if (w == OKBtn || w == CancelBut || w == HelpBut || w == TargetPtLB || w == TargetCurveLB ||
        w == ProgressPanel || w->parentWidget() != this)
      continue;
    w->setEnabled(!locked);
  }
  OKBtn->setText(locked ? QStringLiteral("Cancel") : QStringLiteral("&Convert"));
}

void TConvertTypeForm::OKBtnClick()
{
  // The conversion runs inside the first click, so a click during the run comes in here while that
  // call is still busy. It only asks for the stop.
  if (active_) {
    Running = false;
    LongProcessStop = true;
    return;
  }
  const std::string out = Trimmed(FileOutEd->text());
  const std::string in = Trimmed(FileInEd->text());
  if (out.empty()) {
    showMessage(QStringLiteral("No output file has been selected"), tdiNone, tcbClose);
    return;
  }
  if (FileOutEd->text() == FileInEd->text()) {
    showMessage(QStringLiteral("Source and Destination files are the same"), tdiNone, tcbClose);
    return;
  }
  // Compared without regard to case, so "a.XML" and "b.xml" count as the same format, while
  // "a.csv" and "b.xml" are refused.
  if (QFileInfo(Q(in)).suffix().compare(QFileInfo(Q(out)).suffix(), Qt::CaseInsensitive) != 0) {
    showMessage(
        QStringLiteral("Cannot convert: Source and destination files need to be of the same "
                       "format:\r\nboth CSV, or both XML."),
        tdiNone, tcbClose);
    return;
  }
  if (in.empty() || SelRecArray.empty()) {
    showMessage(QStringLiteral("No datasets have been selected"), tdiNone, tcbClose);
    return;
  }
  std::error_code ec;
  // With the error code argument, exists reports a failed check as false instead of throwing. An
  // existing file is not removed here; only the user's consent is asked.
  if (std::filesystem::exists(out, ec) &&
      showMessage(QStringLiteral("Output file already exists. Overwrite it?"), tdiWarning,
                  tcbYes | tcbNo) != mrYes)
    return;
  Running = active_ = true;
  SetLocked(true);
  TRunFeedback feedback;
  feedback.status = [this](const std::string& text) {
    ProgressPanel->setText(Q(text));
    // repaint draws at once. A plain update would wait for the event loop, which the running
    // conversion keeps from being reached.
    ProgressPanel->repaint();
  };
  feedback.keepGoing = [this] { return LongProcessGoOn() && Running; };
  TConversionCounts counts;
  {
    const TLongRunScope run(this, nullptr);
    // Correspondences reads the grids once, before the conversion starts. The two name lists stay
    // clickable during the run, and a click there changes the grid but not the conversion under
    // way.
    counts =
        ConvertTemplateFile(in, SelRecArray, *source_, *target_, Correspondences(), out, feedback);
  }
  ProgressPanel->setText(QStringLiteral("Completed"));
  Running = active_ = false;
  SetLocked(false);
  if (!counts.error.empty()) showMessage(Q(counts.error), tdiError, tcbClose);
  // After an error the counts are shown as 0, even if some datasets had been counted: read 5 and
  // converted 3 give "Patients read: 0. Datasets converted: 0", following the message with the
  // error itself.
  showMessage(QStringLiteral("Patients read: %1. Datasets converted: %2")
                  .arg(counts.error.empty() ? counts.read : 0)
                  .arg(counts.error.empty() ? counts.converted : 0),
              tdiNone, tcbClose);
}

void TConvertTypeForm::done(int result)
{
  // During a conversion the templates must stay alive, since it works on *source_ and *target_.
  // Closing then only asks for the stop, and the form has to be closed again once the run has
  // ended.
  if (active_) {
    Running = false;
    LongProcessStop = true;
    return;
  }
  // The templates and the record selection go with the closing; FormShow creates new templates and
  // clears the file fields when the form is shown again.
  source_.reset();
  target_.reset();
  SelRecArray.clear();
  TBaseForm::done(result);
}

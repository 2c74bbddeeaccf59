/*
 * Lets the user type target values beside an analysis's measurements and runs a search that moves
 * the points of theXRay toward them. Showing the dialog fills its lists and grid from theXRay;
 * pressing Reshape turns the grid rows into ValidVars, hands them to a TShapeSearch, then records
 * the movement and offers follow-up actions on MovedPoints. Grid row r stands for the r-th
 * variable GridVariables returns, so filling, refreshing and reading the grid all depend on that
 * order. Reshaping marks a running search: it turns the start button into Cancel, holds back
 * closing and tells the search whether to go on.
 */
#include "stats/widgets/shape_by_numbers.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

#include "document/analysis/xr_analysis.h"
#include "document/elements/movement.h"
#include "document/elements/value_text.h"
#include "document/measure/shape_model.h"
#include "document/measure/variable.h"
#include "document/traced/dig_point.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/program/long_process.h"
#include "framework/program/services.h"
#include "framework/text/format_settings.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/help_key.h"
#include "framework/widgets/long_run_scope.h"
#include "framework/widgets/task_message.h"
#include "stats/derived/random_datasets.h"
#include "stats/widgets/shape_num_end_frm.h"

namespace {

constexpr int ValueColumnWidth = 70;

// The element of a kind named `name` in list, or null.
template <class T>
T* ElementNamed(const TElementOwnList& list, const std::string& name)
{
  // An element with the right name but another type does not end the search; a later one of type T
  // with that name is still found.
  for (const auto& e : list)
    if (e->name == name)
      if (auto* found = dynamic_cast<T*>(e.get())) return found;
  return nullptr;
}

// The variables of an analysis that show in the text window and are not labels.
std::vector<TXRVariable*> ShownVariables(const TXRAnalysis& analysis)
{
  std::vector<TXRVariable*> result;
  // Points that are not variables give null in the cast and are skipped. The analysis's own order
  // is kept, because grid rows are matched to this list by index.
  for (TXRayElement* e : analysis.points)
    if (auto* v = dynamic_cast<TXRVariable*>(e); v && (v->displayMode & 4) && v->GetVarKind() != vk_Label)
      result.push_back(v);
  return result;
}

// A text read as a number in the user's format.
bool UserNumber(const QString& text, double& value)
{
  // The finite check turns down infinities and NaN, which would be useless as targets. The value
  // counts only when the result is true.
  return TryStrToFloat(text.trimmed().toStdString(), value, ValueFormatSettings) &&
         std::isfinite(value);
}

uint32_t ClockSeed()
{
  // The cast keeps the low 32 bits of the tick count, the part that changes fastest, so searches
  // started at different moments normally get different seeds and need not repeat each other.
  return static_cast<uint32_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

}  // namespace

TShapeByNumbers::TShapeByNumbers(TShapeNumbersHost host, QWidget* owner)
    : TBaseForm(owner), host_(std::move(host))
{
  setObjectName(QStringLiteral("ShapeByNumbers"));
  setWindowTitle(QStringLiteral("Shape from Numbers"));
  BuildControls();
  // Built once here and used again by Completed after each search.
  EndForm = CreateForm<TShapeNumEndFrm>(this);
}

TShapeByNumbers::~TShapeByNumbers() = default;

void TShapeByNumbers::BuildControls()
{
  auto* top = new QVBoxLayout(this);
  auto* analysisRow = new QHBoxLayout;
  auto* analysisLbl = new QLabel(QStringLiteral("Analysis:"), this);
  AnalysesCB = Named(new QComboBox(this), "AnalysesCB");
  analysisRow->addWidget(analysisLbl);
  analysisRow->addWidget(AnalysesCB, 1);
  top->addLayout(analysisRow);

  StringGrid1 = Named(new QTableWidget(0, 3, this), "StringGrid1");
  StringGrid1->setHorizontalHeaderLabels(
      {QStringLiteral("Measurement"), QStringLiteral("Value"), QStringLiteral("Target")});
  StringGrid1->verticalHeader()->hide();
  // A cell goes into editing on any trigger; InitializeGrid takes the editable flag off the first
  // two columns, which leaves only Target open to typing.
  StringGrid1->setEditTriggers(QAbstractItemView::AllEditTriggers);
  StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  StringGrid1->setColumnWidth(1, ValueColumnWidth);
  StringGrid1->setColumnWidth(2, ValueColumnWidth);
  StringGrid1->setMinimumWidth(360);
  // The name column takes what the minimum width leaves: 360 - 2 * 70 = 220, less the scroll bar,
  // plus 5. A scroll bar 15 wide would give 210.
  StringGrid1->setColumnWidth(0, StringGrid1->minimumWidth() - 2 * ValueColumnWidth -
                                     StringGrid1->verticalScrollBar()->sizeHint().width() + 5);
  top->addWidget(StringGrid1, 1);

  auto* moveBox = new QGridLayout;
  auto* modeGroup = new QButtonGroup(this);
  IndividualPtsRB =
      Named(new QRadioButton(QStringLiteral("Move Individual Points:"), this), "IndividualPtsRB");
  UsePCARB = Named(new QRadioButton(QStringLiteral("Move in Shape Space:"), this), "UsePCARB");
  modeGroup->addButton(IndividualPtsRB);
  modeGroup->addButton(UsePCARB);
  IndividualPtsRB->setChecked(true);
  auto* pointsBox = Named(new QGroupBox(QStringLiteral("Points to Move:"), this), "PointsRG");
  PointsRG = pointsBox;
  // The constructor installs the layout on the box, which then owns it, so no pointer is kept.
  new QVBoxLayout(pointsBox);
  auto* pointsGroup = new QButtonGroup(pointsBox);
  PointsAllRB = Radio(pointsBox, "PointsAllRB", "All points", pointsGroup);
  PointsSelectedRB = Radio(pointsBox, "PointsSelectedRB", "Selected points", pointsGroup);
  PointsAllRB->setChecked(true);
  PCAsCB = Named(new QComboBox(this), "PCAsCB");
  MaxPCLbl = Named(new QLabel(QStringLiteral("Maximum PC z-value:"), this), "MaxPCLbl");
  PCAmaxZ = Named(new QComboBox(this), "PCAmaxZ");
  NumPCsLbl = Named(new QLabel(QStringLiteral("Number of PCs to use:"), this), "NumPCsLbl");
  NumPCsUseCB = Named(new QComboBox(this), "NumPCsUseCB");
  moveBox->addWidget(IndividualPtsRB, 0, 0);
  moveBox->addWidget(pointsBox, 1, 0, 3, 1);
  moveBox->addWidget(UsePCARB, 0, 1, 1, 2);
  moveBox->addWidget(PCAsCB, 1, 1, 1, 2);
  moveBox->addWidget(MaxPCLbl, 2, 1);
  moveBox->addWidget(PCAmaxZ, 2, 2);
  moveBox->addWidget(NumPCsLbl, 3, 1);
  moveBox->addWidget(NumPCsUseCB, 3, 2);
  top->addLayout(moveBox);

  auto* fillRow = new QHBoxLayout;
  AllDatasetsCB = Named(new QComboBox(this), "AllDatasetsCB");
  FillFromBut = Named(new QPushButton(QStringLiteral("Fill From >>"), this), "FillFromBut");
  fillRow->addWidget(FillFromBut);
  fillRow->addWidget(AllDatasetsCB, 1);
  top->addLayout(fillRow);

  auto* buttons = new QHBoxLayout;
  OKBut = Named(new QPushButton(QStringLiteral("&Reshape"), this), "OKBut");
  CancelBut = Named(new QPushButton(QStringLiteral("Close"), this), "CancelBut");
  HelpBut = Named(new QPushButton(QStringLiteral("&Help"), this), "HelpBut");
  buttons->addStretch();
  for (QPushButton* b : {OKBut, CancelBut, HelpBut}) buttons->addWidget(b);
  top->addLayout(buttons);

  // The items follow the order of MaxZValues, since DoPCACalc uses the box's index to look up the
  // unrounded value there.
  for (float z : MaxZValues) PCAmaxZ->addItem(Q(Format("%.1f", {double(z)}, ValueFormatSettings)));
  PCAmaxZ->setCurrentIndex(4);

  // The controls that EnableDisable turns off during a search. OKBut is left out because it must
  // stay clickable as Cancel.
  tagged_ = {analysisLbl, AnalysesCB, StringGrid1, IndividualPtsRB, UsePCARB,   PointsRG,
             PCAsCB,      MaxPCLbl,   PCAmaxZ,     NumPCsLbl,       NumPCsUseCB, AllDatasetsCB,
             FillFromBut, CancelBut,  HelpBut};

  // The activated signal comes only from a choice by the user, not from setCurrentIndex, so code
  // that fills these boxes has to call the handlers itself.
  connect(AnalysesCB, &QComboBox::activated, this, &TShapeByNumbers::AnalysesCBChange);
  connect(PCAsCB, &QComboBox::activated, this, &TShapeByNumbers::PCAsCBChange);
  connect(IndividualPtsRB, &QRadioButton::toggled, this, &TShapeByNumbers::EnableDisable);
  connect(UsePCARB, &QRadioButton::toggled, this, &TShapeByNumbers::EnableDisable);
  connect(FillFromBut, &QPushButton::clicked, this, &TShapeByNumbers::FillFromButClick);
  connect(OKBut, &QPushButton::clicked, this, &TShapeByNumbers::OKButClick);
  connect(CancelBut, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBut, &QPushButton::clicked, this, [] { MainServices().ShowHelpTopic(HelpContext); });
  AddHelpKey(this, HelpContext);
}

void TShapeByNumbers::showEvent(QShowEvent* event)
{
  TBaseForm::showEvent(event);
  AnalysesCB->clear();
  PCAsCB->clear();
  AllDatasetsCB->clear();
  // Pointers kept from an earlier showing are dropped before the lists are built again for the
  // current radiograph.
  fillSources_.clear();
  ValidVars.clear();
  MovedPoints.clear();
  Reshaping = false;
  closeAsked_ = false;
  TXRay* x = theXRay;
  if (x && x->xRType) {
    for (const auto& a : x->xRType->Analyses) AnalysesCB->addItem(Q(a->name));
    const int at = x->currentAnalysis ? AnalysesCB->findText(Q(x->currentAnalysis->name),
                                                             Qt::MatchExactly | Qt::MatchCaseSensitive)
                                      : -1;
    // The radiograph's current analysis is preferred; when there is none or its name is not
    // listed, the first entry is taken, and -1 stands for an empty list.
    AnalysesCB->setCurrentIndex(at >= 0 ? at : (AnalysesCB->count() > 0 ? 0 : -1));
    for (const auto& m : x->xRType->PCAs) PCAsCB->addItem(Q(m->name));
    if (PCAsCB->count() > 0) PCAsCB->setCurrentIndex(0);
    if (host_.openTracings)
      for (const auto& [title, record] : host_.openTracings())
        if (record->xRType && record->xRType->name == x->xRType->name) {
          AllDatasetsCB->addItem(Q(title + " - " + record->name));
          // Added in step with the combo box, so index k there is fillSources_[k]. Only tracings
          // whose type has the same name as this one's get in.
          fillSources_.emplace_back(record);
        }
    if (AllDatasetsCB->count() > 0) AllDatasetsCB->setCurrentIndex(0);
  }
  // Both calls need the combo boxes filled and their current entries set: the first lists the
  // components of the chosen model, the second the variables of the chosen analysis.
  PCAsCBChange();
  InitializeGrid();
  EnableDisable();
}

void TShapeByNumbers::done(int result)
{
  // A close during a search is only remembered, since OKButClick is still on the stack using this
  // dialog; it calls reject again when the search has ended.
  if (Reshaping) {
    closeAsked_ = true;
    return;
  }
  ValidVars.clear();
  MovedPoints.clear();
  AllDatasetsCB->clear();
  fillSources_.clear();
  TBaseForm::done(result);
}

void TShapeByNumbers::Message(const QString& title)
{
  ShowTaskMessage(this, title, QString(), tdiNone, tcbClose, tcbClose);
}

// Looks the list up afresh from the chosen analysis name on each call instead of storing pointers.
// The result is empty without a radiograph, a type or an analysis of that name.
std::vector<TXRVariable*> TShapeByNumbers::GridVariables()
{
  TXRay* x = theXRay;
  if (!x || !x->xRType) return {};
  auto* analysis = ElementNamed<TXRAnalysis>(x->xRType->Analyses, AnalysesCB->currentText().toStdString());
  return analysis ? ShownVariables(*analysis) : std::vector<TXRVariable*>{};
}

void TShapeByNumbers::AnalysesCBChange()
{
  InitializeGrid();
}

void TShapeByNumbers::InitializeGrid()
{
  StringGrid1->setEnabled(false);
  StringGrid1->setRowCount(0);
  TXRay* x = theXRay;
  const std::vector<TXRVariable*> variables = GridVariables();
  if (!x) return;
  // As in the other methods that read measurements, TransferTo comes before the first value is
  // read.
  x->TransferTo();
  for (TXRVariable* v : variables) {
    const int row = StringGrid1->rowCount();
    StringGrid1->insertRow(row);
    const QString value = Q(v->Text(x, -1));
    auto* nameItem = new QTableWidgetItem(Q(v->name));
    auto* valueItem = new QTableWidgetItem(value);
    for (QTableWidgetItem* fixed : {nameItem, valueItem})
      fixed->setFlags(fixed->flags() & ~Qt::ItemIsEditable);
    StringGrid1->setItem(row, 0, nameItem);
    StringGrid1->setItem(row, 1, valueItem);
    // The target starts as the current value's text, so a row left untouched still becomes a
    // target: a measurement showing 81 asks for 81.
    StringGrid1->setItem(row, 2, new QTableWidgetItem(value));
  }
  StringGrid1->setEnabled(StringGrid1->rowCount() > 0);
}

// Refreshes only the Value column after a search. The targets stay, so the user can compare them
// or run again.
void TShapeByNumbers::UpdateGridVars()
{
  TXRay* x = theXRay;
  if (!x) return;
  x->TransferTo();
  const std::vector<TXRVariable*> variables = GridVariables();
  for (size_t r = 0; r < variables.size() && int(r) < StringGrid1->rowCount(); ++r)
    if (QTableWidgetItem* item = StringGrid1->item(int(r), 1)) item->setText(Q(variables[r]->Text(x, -1)));
}

void TShapeByNumbers::FillFromButClick()
{
  TXRay* x = theXRay;
  const int chosen = AllDatasetsCB->currentIndex();
  if (!x || chosen < 0 || size_t(chosen) >= fillSources_.size()) return;
  TRadiograph* source = fillSources_[size_t(chosen)];
  if (!source || !source->xRType) return;
  // The analysis is looked up by name in the source's own type, as its element objects are not
  // those of the open tracing.
  auto* analysis =
      ElementNamed<TXRAnalysis>(source->xRType->Analyses, AnalysesCB->currentText().toStdString());
  if (!analysis) return;
  source->TransferTo();
  const std::vector<TXRVariable*> variables = ShownVariables(*analysis);
  // Rows are paired by position, not by variable name, and the shorter of the two lists sets the
  // end.
  for (size_t r = 0; r < variables.size() && int(r) < StringGrid1->rowCount(); ++r)
    if (QTableWidgetItem* item = StringGrid1->item(int(r), 2)) item->setText(Q(variables[r]->Text(x, -1)));
  // Undoes the switch to the source made above, so later work finds the open radiograph's data in
  // place.
  x->TransferTo();
}

void TShapeByNumbers::PCAsCBChange()
{
  NumPCsUseCB->clear();
  TXRay* x = theXRay;
  if (!x || !x->xRType) return;
  auto* model = ElementNamed<TXRPCA>(x->xRType->PCAs, PCAsCB->currentText().toStdString());
  const int n = model ? model->NumOfPCs() : 0;
  // Item i - 1 reads i, so the index plus one is the number of components. A model with 5 gives 1
  // to 5 and starts at index 4, using all of them; without a model the box stays empty.
  for (int i = 1; i <= n; ++i) NumPCsUseCB->addItem(QString::number(i));
  if (n > 0) NumPCsUseCB->setCurrentIndex(n - 1);
}

void TShapeByNumbers::EnableDisable()
{
  // The close command stays: a close asked during a search waits for its end (done), and
  // changing the window's flags would hide the dialog, ending its modal loop mid-search.
  for (QWidget* w : tagged_) w->setEnabled(!Reshaping);
  if (Reshaping) {
    OKBut->setText(QStringLiteral("Cancel"));
    return;
  }
  OKBut->setText(QStringLiteral("&Reshape"));
  // Narrows what the loop above has just enabled to the controls of the chosen mode.
  const bool individual = IndividualPtsRB->isChecked();
  PointsRG->setEnabled(individual);
  for (QWidget* w : std::initializer_list<QWidget*>{PCAsCB, MaxPCLbl, PCAmaxZ, NumPCsLbl, NumPCsUseCB})
    w->setEnabled(!individual);
}

void TShapeByNumbers::GetValidVars()
{
  // Taking the focus and the current cell away from the grid closes an open editor and commits its
  // text; otherwise a target still being typed would be missed.
  OKBut->setFocus();
  StringGrid1->setCurrentIndex(QModelIndex());
  ValidVars.clear();
  TXRay* x = theXRay;
  if (!x) return;
  x->TransferTo();
  const std::vector<TXRVariable*> variables = GridVariables();
  for (size_t r = 0; r < variables.size() && int(r) < StringGrid1->rowCount(); ++r) {
    QTableWidgetItem* cell = StringGrid1->item(int(r), 2);
    double target = 0, value = 0;
    // A row counts only if its target reads as a finite number and the variable has a value now;
    // other rows are left out without a message. The current value is fetched just for that test.
    if (cell && UserNumber(cell->text(), target) && ShownValue(*variables[r], *x, value))
      ValidVars.push_back({variables[r], float(target)});
  }
}

bool TShapeByNumbers::StepShown()
{
  // The step goes first, so a Cancel click handled during it has already cleared Reshaping when
  // the flag is read.
  return LongProcessStep(nullptr, 0) && Reshaping;
}

void TShapeByNumbers::OKButClick()
{
  // A click during a search arrives inside the first click's call. It only sets the flags; the
  // outer call then leaves the search and does the recording.
  if (Reshaping) {
    Reshaping = false;
    LongProcessStop = true;
    return;
  }
  GetValidVars();
  TXRay* x = theXRay;
  if (!x || ValidVars.empty()) {
    Message(QStringLiteral("No measurements available."));
    return;
  }
  // Set only after the checks, so a refused start leaves the dialog idle and closable.
  Reshaping = true;
  EnableDisable();
  auto snapshot = TMovement::BuildSnapshot(mSnapshot);
  // The undo coordinates must be saved before the search moves anything; the redo ones are saved
  // after it.
  x->SaveTransformCoords(snapshot->undoPList);
  TUniformRandom random(ClockSeed());
  TShapeSearch search(*x, ValidVars, random, MovedPoints);
  search.goOn = [this] { return StepShown(); };
  search.stepTaken = [this] {
    if (host_.drawDisplay) host_.drawDisplay();
  };
  {
    // The scope ends with this block, before Completed opens its own dialog.
    const TLongRunScope scope(this, nullptr, nullptr, false);
    try {
      if (IndividualPtsRB->isChecked())
        DoIndividualCalc(search);
      else
        DoPCACalc(search);
    } catch (const std::exception& e) {
      // The search ends; the steps taken stay and are recorded below.
      MainServices().PostToConsole(e.what(), 2, -1);
    }
  }
  // Reached after a finished, a cancelled or a failed search alike, so the steps already taken can
  // be undone.
  x->SetDirty(true, d_Radiograph_PointTransform, "");
  // Must be cleared before the reject below, which done would otherwise put off again.
  Reshaping = false;
  EnableDisable();
  x->SaveTransformCoords(snapshot->redoPList);
  if (host_.keepMovement) host_.keepMovement(*snapshot, *x);
  UpdateGridVars();
  Completed();
  if (closeAsked_) {
    closeAsked_ = false;
    reject();
  }
}

void TShapeByNumbers::DoIndividualCalc(TShapeSearch& search)
{
  // OKButClick has checked theXRay, and ValidVars cannot be filled without a type, so neither is
  // tested again here.
  TXRay& x = *theXRay;
  std::vector<TXRayElement*> candidates;
  if (PointsSelectedRB->isChecked())
    candidates = x.CollectPoints();
  else
    for (TDigPoint* p : x.xRType->digPointPartial({dk_Preset})) candidates.push_back(p);
  if (candidates.empty()) {
    Message(QStringLiteral("No points available."));
    return;
  }
  search.MoveIndividualPoints(candidates);
}

void TShapeByNumbers::DoPCACalc(TShapeSearch& search)
{
  TXRay& x = *theXRay;
  if (PCAsCB->count() == 0) {
    Message(QStringLiteral("No Shapes available."));
    return;
  }
  auto* model = ElementNamed<TXRPCA>(x.xRType->PCAs, PCAsCB->currentText().toStdString());
  if (!model || !model->dataValid()) {
    Message(QStringLiteral("Shape data are not valid."));
    return;
  }
  // With nothing chosen the index is -1, and the first value is used.
  const double maxZ = MaxZValues[size_t(std::max(PCAmaxZ->currentIndex(), 0))];
  // Index 2 means 3 components; with no choice, all the model's components are used.
  const int32_t components =
      NumPCsUseCB->currentIndex() >= 0 ? NumPCsUseCB->currentIndex() + 1 : model->NumOfPCs();
  search.MoveInShapeSpace(*model, maxZ, components);
}

void TShapeByNumbers::Completed()
{
  TXRay* x = theXRay;
  EndForm->PointsLB->clear();
  for (TXRayElement* p : MovedPoints) EndForm->PointsLB->addItem(Q(p->name));
  EndForm->CenterInOwner();
  // Any way out of the end dialog other than accepting leaves the selection and the points as the
  // search left them.
  if (EndForm->exec() != QDialog::Accepted || !x) return;
  switch (EndForm->ButtonClicked) {
    case TShapeNumEndFrm::SelectPoints:
      x->currentArea = MovedPoints;
      break;
    case TShapeNumEndFrm::SelectUnaffected:
      x->currentArea = MovedPoints;
      // Starts from the moved points just selected and turns the selection round.
      x->SelectInverse();
      break;
    case TShapeNumEndFrm::DeleteUnaffected:
      // The selection is cleared first, so it holds no point that is about to become invalid.
      x->SelectNone();
      x->TransferTo();
      // Points stay in the list and are only marked invalid: with 10 points of which 3 moved, 7
      // are marked.
      for (const auto& e : x->xRType->DigPoints)
        if (std::find(MovedPoints.begin(), MovedPoints.end(), e.get()) == MovedPoints.end())
          static_cast<TDigPoint&>(*e).SetValid(false);
      // Derived points and variables are reset after the marking and before TransferFrom, so that
      // what is handed back to the radiograph reflects the points now invalid.
      x->xRType->ResetDerPoints();
      x->xRType->ResetVariables();
      x->TransferFrom();
      x->SetDirty(true, d_Radiograph_PointDeleted, "");
      break;
    default:
      return;
  }
  x->UpdateMarkers();
  if (host_.drawDisplay) host_.drawDisplay();
}

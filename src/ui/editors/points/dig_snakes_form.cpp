/*
 * Builds the form for editing one curve's points, relocation settings, description and symmetry
 * pair, and turns control events into edits of that curve. MainCBChange loads the current curve
 * into the controls with loading_ raised, so handlers set off by the loading itself do not write
 * back. A handler fetches the curve through Curve(), passes it with theXRType to an edit function,
 * then reloads the form or redraws where the result has to show. Edits that can be undone call
 * SaveToUndo first, which keeps a single snapshot in undo_; the three Undo buttons all restore
 * that one.
 */
#include "ui/editors/points/dig_snakes_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "document/elements/tracing_windows.h"
#include "document/patient/image_plane.h"
#include "document/patient/surface_projector.h"
#include "document/traced/dig_snake.h"
#include "document/traced/dig_snake_edits.h"
#include "document/tracing/xray_type.h"
#include "framework/program/services.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/task_message.h"
#include "ui/editors/widgets/editor_controls.h"
#include "ui/editors/widgets/template_names.h"
#include "ui/editors/widgets/up_down.h"

namespace {

// The curve stores its hot zone as a whole number of tenths of a millimetre, while the edit shows
// millimetres: a stored 25 is shown as 2.5, and a typed 2.5 is stored as 25.
constexpr double kDigSnakesFormUnitsPerMM = 10.0;

QPushButton* SnakeButton(QWidget* parent, const char* name, const char* caption)
{
  return Named(new QPushButton(QString::fromUtf8(caption), parent), name);
}

// Accepts a mesh, an isosurface, an image plane or a slice plane, and refuses null before asking
// for a projector. This is wider than RelocateClick, which takes just an image plane or a mesh,
// depending on the relocation kind.
bool IsProjectionTarget(TRadChild* ref)
{
  return ref && (MeshProjectorOf(ref) || IsosurfaceProjectorOf(ref) || ImagePlaneOf(ref) ||
                 SlicePlaneProjectorOf(ref));
}

}  // namespace

TDigSnakesForm::TDigSnakesForm(QWidget* owner) : TTemplateForm(owner), undo_(new TDigSnake)
{
  setObjectName(QStringLiteral("DigSnakesForm"));
  setWindowTitle(QStringLiteral("Curves"));
  theElementType = xrDigSnake;
  SetHelpContext(124);
  RearrangeBut->hide();

  PageControl1 = Named(new QTabWidget(ClientArea()), "PageControl1");
  auto* client = new QVBoxLayout(ClientArea());
  client->setContentsMargins(0, 0, 0, 0);
  client->addWidget(PageControl1);

  // Definition.
  auto* definition = Named(new QWidget, "TabDefinition");
  PageControl1->addTab(definition, QStringLiteral("Definition"));
  auto* numLabel = Named(new QLabel(QStringLiteral("Nu&mber of points:"), definition), "NumLabel");
  NumPointsEd = Named(new QLineEdit(definition), "NumPointsEd");
  NumPointsEd->setToolTip(QStringLiteral("Type number of points, then hit Enter"));
  numLabel->setBuddy(NumPointsEd);
  UpDownNum = Named(new TUpDown(definition), "UpDownNum");
  UpDownNum->setRange(2, MaxCurvePoints);
  UpDownNum->Associate(NumPointsEd);
  auto* help = Named(new QLabel(QStringLiteral("Use the Digitiser tool to add points to the curve. "
                                               "At least two points are required."),
                                definition),
                     "HelpLabel");
  help->setWordWrap(true);
  IsClosedCB = Named(new QCheckBox(QStringLiteral("&Closed curve"), definition), "IsClosedCB");
  DeleteLastBut = SnakeButton(definition, "DeleteLastBut", "Delete &Last");
  ClearAllBut = SnakeButton(definition, "ClearAllBut", "&Clear All");
  RedistributeBut = SnakeButton(definition, "RedistributeBut", "&Redistribute");
  ProjectBut = SnakeButton(definition, "ProjectBut", "Project");
  UndoBut = SnakeButton(definition, "UndoBut", "&Undo");
  auto* defGrid = new QGridLayout(definition);
  defGrid->addWidget(numLabel, 0, 0);
  auto* numRow = new QHBoxLayout;
  numRow->setSpacing(0);
  numRow->addWidget(NumPointsEd);
  numRow->addWidget(UpDownNum);
  defGrid->addLayout(numRow, 0, 1);
  defGrid->addWidget(help, 1, 0, 1, 3);
  defGrid->addWidget(IsClosedCB, 2, 0, 1, 2);
  defGrid->addWidget(DeleteLastBut, 0, 2);
  defGrid->addWidget(ClearAllBut, 2, 2);
  defGrid->addWidget(RedistributeBut, 3, 2);
  defGrid->addWidget(ProjectBut, 4, 2);
  defGrid->addWidget(UndoBut, 5, 2);

  // Relocate.
  auto* relocate = Named(new QWidget, "TabRelocate");
  PageControl1->addTab(relocate, QStringLiteral("Relocate"));
  auto* refineLabel = Named(new QLabel(QStringLiteral("&Relocation:"), relocate), "RefineLabel");
  RefineTypeCB = Named(new QComboBox(relocate), "RefineTypeCB");
  refineLabel->setBuddy(RefineTypeCB);
  // The page order None, ImageGradient, LoopConstrict must match both the entries FormShow puts in
  // RefineTypeCB and the values 0 to 2 of relocateKind, because MainCBChange uses one number as
  // the index for all of them.
  RelocatePages = Named(new QStackedWidget(relocate), "RelocatePages");
  RelocatePages->addWidget(Named(new QWidget, "None"));
  auto* gradient = Named(new QWidget, "ImageGradient");
  RelocatePages->addWidget(gradient);
  auto* hotLabel = Named(new QLabel(QStringLiteral("&Hot zone (mm):"), gradient), "HotZoneLabel");
  HotZoneEd = Named(new QLineEdit(gradient), "HotZoneEd");
  hotLabel->setBuddy(HotZoneEd);
  HotZoneUD = Named(new TUpDown(gradient), "HotZoneUD");
  // The spinner moves in whole millimetres, so finer values such as 2.5 can be entered only by
  // typing.
  HotZoneUD->setRange(0, 10);
  HotZoneUD->Associate(HotZoneEd);
  auto* transLabel = Named(new QLabel(QStringLiteral("&Transition:"), gradient), "TransLabel");
  TransCB = Named(new QComboBox(gradient), "TransCB");
  MakeTransitionCombo(TransCB);
  transLabel->setBuddy(TransCB);
  auto* biasLabel = Named(new QLabel(QStringLiteral("Lock &bias:"), gradient), "LockBiasLabel");
  LockBiasEd = Named(new QLineEdit(gradient), "LockBiasEd");
  biasLabel->setBuddy(LockBiasEd);
  LockBiasUD = Named(new TUpDown(gradient), "LockBiasUD");
  LockBiasUD->setRange(-100, 100);
  LockBiasUD->setSingleStep(10);
  LockBiasUD->Associate(LockBiasEd);
  RelocateBut = SnakeButton(gradient, "RelocateBut", "Relocate");
  SetControlHint(RelocateBut, QStringLiteral("Relocate curve|Relocate current curve."));
  UndoGradientBut = SnakeButton(gradient, "UndoGradientBut", "&Undo");
  auto* gradGrid = new QGridLayout(gradient);
  gradGrid->addWidget(hotLabel, 0, 0);
  auto* hotRow = new QHBoxLayout;
  hotRow->setSpacing(0);
  hotRow->addWidget(HotZoneEd);
  hotRow->addWidget(HotZoneUD);
  gradGrid->addLayout(hotRow, 0, 1);
  gradGrid->addWidget(transLabel, 1, 0);
  gradGrid->addWidget(TransCB, 1, 1);
  gradGrid->addWidget(biasLabel, 2, 0);
  auto* biasRow = new QHBoxLayout;
  biasRow->setSpacing(0);
  biasRow->addWidget(LockBiasEd);
  biasRow->addWidget(LockBiasUD);
  gradGrid->addLayout(biasRow, 2, 1);
  gradGrid->addWidget(RelocateBut, 0, 2);
  gradGrid->addWidget(UndoGradientBut, 1, 2);
  auto* loop = Named(new QWidget, "LoopConstrict");
  RelocatePages->addWidget(loop);
  RelocateLoopBut = SnakeButton(loop, "RelocateLoopBut", "Relocate");
  UndoLoopBut = SnakeButton(loop, "UndoLoopBut", "&Undo");
  auto* loopRow = new QVBoxLayout(loop);
  loopRow->addWidget(RelocateLoopBut);
  loopRow->addWidget(UndoLoopBut);
  loopRow->addStretch();
  auto* relColumn = new QVBoxLayout(relocate);
  auto* relTop = new QHBoxLayout;
  relTop->addWidget(refineLabel);
  relTop->addWidget(RefineTypeCB, 1);
  relColumn->addLayout(relTop);
  relColumn->addWidget(RelocatePages, 1);

  // Misc.
  auto* misc = Named(new QWidget, "TabMisc");
  PageControl1->addTab(misc, QStringLiteral("Misc"));
  auto* descLabel = Named(new QLabel(QStringLiteral("D&escription:"), misc), "DescriptionLabel");
  DescriptionMemo = Named(new QPlainTextEdit(misc), "DescriptionMemo");
  MakeSingleParagraphMemo(DescriptionMemo);
  // The filter lets eventFilter see the memo lose focus, which is when the description is stored.
  DescriptionMemo->installEventFilter(this);
  descLabel->setBuddy(DescriptionMemo);
  auto* symLabel = Named(new QLabel(QStringLiteral("Symmetry pair:"), misc), "SymmetryLabel");
  SymmetryCB = Named(new QComboBox(misc), "SymmetryCB");
  SetSortedCombo(SymmetryCB);
  auto* miscGrid = new QGridLayout(misc);
  miscGrid->addWidget(descLabel, 0, 0);
  miscGrid->addWidget(DescriptionMemo, 1, 0, 1, 2);
  miscGrid->addWidget(symLabel, 2, 0);
  miscGrid->addWidget(SymmetryCB, 2, 1);

  connect(DeleteLastBut, &QPushButton::clicked, this, [this] { DeleteLastClick(); });
  connect(ClearAllBut, &QPushButton::clicked, this, [this] { ClearAllClick(); });
  connect(NumPointsEd, &QLineEdit::returnPressed, this, [this] { NumberOfPoints(true); });
  // NumberOfPoints does not test loading_ itself, so the test sits here, to keep a position set
  // while a curve is loaded from being taken as a request to change the number of points.
  connect(UpDownNum, &TUpDown::Clicked, this, [this] {
    if (!loading_) NumberOfPoints(false);
  });
  connect(RedistributeBut, &QPushButton::clicked, this, [this] { RedistributeClick(); });
  connect(IsClosedCB, &QCheckBox::toggled, this, [this] { IsClosedClick(); });
  connect(ProjectBut, &QPushButton::clicked, this, [this] { ProjectClick(); });
  // Qt emits activated only when the user picks an entry, whereas textChanged and toggled also
  // fire when code sets the control. The handlers on those two signals therefore depend on
  // loading_ to ignore the values MainCBChange fills in.
  connect(RefineTypeCB, &QComboBox::activated, this, [this] { RefineTypeChange(); });
  connect(HotZoneEd, &QLineEdit::textChanged, this, [this] { HotZoneChange(); });
  connect(LockBiasEd, &QLineEdit::textChanged, this, [this] { LockBiasChange(); });
  connect(TransCB, &QComboBox::activated, this, [this] { TransitionChange(); });
  connect(SymmetryCB, &QComboBox::activated, this, [this] { SymmetryChange(); });
  for (QPushButton* b : {RelocateBut, RelocateLoopBut})
    connect(b, &QPushButton::clicked, this, [this] { RelocateClick(); });
  for (QPushButton* b : {UndoBut, UndoGradientBut, UndoLoopBut})
    connect(b, &QPushButton::clicked, this, [this] { UndoClick(); });
}

TDigSnakesForm::~TDigSnakesForm() = default;

// The list is cleared first so that showing the form again does not double the entries, and it is
// filled before the base class runs, since selecting a kind in an empty combo box would select
// nothing. Setting index 0 does not emit activated, so no curve is changed here.
void TDigSnakesForm::FormShow()
{
  RefineTypeCB->clear();
  RefineTypeCB->addItems({QStringLiteral("None"), QStringLiteral("Image Gradient"),
                          QStringLiteral("Loop Constriction")});
  RefineTypeCB->setCurrentIndex(0);
  TTemplateForm::FormShow();
}

// Gives null when there is no current element or when it is not a TDigSnake, so callers must test
// the result before using it.
TDigSnake* TDigSnakesForm::Curve() const
{
  return dynamic_cast<TDigSnake*>(CurrentElement());
}

// Loads the current curve into the controls, and also serves as the refresh after an edit that
// alters what they show. Without a curve it disables the controls instead; both paths lower
// loading_ again and redraw the display.
void TDigSnakesForm::MainCBChange(QObject*)
{
  loading_ = true;
  TDigSnake* c = Curve();
  if (!c) {
    DisableAllButNew();
  } else {
    // Clamped because the value indexes both the combo box and the pages: a stored 5 would select
    // the last entry, 2, rather than none.
    const int kind = std::clamp(c->relocateKind, 0, 2);
    RefineTypeCB->setCurrentIndex(kind);
    RelocatePages->setCurrentIndex(kind);
    TakeCurveForEditing(*c);
    EnableAll();
    const int n = int(c->activePoints.size());
    UpDownNum->SetPosition(n);
    NumPointsEd->setText(QString::number(n));
    // The count can be changed only once the curve has two points. With one point both controls
    // are disabled, and adding a second through AddCurvePoint reloads the form and enables them.
    NumPointsEd->setEnabled(n > 1);
    UpDownNum->setEnabled(n > 1);
    // Shown with the decimal it may carry, so that what is shown is what is stored.
    HotZoneEd->setText(FormatHundredths(c->hotZone / kDigSnakesFormUnitsPerMM));
    // The spinner holds whole millimetres, so the value is rounded here. Under the default
    // rounding mode halves go to the even number: a stored 25 gives position 2, and 35 gives 4.
    HotZoneUD->SetPosition(int(std::nearbyint(c->hotZone / kDigSnakesFormUnitsPerMM)));
    // While loading, HotZoneChange returns before it reaches its own marking, so a mark left by
    // invalid text typed earlier has to be cleared here. The same holds for the lock bias below.
    MarkEditValid(HotZoneEd, true);
    TransCB->setCurrentIndex(std::clamp(c->edgeTrans, 0, 2));
    LockBiasEd->setText(QString::number(c->lockBias));
    LockBiasUD->SetPosition(c->lockBias);
    MarkEditValid(LockBiasEd, true);
    IsClosedCB->setChecked(c->isClosed);
    DescriptionMemo->setPlainText(Q(c->description));
    FillCBNames(SymmetryCB, theXRType->DigSnakes);
    InsertFirstAndSelect(SymmetryCB, QStringLiteral("<none>"), c->symmetryPair);
  }
  loading_ = false;
  MainServices().DrawDisplay();
}

void TDigSnakesForm::AddCurvePoint(double X, double Y, double Z)
{
  TDigSnake* c = Curve();
  if (!c) return;
  SaveToUndo();
  AppendCurvePoint(*theXRType, *c, X, Y, Z);
  MainCBChange(nullptr);
}

// Overwrites the previous snapshot, so there is one level of undo. It must run before the curve is
// changed, or Undo would bring back the changed state.
void TDigSnakesForm::SaveToUndo()
{
  if (TDigSnake* c = Curve()) undo_->CopyFrom(c);
}

void TDigSnakesForm::DeleteLastClick()
{
  TDigSnake* c = Curve();
  // An empty curve is turned away before the snapshot is taken. After Clear All, a click on Delete
  // Last thus leaves the snapshot alone, and Undo can still bring the cleared points back.
  if (!c || c->activePoints.empty()) return;
  SaveToUndo();
  DeleteLastCurvePoint(*theXRType, *c);
  MainCBChange(nullptr);
}

void TDigSnakesForm::ClearAllClick()
{
  TDigSnake* c = Curve();
  if (!c) return;
  SaveToUndo();
  ClearCurvePoints(*theXRType, *c);
  MainCBChange(nullptr);
}

// Enter in the edit passes true and the spinner passes false. Typed text that is not a number
// falls back to the spinner's position, and the reload then puts the resulting count back into the
// edit.
void TDigSnakesForm::NumberOfPoints(bool fromEdit)
{
  TDigSnake* c = Curve();
  if (!c) return;
  SaveToUndo();
  int n = UpDownNum->Position();
  if (fromEdit)
    if (std::optional<int> typed = ParseLocalInt(NumPointsEd->text())) n = *typed;
  SetCurvePointCount(*theXRType, *c, n);
  MainCBChange(nullptr);
}

void TDigSnakesForm::RedistributeClick()
{
  TDigSnake* c = Curve();
  if (!c) return;
  SaveToUndo();
  RedistributeCurve(*theXRType, *c);
  MainCBChange(nullptr);
}

void TDigSnakesForm::IsClosedClick()
{
  TDigSnake* c = Curve();
  // Loading a curve sets the check box and so fires toggled; without the loading_ test that would
  // edit the curve and start a second load inside the first.
  if (loading_ || !c) return;
  SetCurveClosed(*theXRType, *c, IsClosedCB->isChecked());
  MainCBChange(nullptr);
}

void TDigSnakesForm::ProjectClick()
{
  TDigSnake* c = Curve();
  TRadChild* ref = TracingContext().ReferenceObject();
  // Checked before the snapshot, so a click without a usable reference object changes neither the
  // curve nor what Undo restores.
  if (!c || !IsProjectionTarget(ref)) return;
  const TWaitCursor wait;
  SaveToUndo();
  ProjectCurve(*theXRType, *c, ref);
  // A redraw is enough here, since the form has no control that shows point coordinates.
  MainServices().DrawDisplay();
}

void TDigSnakesForm::RelocateClick()
{
  TDigSnake* c = Curve();
  if (!c) return;
  // The result selects the case: 0 means there is nothing to relocate onto and the click is
  // ignored, 1 asks for an image, and other values ask for a mesh.
  const int32_t needs = c->RelocateObjectRequired();
  if (needs == 0) return;
  const bool wantsImage = needs == 1;
  // A suitable object becomes the reference object when the current one is not.
  TRadChild* ref = TracingContext().ReferenceOfClass(needs);
  const bool suitable =
      ref && (wantsImage ? ImagePlaneOf(ref) != nullptr : MeshProjectorOf(ref) != nullptr);
  // The refusal comes before SaveToUndo, so the snapshot of the last real edit survives it.
  if (!suitable) {
    ShowTaskMessage(this, QStringLiteral("Cannot relocate curve points"),
                    wantsImage ? QStringLiteral("Set an Image as the Reference Object.")
                               : QStringLiteral("Set a Mesh as the Reference Object."),
                    tdiNone, tcbClose, tcbClose);
    return;
  }
  // Both locals live until the function returns, so they also span the redraw at the end.
  const TSearchSegmentsShown segments;
  const TWaitCursor wait;
  SaveToUndo();
  RelocateCurve(*theXRType, *theXRType, *c, ref);
  MainServices().DrawDisplay();
}

void TDigSnakesForm::RefineTypeChange()
{
  TDigSnake* c = Curve();
  if (loading_ || !c) return;
  // The page is not switched here; the reload does that from the stored kind, which keeps combo
  // box, page and curve in step.
  SetCurveRelocation(*theXRType, *c, RefineTypeCB->currentIndex());
  MainCBChange(nullptr);
}

// Runs on each change of the text. It does not reload the form, because that would rewrite the
// edit while the user is still typing; text that is out of range or not a number is only marked,
// and the stored value stays.
void TDigSnakesForm::HotZoneChange()
{
  TDigSnake* c = Curve();
  if (loading_ || !c) return;
  SaveToUndo();
  const std::optional<double> mm = ParseLocalReal(HotZoneEd->text());
  const bool valid = mm && *mm >= 0 && *mm <= 10;
  // Rounds to the nearest tenth: 2.34 mm becomes 23.4 and is stored as 23, which shows as 2.3 at
  // the next load. The accepted 0 to 10 mm give 0 to 100.
  if (valid) SetCurveHotZone(*theXRType, *c, int(std::nearbyint(*mm * kDigSnakesFormUnitsPerMM)));
  MarkEditValid(HotZoneEd, valid);
}

// Works like HotZoneChange, but takes whole numbers from -100 to 100 and stores them unscaled.
void TDigSnakesForm::LockBiasChange()
{
  TDigSnake* c = Curve();
  if (loading_ || !c) return;
  SaveToUndo();
  const std::optional<int> bias = ParseLocalInt(LockBiasEd->text());
  const bool valid = bias && *bias >= -100 && *bias <= 100;
  if (valid) SetCurveLockBias(*theXRType, *c, *bias);
  MarkEditValid(LockBiasEd, valid);
}

void TDigSnakesForm::TransitionChange()
{
  TDigSnake* c = Curve();
  if (loading_ || !c) return;
  SaveToUndo();
  SetCurveTransition(*theXRType, *c, TransCB->currentIndex());
}

void TDigSnakesForm::SymmetryChange()
{
  TDigSnake* c = Curve();
  if (loading_ || !c) return;
  SetCurveSymmetryPair(*theXRType, *c,
                       dynamic_cast<TDigSnake*>(theXRType->FindElement(
                           SymmetryCB->currentText().toStdString(), xrDigSnake)));
  MainCBChange(nullptr);
}

// The state being replaced is not saved, so there is no redo, and a second click restores the same
// snapshot again.
void TDigSnakesForm::UndoClick()
{
  TDigSnake* c = Curve();
  if (!c) return;
  RestoreCurve(*theXRType, *c, *undo_);
  MainCBChange(nullptr);
}

bool TDigSnakesForm::eventFilter(QObject* watched, QEvent* event)
{
  // The description is stored once when the memo loses focus, not on each keystroke. The event is
  // still handed to the base class, so the memo's normal focus handling goes on.
  if (watched == DescriptionMemo && event->type() == QEvent::FocusOut && !loading_) {
    if (TDigSnake* c = Curve()) SetCurveDescription(*theXRType, *c, MemoText(DescriptionMemo));
  }
  return TTemplateForm::eventFilter(watched, event);
}

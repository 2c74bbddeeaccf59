/*
 * Edits the digitized point that is current in the template form, over four tabs: its definition,
 * edge locking, relocation and miscellaneous links. Handlers read a control, convert units or look
 * up a name and pass the result to an edit function of the document. Those that change a kind or a
 * reference then call MainCBChange, which loads the controls from the point again and redraws.
 * While code fills controls, nowChanging is up, so handlers whose signals also fire for changes
 * made by code do not store anything.
 */
#include "ui/editors/points/dig_points_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "document/elements/tracing_windows.h"
#include "document/patient/surface_projector.h"
#include "document/traced/dig_point.h"
#include "document/traced/dig_point_edits.h"
#include "document/traced/dig_point_series.h"
#include "document/tracing/xray_type.h"
#include "framework/program/services.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/owner_drawn_menus.h"
#include "framework/widgets/task_message.h"
#include "ui/editors/points/point_kind_schematic.h"
#include "ui/editors/points/point_kind_table.h"
#include "ui/editors/widgets/editor_controls.h"
#include "ui/editors/widgets/template_names.h"
#include "ui/editors/widgets/up_down.h"

namespace {

// Lengths are stored in tenths of a millimetre: 12.5 typed in a field is stored as 125.
constexpr double kUnitsPerMM = 10.0;
constexpr int kRelocatePasses = 20;

// The row in this list is the stored relocation kind, and the same number indexes kRefineSlots, so
// the order of both tables must stay in step.
const char* const kRelocationCaptions[6] = {"None",
                                            "Direction",
                                            "Repelled",
                                            "Attracted",
                                            "Repelled (many points)",
                                            "Attracted (many points)"};

// The element kinds of the two relocation references of each relocation kind.
const std::array<TElementType, 2> kRefineSlots[6] = {
    {xrNone, xrNone},      {xrAllPoints, xrAllPoints}, {xrAllPoints, xrNone},
    {xrAllPoints, xrNone}, {xrDrawingSnake, xrNone},   {xrDrawingSnake, xrNone}};

QPushButton* Button(QWidget* parent, const char* name, const char* caption)
{
  return Named(new QPushButton(QString::fromUtf8(caption), parent), name);
}

QLabel* PointLabel(QWidget* parent, const char* name, const char* caption)
{
  return Named(new QLabel(QString::fromUtf8(caption), parent), name);
}

// Sorting suits lists of element names. A combo whose row number carries a meaning, such as
// RefineTypeCB, has to stay unsorted.
QComboBox* Combo(QWidget* parent, const char* name, bool sorted = false)
{
  auto* combo = Named(new QComboBox(parent), name);
  if (sorted) SetSortedCombo(combo);
  return combo;
}

// Splits the captions at the bars and pads them to three, so callers can index 0 to 2 without a
// test. Splitting an empty text gives one empty entry, which is padded in the same way.
QStringList AuxLabels(TDigPointKind kind)
{
  QStringList labels = QString::fromStdString(KindAuxLabels(kind)).split('|');
  while (labels.size() < 3) labels << QString();
  return labels;
}

}  // namespace

// Builds the four tabs, then connects most of the signals. Two sorts of signals are used. The
// combos report activated, which Qt sends only for a choice by the user, so many of their handlers
// need no guard. Text fields and check boxes report textChanged and toggled, which also fire when
// code sets them, so their handlers test nowChanging. A control moved from one sort to the other
// needs its handler looked at too.
TDigPointsForm::TDigPointsForm(QWidget* owner) : TTemplateForm(owner)
{
  setObjectName(QStringLiteral("DigPointsForm"));
  setWindowTitle(QStringLiteral("Digitized Points"));
  theElementType = xrDigPoint;
  SetHelpContext(133);
  RearrangeBut->hide();

  PageControl1 = Named(new QTabWidget(ClientArea()), "PageControl1");
  auto* client = new QVBoxLayout(ClientArea());
  client->setContentsMargins(0, 0, 0, 0);
  client->addWidget(PageControl1);

  // Definition.
  auto* def = Named(new QWidget, "TabDefinition");
  PageControl1->addTab(def, QStringLiteral("De&finition"));
  auto* defGrid = new QGridLayout(def);
  auto* kindLabel = PointLabel(def, "DigKindLabel", "&Type:");
  DigKindCB = Combo(def, "DigKindCB");
  kindLabel->setBuddy(DigKindCB);
  defGrid->addWidget(kindLabel, 0, 0);
  defGrid->addWidget(DigKindCB, 0, 1);
  const char* slotCombos[5] = {"DigCB1", "DigCB2", "DigCB3", "DigCB4", "DigCB5"};
  const char* slotLabels[5] = {"DigLblP1", "DigLblP2", "DigLblP3", "DigLblP4", "DigLblP5"};
  for (int i = 0; i < 5; ++i) {
    DigLblP[i] = PointLabel(def, slotLabels[i], "");
    DigCB[i] = Combo(def, slotCombos[i], true);
    DigLblP[i]->setBuddy(DigCB[i]);
    defGrid->addWidget(DigLblP[i], 1 + i, 0);
    defGrid->addWidget(DigCB[i], 1 + i, 1);
    connect(DigCB[i], &QComboBox::activated, this, [this, i] { SlotChange(i); });
  }
  const char* auxEdits[3] = {"DigAux1", "DigAux2", "DigAux3"};
  const char* auxLabels[3] = {"DigAuxLbl1", "DigAuxLbl2", "DigAuxLbl3"};
  for (int i = 0; i < 3; ++i) {
    DigAuxLbl[i] = PointLabel(def, auxLabels[i], "");
    DigAux[i] = Named(new QLineEdit(def), auxEdits[i]);
    DigAuxLbl[i]->setBuddy(DigAux[i]);
    DigAux[i]->installEventFilter(this);
    defGrid->addWidget(DigAuxLbl[i], 6 + i, 0);
    defGrid->addWidget(DigAux[i], 6 + i, 1);
    connect(DigAux[i], &QLineEdit::textChanged, this, [this, i] { AuxChange(i); });
  }
  CheckBoxAux2 = Named(new QCheckBox(def), "CheckBoxAux2");
  // Shares its grid cell with the second number edit (row 6 + 1). LoadAux shows at most one of the
  // two.
  defGrid->addWidget(CheckBoxAux2, 7, 1);
  is2DBut = Named(new QCheckBox(QStringLiteral("2D Locked on XY"), def), "is2DBut");
  is2DBut->setToolTip(QStringLiteral("2D point locked on XY plane (Z = 0). Right-click for menu."));
  is2DBut->setContextMenuPolicy(Qt::CustomContextMenu);
  Is2DMenu = new QMenu(this);
  connect(Is2DMenu->addAction(QStringLiteral("Set All to This Value")), &QAction::triggered, this,
          [this] { SetAllIs3D(); });
  connect(is2DBut, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { Is2DMenu->popup(is2DBut->mapToGlobal(at)); });
  defGrid->addWidget(is2DBut, 9, 0, 1, 2);
  RecalculateBut = Button(def, "RecalculateBut", "Recalculate");
  RecalculateAllBut = Button(def, "RecalculateAllBut", "Recalculate All");
  DistributeBut = Button(def, "DistributeBut", "Distribute");
  DistributeMenu = new QMenu(this);
  const char* distribute[4] = {"Distribute Along Whole Curve", "Space at Start", "Space at End",
                               "Space at Both Sides"};
  // The position in the list is the option number handed to DistributeWalkSeries, so the captions
  // cannot be reordered on their own.
  for (int option = 0; option < 4; ++option)
    connect(DistributeMenu->addAction(QString::fromUtf8(distribute[option])), &QAction::triggered,
            this, [this, option] { DistributeClick(option); });
  DistributeBut->setMenu(DistributeMenu);
  OpenGLPaintBox = Named(new TPointKindSchematic(def), "OpenGLPaintBox");
  OpenGLPaintBox->setToolTip(QStringLiteral("Click to stop/start animation."));
  // Asked by the picture to decide whether it turns: only while this form is the template's active
  // editor.
  OpenGLPaintBox->turns = [this] {
    return theXRType && EditorLink() && theXRType->theActiveTypeDlg == EditorLink();
  };
  auto* defButtons = new QVBoxLayout;
  defButtons->addWidget(OpenGLPaintBox);
  defButtons->addWidget(RecalculateBut);
  defButtons->addWidget(RecalculateAllBut);
  defButtons->addWidget(DistributeBut);
  defButtons->addStretch();
  defGrid->addLayout(defButtons, 0, 2, 10, 1);

  // Edge Lock.
  auto* edge = Named(new QWidget, "TabEdgeLock");
  PageControl1->addTab(edge, QStringLiteral("&Edge Lock"));
  auto* edgeGrid = new QGridLayout(edge);
  edgeGrid->addWidget(PointLabel(edge, "AutoEdgeLabel", "Auto Edge Locking:"), 0, 0, 1, 3);
  // Builds one row of label, edit and up-down control. The edit and the control are handed back
  // through the references, which are members of the form, since the handlers and LoadAux use them
  // later.
  auto addUpDownRow = [&](int row, const char* labelName, const char* caption, const char* editName,
                          QLineEdit*& edit, const char* udName, TUpDown*& ud) {
    auto* label = PointLabel(edge, labelName, caption);
    edit = Named(new QLineEdit(edge), editName);
    label->setBuddy(edit);
    ud = Named(new TUpDown(edge), udName);
    ud->Associate(edit);
    auto* line = new QHBoxLayout;
    line->setSpacing(0);
    line->addWidget(edit);
    line->addWidget(ud);
    edgeGrid->addWidget(label, row, 0);
    edgeGrid->addLayout(line, row, 1);
  };
  addUpDownRow(1, "SearchRangeLabel", "Search &Range:", "SearchRangeEd", SearchRangeEd,
               "SearchRangeUD", SearchRangeUD);
  // The limits are in the field's own unit, here whole millimetres, not in stored units.
  SearchRangeUD->setRange(0, 200);
  addUpDownRow(2, "SearchAngleLabel", "Search &Angle:", "SearchAngleEd", SearchAngleEd,
               "SearchAngleUD", SearchAngleUD);
  SearchAngleUD->setRange(0, 360);
  SearchAngleUD->setSingleStep(5);
  auto* cb1Label = PointLabel(edge, "CB1Label", "Point &1:");
  CB1 = Combo(edge, "CB1");
  cb1Label->setBuddy(CB1);
  edgeGrid->addWidget(cb1Label, 3, 0);
  edgeGrid->addWidget(CB1, 3, 1);
  edgeGrid->addWidget(PointLabel(edge, "CB1Help", "(set Point 1 to <none> for Absolute):"), 3, 2);
  auto* cb2Label = PointLabel(edge, "CB2Label", "Point &2:");
  CB2 = Combo(edge, "CB2");
  cb2Label->setBuddy(CB2);
  edgeGrid->addWidget(cb2Label, 4, 0);
  edgeGrid->addWidget(CB2, 4, 1);
  edgeGrid->addWidget(PointLabel(edge, "CB2Help", "(set Point 2 to <Digitiser> for Dynamic):"), 4, 2);
  TransLabel = PointLabel(edge, "TransLabel", "&Transition:");
  TransCB = Combo(edge, "TransCB");
  MakeTransitionCombo(TransCB);
  TransLabel->setBuddy(TransCB);
  edgeGrid->addWidget(TransLabel, 5, 0);
  edgeGrid->addWidget(TransCB, 5, 1);
  CursorOnlyCB =
      Named(new QCheckBox(QStringLiteral("Orientation Cursor only"), edge), "CursorOnlyCB");
  edgeGrid->addWidget(CursorOnlyCB, 6, 0, 1, 2);
  addUpDownRow(7, "LockBiasLabel", "Lock &Bias:", "LockBiasEd", LockBiasEd, "LockBiasUD",
               LockBiasUD);
  LockBiasUD->setRange(-100, 100);
  LockBiasUD->setSingleStep(10);

  // Relocate.
  auto* relocate = Named(new QWidget, "TabRelocate");
  PageControl1->addTab(relocate, QStringLiteral("Relocate"));
  auto* relGrid = new QGridLayout(relocate);
  auto* refineLabel = PointLabel(relocate, "RefineTypeLabel", "&Type:");
  RefineTypeCB = Combo(relocate, "RefineTypeCB");
  refineLabel->setBuddy(RefineTypeCB);
  relGrid->addWidget(refineLabel, 0, 0);
  relGrid->addWidget(RefineTypeCB, 0, 1);
  const char* refineCombos[2] = {"RefinePtsCB1", "RefinePtsCB2"};
  const char* refineLabels[2] = {"RefineLbl1", "RefineLbl2"};
  for (int i = 0; i < 2; ++i) {
    RefineLbl[i] = PointLabel(relocate, refineLabels[i], "");
    RefinePtsCB[i] = Combo(relocate, refineCombos[i], true);
    relGrid->addWidget(RefineLbl[i], 1 + i, 0);
    relGrid->addWidget(RefinePtsCB[i], 1 + i, 1);
    connect(RefinePtsCB[i], &QComboBox::activated, this, [this, i] { RefinePointChange(i); });
  }
  RelocateBut = Button(relocate, "RelocateBut", "Relocate");
  RelocateAllBut = Button(relocate, "RelocateAllBut", "Relocate All");
  relGrid->addWidget(RelocateBut, 3, 0);
  relGrid->addWidget(RelocateAllBut, 3, 1);

  // Misc.
  auto* misc = Named(new QWidget, "TabMisc");
  PageControl1->addTab(misc, QStringLiteral("Misc"));
  auto* miscGrid = new QGridLayout(misc);
  auto* descLabel = PointLabel(misc, "DescriptionLabel", "De&scription:");
  DescriptionMemo = Named(new QPlainTextEdit(misc), "DescriptionMemo");
  MakeSingleParagraphMemo(DescriptionMemo);
  // The description is stored when the memo loses the focus, and eventFilter is where that is
  // noticed.
  DescriptionMemo->installEventFilter(this);
  descLabel->setBuddy(DescriptionMemo);
  miscGrid->addWidget(descLabel, 0, 0);
  miscGrid->addWidget(DescriptionMemo, 1, 0, 1, 3);
  auto* hintLabel = PointLabel(misc, "GraphicsLabel", "&Hint Drawing:");
  GraphicsCB = Combo(misc, "GraphicsCB");
  hintLabel->setBuddy(GraphicsCB);
  miscGrid->addWidget(hintLabel, 2, 0);
  miscGrid->addWidget(GraphicsCB, 2, 1);
  miscGrid->addWidget(PointLabel(misc, "SymmetryLabel", "Symmetry Pair:"), 3, 0);
  SymmetryCB = Combo(misc, "SymmetryCB", true);
  miscGrid->addWidget(SymmetryCB, 3, 1);
  SymmetryPairsBut = Button(misc, "SymmetryPairsBut", "Symmetry Pairs...");
  SymmetryMenu = new QMenu(QStringLiteral("Symmetry Pairs"), this);
  AddMenuTitle(SymmetryMenu, QStringLiteral("Symmetry Pairs"), "SymmetryPairsTitle");
  connect(SymmetryMenu->addAction(QStringLiteral("Find All")), &QAction::triggered, this,
          [this] { FindAllPairs(); });
  connect(SymmetryMenu->addAction(QStringLiteral("Clear All")), &QAction::triggered, this,
          [this] { ClearAllPairs(); });
  SymmetryMenu->addSeparator();
  QAction* showPairs = SymmetryMenu->addAction(QStringLiteral("Show All"));
  // FormShow and ToggleShowAll find the action by this object name and use it without a null test,
  // so the name must be the same in all three places. The same holds for ShowAllSurfaceDirs.
  showPairs->setObjectName(QStringLiteral("ShowAllPairs"));
  showPairs->setCheckable(true);
  // The argument is a bit of PointExtrasMask: 1 for the symmetry pairs, 0 for the surface
  // directions.
  connect(showPairs, &QAction::triggered, this, [this] { ToggleShowAll(1); });
  SymmetryPairsBut->setMenu(SymmetryMenu);
  miscGrid->addWidget(SymmetryPairsBut, 3, 2);
  miscGrid->addWidget(PointLabel(misc, "SurfaceDirLabel", "Surface Direction for Projection:"), 4, 0, 1,
                      3);
  miscGrid->addWidget(PointLabel(misc, "SurfaceFromLabel", "From:"), 5, 0);
  SurfaceDirCB1 = Combo(misc, "SurfaceDirCB1");
  miscGrid->addWidget(SurfaceDirCB1, 5, 1);
  miscGrid->addWidget(PointLabel(misc, "SurfaceToLabel", "To:"), 6, 0);
  SurfaceDirCB2 = Combo(misc, "SurfaceDirCB2");
  miscGrid->addWidget(SurfaceDirCB2, 6, 1);
  SurfaceDirBut = Button(misc, "SurfaceDirBut", "Surface Direction...");
  SurfaceDirMenu = new QMenu(QStringLiteral("Surface Direction"), this);
  AddMenuTitle(SurfaceDirMenu, QStringLiteral("Surface Direction"), "SurfaceDirectionTitle");
  connect(SurfaceDirMenu->addAction(QStringLiteral("Clear All")), &QAction::triggered, this,
          [this] { ClearAllSurfaceDirs(); });
  SurfaceDirMenu->addSeparator();
  QAction* showDirs = SurfaceDirMenu->addAction(QStringLiteral("Show All"));
  showDirs->setObjectName(QStringLiteral("ShowAllSurfaceDirs"));
  showDirs->setCheckable(true);
  connect(showDirs, &QAction::triggered, this, [this] { ToggleShowAll(0); });
  SurfaceDirBut->setMenu(SurfaceDirMenu);
  miscGrid->addWidget(SurfaceDirBut, 6, 2);

  connect(DigKindCB, &QComboBox::activated, this, [this] { KindChange(); });
  connect(CheckBoxAux2, &QCheckBox::toggled, this, [this] { CheckBoxAux2Click(); });
  connect(is2DBut, &QCheckBox::toggled, this, [this] { Is2DClick(); });
  connect(RecalculateBut, &QPushButton::clicked, this, [this] { RecalculateClick(); });
  connect(RecalculateAllBut, &QPushButton::clicked, this, [this] { RecalculateAllClick(); });
  connect(SearchRangeEd, &QLineEdit::textChanged, this, [this] { EdgeRangeChange(); });
  connect(SearchAngleEd, &QLineEdit::textChanged, this, [this] { EdgeAngleChange(); });
  connect(LockBiasEd, &QLineEdit::textChanged, this, [this] { EdgeBiasChange(); });
  connect(TransCB, &QComboBox::activated, this, [this] { TransitionChange(); });
  connect(CursorOnlyCB, &QCheckBox::toggled, this, [this] { CursorOnlyClick(); });
  connect(CB1, &QComboBox::activated, this, [this] { AuxPointChange(0); });
  connect(CB2, &QComboBox::activated, this, [this] { AuxPointChange(1); });
  connect(RefineTypeCB, &QComboBox::activated, this, [this] { RefineTypeChange(); });
  connect(RelocateBut, &QPushButton::clicked, this, [this] { RelocateClick(false); });
  connect(RelocateAllBut, &QPushButton::clicked, this, [this] { RelocateClick(true); });
  connect(GraphicsCB, &QComboBox::activated, this, [this] { GraphicsChange(); });
  connect(SymmetryCB, &QComboBox::activated, this, [this] { SymmetryChange(); });
  connect(SurfaceDirCB1, &QComboBox::activated, this, [this] { SurfaceDirChange(0); });
  connect(SurfaceDirCB2, &QComboBox::activated, this, [this] { SurfaceDirChange(1); });
  DrawMenusByProgram(this);
}

TDigPointsForm::~TDigPointsForm() = default;

void TDigPointsForm::FormShow()
{
  // The flag stays up through the base class's FormShow as well, so controls loaded during the
  // opening store nothing in the point.
  nowChanging = true;
  DigKindCB->clear();
  for (int row = 0; row < KindRowCount(); ++row)
    DigKindCB->addItem(QString::fromStdString(KindCaption(row)), row);
  DigKindCB->setCurrentIndex(0);
  RefineTypeCB->clear();
  for (const char* caption : kRelocationCaptions) RefineTypeCB->addItem(QString::fromUtf8(caption));
  RefineTypeCB->setCurrentIndex(0);
  // The check marks are set from the mask, bit 0 (value 1) for surface directions and bit 1 (value
  // 2) for pairs. setChecked does not send triggered, so ToggleShowAll does not run and flip the
  // mask.
  SurfaceDirMenu->findChild<QAction*>(QStringLiteral("ShowAllSurfaceDirs"))
      ->setChecked(PointExtrasMask & 1);
  SymmetryMenu->findChild<QAction*>(QStringLiteral("ShowAllPairs"))
      ->setChecked(PointExtrasMask & 2);
  TTemplateForm::FormShow();
  nowChanging = false;
}

void TDigPointsForm::FormActivateExtra()
{
  OpenGLPaintBox->update();
}

// Null when no element is current or when it is not a digitized point; the handlers test for that
// before they store anything.
TDigPoint* TDigPointsForm::Point() const
{
  return dynamic_cast<TDigPoint*>(CurrentElement());
}

void TDigPointsForm::FillPointNames(QComboBox* combo)
{
  FillCBNames(combo, theXRType->DigPoints);
  AddCBNames(combo, theXRType->DerPoints);
}

// Loads all controls from the current point, or hides the optional ones when there is none.
// Handlers call it after a change to show what the document really holds, including a reference
// that was refused.
void TDigPointsForm::MainCBChange(QObject*)
{
  DistributeBut->hide();
  TDigPoint* p = Point();
  // The old value is put back at the end instead of false, because a call can come while a caller
  // such as FormShow still needs the guard.
  const bool wasChanging = nowChanging;
  nowChanging = true;
  if (!p) {
    DisableAllButNew();
    for (int i = 0; i < 5; ++i) {
      DigCB[i]->hide();
      DigLblP[i]->hide();
    }
    for (int i = 0; i < 2; ++i) {
      RefinePtsCB[i]->hide();
      RefineLbl[i]->hide();
    }
    for (int i = 0; i < 3; ++i) {
      DigAux[i]->hide();
      DigAuxLbl[i]->hide();
    }
    CheckBoxAux2->hide();
  } else {
    EnableAll();
    // Only a point that walks a percentage of a curve can have its series distributed.
    DistributeBut->setVisible(p->GetKind() == dk_WalkPercent);
    // Row and kind are compared through KindOfRow, the mapping KindChange uses in the other
    // direction. If no row matches, the selection stays as it was.
    for (int row = 0; row < DigKindCB->count(); ++row)
      if (KindOfRow(DigKindCB->itemData(row).toInt()) == p->GetKind()) {
        DigKindCB->setCurrentIndex(row);
        break;
      }
    LoadSlots(*p);
    LoadAux(*p);
  }
  nowChanging = wasChanging;
  // The markers are brought up to date before the display is drawn again. This also happens
  // without a current point.
  if (theXRType) theXRType->UpdateMarkers();
  OpenGLPaintBox->SetKind(p ? p->GetKind() : dk_None);
  MainServices().DrawDisplay();
}

void TDigPointsForm::LoadSlots(TDigPoint& p)
{
  // Fills one reference combo. An unused slot is hidden and left unfilled; otherwise the list is
  // built for the slot's type, a first row for "none" is added and the current reference selected.
  // The number goes into the caption behind an ampersand, which makes it the keyboard shortcut for
  // the slot.
  auto fillSlot = [this](QComboBox* combo, QLabel* label, TElementType kind, TXRayElement* chosen,
                         int number) {
    const bool used = kind != xrNone;
    combo->setVisible(used);
    label->setVisible(used);
    if (!used) return;
    combo->clear();
    if (kind == xrAllPoints) {
      AddCBNames(combo, theXRType->DigPoints);
      AddCBNames(combo, theXRType->DerPoints);
    } else if (kind == xrDrawingSnake) {
      AddCBNames(combo, theXRType->Xgraphics);
      AddCBNames(combo, theXRType->DigSnakes);
    } else {
      AddCBNames(combo, theXRType->ElementList(kind));
    }
    InsertFirstAndSelect(combo, QStringLiteral("<none>"), chosen);
    const QString listName =
        kind == xrDrawingSnake ? QStringLiteral("Graphic/Curve") : Q(ElementListName(kind));
    label->setText(listName + QStringLiteral(" &") + QString::number(number) + ':');
  };
  for (int i = 0; i < 5; ++i)
    fillSlot(DigCB[i], DigLblP[i], KindSlotType(p.GetKind(), i), p.points[i], i + 1);
  // Keeps a stored kind within the two tables: a value of 9 would be shown, and its slots chosen,
  // as row 5.
  const int refine = std::clamp(p.refineKind, 0, 5);
  RefineTypeCB->setCurrentIndex(refine);
  fillSlot(RefinePtsCB[0], RefineLbl[0], kRefineSlots[refine][0], p.refineP1, 1);
  fillSlot(RefinePtsCB[1], RefineLbl[1], kRefineSlots[refine][1], p.refineP2, 2);

  // The point itself is left out, so it cannot be chosen as its own pair.
  FillCBNamesExcept(SymmetryCB, theXRType->DigPoints, &p);
  InsertFirstAndSelect(SymmetryCB, QStringLiteral("<none>"), p.symmetryPair);
  for (auto [combo, chosen] :
       {std::pair{SurfaceDirCB1, p.surfDir1}, std::pair{SurfaceDirCB2, p.surfDir2}}) {
    FillPointNames(combo);
    InsertFirstAndSelect(combo, QStringLiteral("<none>"), chosen);
  }
}

// Loads the numbers, the edge lock settings and the description. It sets texts and check marks
// whose signals fire at once, so it relies on MainCBChange holding nowChanging up; otherwise
// values rounded for display would be written back to the point.
void TDigPointsForm::LoadAux(TDigPoint& p)
{
  const QStringList labels = AuxLabels(p.GetKind());
  const double values[3] = {p.aux1, p.aux2, p.aux3};
  CheckBoxAux2->hide();
  for (int i = 0; i < 3; ++i) {
    const QString& label = labels[i];
    // 0 hides the field, 1 shows a number edit and 2 asks for a check box. The captions "A|*B"
    // give the modes 1, 2 and 0.
    auxMode_[i] = label.isEmpty() ? 0 : label.startsWith('*') ? 2 : 1;
    const bool edit = auxMode_[i] == 1;
    DigAuxLbl[i]->setVisible(edit);
    DigAux[i]->setVisible(edit);
    if (edit) {
      DigAuxLbl[i]->setText(label);
      DigAux[i]->setText(FormatHundredths(values[i] / kUnitsPerMM));
    }
    MarkEditValid(DigAux[i], true);
  }
  // Only the second number can be a check box. Its caption loses the star, and a value above 0
  // counts as ticked; CheckBoxAux2Click stores 1 or 0.
  if (auxMode_[1] == 2) {
    CheckBoxAux2->setText(labels[1].mid(1));
    CheckBoxAux2->setChecked(p.aux2 > 0);
    CheckBoxAux2->show();
  }
  // The box asks the opposite of the stored flag: ticked means locked to the plane, so is3D is
  // false. Is2DClick turns it round again.
  is2DBut->setChecked(!p.is3D);
  // Shown with their decimals, so that what is shown is what is stored.
  SearchRangeEd->setText(FormatHundredths(p.edgeExtent / kUnitsPerMM));
  // The up-down control takes whole numbers only. With 125 stored, the field gets 12.5, while
  // nearbyint gives the control 12, since it rounds halves to the even neighbour by default.
  SearchRangeUD->SetPosition(int(std::nearbyint(p.edgeExtent / kUnitsPerMM)));
  // The angle is stored in radians and shown in degrees; pi / 2 appears as 90. EdgeAngleChange
  // passes degrees on to its setter.
  const double degrees = p.edgeAngle * 180 / std::numbers::pi;
  SearchAngleEd->setText(FormatHundredths(degrees));
  SearchAngleUD->SetPosition(int(std::nearbyint(degrees)));
  LockBiasEd->setText(QString::number(p.lockBias));
  LockBiasUD->SetPosition(p.lockBias);
  for (QLineEdit* e : {SearchRangeEd, SearchAngleEd, LockBiasEd}) MarkEditValid(e, true);
  CursorOnlyCB->setChecked(p.orientOnly);
  // A transition has no use while only the orientation cursor is wanted, so the choice is greyed.
  // CursorOnlyClick keeps this in step when the box is clicked.
  TransLabel->setEnabled(!p.orientOnly);
  TransCB->setEnabled(!p.orientOnly);
  FillPointNames(CB1);
  InsertFirstAndSelect(CB1, QStringLiteral("<none>"), p.auxP1);
  FillPointNames(CB2);
  // Here an empty second point is shown as the digitizer, not as "none".
  InsertFirstAndSelect(CB2, QStringLiteral("<Digitizer>"), p.auxP2);
  FillCBNames(GraphicsCB, theXRType->Xgraphics);
  InsertFirstAndSelect(GraphicsCB, QStringLiteral("<none>"), p.hintGraphic);
  // Guards the combo against a stored transition outside its range of 0 to 2.
  TransCB->setCurrentIndex(std::clamp(p.edgeTrans, 0, 2));
  DescriptionMemo->setPlainText(Q(p.description));
}

void TDigPointsForm::KindChange()
{
  TDigPoint* p = Point();
  if (!p) return;
  SetDigPointKind(*theXRType, *p, KindOfRow(DigKindCB->currentData().toInt()));
  // The new kind can have other slots and number captions, so the whole form is loaded again.
  MainCBChange(nullptr);
}

void TDigPointsForm::SlotChange(int slot)
{
  TDigPoint* p = Point();
  if (!p) return;
  // The slot's type depends on the point's kind. Taking it from KindSlotType, as LoadSlots does,
  // makes the search cover the same elements the combo listed.
  const TElementType kind = KindSlotType(p->GetKind(), slot);
  TXRayElement* ref = theXRType->FindElement(DigCB[slot]->currentText().toStdString(), kind);
  // The document refuses a reference that would make the point depend on itself. After the message
  // the reload puts the combo back to the reference the point holds.
  if (!SetDigPointReference(*theXRType, *p, slot, ref))
    ShowTaskMessage(this, QStringLiteral("Circular reference detected"),
                    QStringLiteral("You attempted to derive \"%1\" using itself.").arg(Q(p->name)),
                    tdiError, tcbClose, tcbClose);
  MainCBChange(nullptr);
}

void TDigPointsForm::AuxChange(int index)
{
  TDigPoint* p = Point();
  // Runs at each keystroke. The mode test keeps the text of a hidden field, or of one replaced by
  // the check box, from being stored.
  if (nowChanging || !p || auxMode_[index] != 1) return;
  const std::optional<double> value = ParseLocalReal(DigAux[index]->text());
  MarkEditValid(DigAux[index], value.has_value());
  // While the text is not a number the field is marked and the stored value stays, so half-typed
  // input does no harm.
  if (!value) return;
  SetDigPointAux(*theXRType, *p, index, *value * kUnitsPerMM);
}

void TDigPointsForm::CheckBoxAux2Click()
{
  TDigPoint* p = Point();
  // toggled also fires when LoadAux sets the box for another point.
  if (nowChanging || !p) return;
  SetDigPointAux(*theXRType, *p, 1, CheckBoxAux2->isChecked() ? 1 : 0);
}

void TDigPointsForm::Is2DClick()
{
  TDigPoint* p = Point();
  if (nowChanging || !p) return;
  SetDigPointIs3D(*theXRType, *p, !is2DBut->isChecked());
  MainCBChange(nullptr);
}

// Gives all digitized points the setting of the current one, which is why a current point is
// needed.
void TDigPointsForm::SetAllIs3D()
{
  TDigPoint* p = Point();
  if (!p) return;
  SetAllDigPointsIs3D(*theXRType, *p);
}

void TDigPointsForm::EdgeRangeChange()
{
  TDigPoint* p = Point();
  if (nowChanging || !p) return;
  const std::optional<double> mm = ParseLocalReal(SearchRangeEd->text());
  // The field is marked before the return, so wrong input is shown and the last good range is
  // kept.
  MarkEditValid(SearchRangeEd, mm.has_value(), true);
  if (!mm) return;
  SetDigPointSearchRange(*theXRType, *p, *mm * kUnitsPerMM);
  MainServices().DrawDisplay();
}

void TDigPointsForm::EdgeAngleChange()
{
  TDigPoint* p = Point();
  if (nowChanging || !p) return;
  const std::optional<double> degrees = ParseLocalReal(SearchAngleEd->text());
  MarkEditValid(SearchAngleEd, degrees.has_value(), true);
  if (!degrees) return;
  // The number goes on in degrees as typed; no conversion to radians belongs here.
  SetDigPointSearchAngle(*theXRType, *p, *degrees);
  MainServices().DrawDisplay();
}

void TDigPointsForm::EdgeBiasChange()
{
  TDigPoint* p = Point();
  if (nowChanging || !p) return;
  // The bias is a whole number without a unit conversion, unlike the range above.
  const std::optional<int> bias = ParseLocalInt(LockBiasEd->text());
  MarkEditValid(LockBiasEd, bias.has_value(), true);
  if (!bias) return;
  SetDigPointLockBias(*theXRType, *p, *bias);
  MainServices().DrawDisplay();
}

void TDigPointsForm::TransitionChange()
{
  TDigPoint* p = Point();
  // The setter's answer decides about the redraw: when it returns false, the display is left
  // alone.
  if (nowChanging || !p || !SetDigPointTransition(*theXRType, *p, TransCB->currentIndex())) return;
  MainServices().DrawDisplay();
}

void TDigPointsForm::CursorOnlyClick()
{
  TDigPoint* p = Point();
  if (nowChanging || !p) return;
  // Greying comes before the store, so it follows the box even when the setter returns false and
  // the method ends.
  TransLabel->setEnabled(!CursorOnlyCB->isChecked());
  TransCB->setEnabled(!CursorOnlyCB->isChecked());
  if (!SetDigPointCursorOnly(*theXRType, *p, CursorOnlyCB->isChecked())) return;
  MainServices().DrawDisplay();
}

void TDigPointsForm::AuxPointChange(int which)
{
  TDigPoint* p = Point();
  if (!p) return;
  QComboBox* combo = which == 0 ? CB1 : CB2;
  // The cast gives null for an element that is not a point, and for no element at all. A null is
  // passed on as "no point", shown as the first row of the combo.
  auto* found = dynamic_cast<TXRPoint*>(
      theXRType->FindElement(combo->currentText().toStdString(), xrAllPoints));
  SetDigPointEdgePoint(*theXRType, *p, which, found);
  MainCBChange(nullptr);
}

void TDigPointsForm::RefineTypeChange()
{
  TDigPoint* p = Point();
  if (!p) return;
  // The row number is stored directly as the relocation kind. The reload then shows the one or two
  // reference combos this kind needs.
  SetDigPointRelocation(*theXRType, *p, RefineTypeCB->currentIndex());
  MainCBChange(nullptr);
}

void TDigPointsForm::RefinePointChange(int which)
{
  TDigPoint* p = Point();
  if (!p) return;
  // The same clamp as in LoadSlots, so the name is looked up under the type the combo was filled
  // with.
  const TElementType kind = kRefineSlots[std::clamp(p->refineKind, 0, 5)][which];
  SetDigPointRelocationRef(
      *theXRType, *p, which,
      theXRType->FindElement(RefinePtsCB[which]->currentText().toStdString(), kind));
  MainCBChange(nullptr);
}

void TDigPointsForm::GraphicsChange()
{
  TDigPoint* p = Point();
  if (!p) return;
  SetDigPointHintDrawing(
      *theXRType, *p, theXRType->FindElement(GraphicsCB->currentText().toStdString(), xrDrawing));
  MainCBChange(nullptr);
}

void TDigPointsForm::SymmetryChange()
{
  TDigPoint* p = Point();
  if (!p) return;
  // A lookup that gives no digitized point arrives as null, which stands for no pair.
  SetDigPointSymmetryPair(*theXRType, *p,
                          dynamic_cast<TDigPoint*>(theXRType->FindElement(
                              SymmetryCB->currentText().toStdString(), xrDigPoint)));
  MainCBChange(nullptr);
}

void TDigPointsForm::SurfaceDirChange(int which)
{
  TDigPoint* p = Point();
  if (!p) return;
  QComboBox* combo = which == 0 ? SurfaceDirCB1 : SurfaceDirCB2;
  SetDigPointSurfaceDir(*theXRType, *p, which,
                        theXRType->FindElement(combo->currentText().toStdString(), xrAllPoints));
  MainCBChange(nullptr);
}

void TDigPointsForm::RecalculateClick()
{
  TDigPoint* p = Point();
  if (!p) return;
  RecalculateDigPoint(*theXRType, *p);
  MainCBChange(nullptr);
}

void TDigPointsForm::RecalculateAllClick()
{
  if (!theXRType) return;
  theXRType->RecalcPointsNotDigitized();
  MainCBChange(nullptr);
}

void TDigPointsForm::DistributeClick(int option)
{
  TDigPoint* p = Point();
  // False means that the series was not distributed, and there is nothing to work out again.
  // Otherwise all points that are not digitized are recalculated, since other points can be built
  // on the moved ones.
  if (!p || !DistributeWalkSeries(*theXRType, *p, option)) return;
  RecalculateAllClick();
}

// Moves the current point, or all of them, by means of the reference object's mesh. Without a mesh
// that has a projector the method explains what to set and changes nothing.
void TDigPointsForm::RelocateClick(bool all)
{
  TDigPoint* p = Point();
  TRadChild* mesh = TracingContext().ReferenceObject();
  if (!mesh || !MeshProjectorOf(mesh)) {
    ShowTaskMessage(this, QStringLiteral("Cannot relocate points"),
                    QStringLiteral("Set a Mesh as the Reference Object."), tdiNone, tcbClose,
                    tcbClose);
    return;
  }
  T1DIntegerArray landmarks;
  // RelocatePoints takes positions in DigPoints, not pointers. With all false the list holds at
  // most the current point, and without one it stays empty and the method ends below.
  for (size_t i = 0; i < theXRType->DigPoints.size(); ++i)
    if (all || theXRType->DigPoints[i].get() == p) landmarks.push_back(int32_t(i));
  if (landmarks.empty()) return;
  const TWaitCursor wait;
  // The points are moved in repeated passes, each starting from where the last one left them. The
  // display is drawn after each pass, so the user can watch them move. The moved flags start again
  // from false in every pass.
  for (int pass = 0; pass < kRelocatePasses; ++pass) {
    T1DBooleanArray moved(landmarks.size(), false);
    theXRType->RelocatePoints(landmarks, moved, mesh);
    MainServices().DrawDisplay();
  }
  // With all set there may be no current point, and then this step is left out.
  if (p) NoteDigPointsRelocated(*theXRType, *p);
}

void TDigPointsForm::FindAllPairs()
{
  if (!theXRType) return;
  {
    // The inner block ends the wait cursor's life before the form is reloaded.
    const TWaitCursor wait;
    FindAllSymmetryPairs(*theXRType);
  }
  MainCBChange(nullptr);
}

void TDigPointsForm::ClearAllPairs()
{
  if (!theXRType) return;
  {
    const TWaitCursor wait;
    ClearAllSymmetryPairs(*theXRType);
  }
  MainCBChange(nullptr);
}

void TDigPointsForm::ClearAllSurfaceDirs()
{
  if (!theXRType) return;
  ClearAllSurfaceDirections(*theXRType);
  MainServices().DrawDisplay();
}

void TDigPointsForm::ToggleShowAll(int bit)
{
  if (bit == 0 && nowChanging) return;
  // Flips one bit and leaves the other: bit 1 turns a mask of 1 into 3, and a second call turns it
  // back into 1.
  PointExtrasMask ^= 1 << bit;
  QMenu* menu = bit == 0 ? SurfaceDirMenu : SymmetryMenu;
  const char* name = bit == 0 ? "ShowAllSurfaceDirs" : "ShowAllPairs";
  // The mark is taken from the mask, so menu and display agree whatever Qt did to the checkable
  // action. setChecked sends no triggered signal, so this does not call itself.
  menu->findChild<QAction*>(QLatin1String(name))->setChecked(PointExtrasMask & (1 << bit));
  MainServices().DrawDisplay();
}

void TDigPointsForm::ShowAuxCoordinates(double X, double Y, double Z)
{
  TDigPoint* p = Point();
  // Only these two kinds take a position from a click; for other kinds the three numbers mean
  // something else and must not be overwritten.
  if (!p || (p->GetKind() != dk_Preset && p->GetKind() != dk_ObjFixed)) return;
  // nowChanging is not raised here, so each text passes through AuxChange as if it had been typed.
  DigAux[0]->setText(FormatHundredths(X / kUnitsPerMM));
  DigAux[1]->setText(FormatHundredths(Y / kUnitsPerMM));
  DigAux[2]->setText(FormatHundredths(Z / kUnitsPerMM));
}

void TDigPointsForm::ToolButtonDeleteClick()
{
  TDigPoint* p = Point();
  if (!p) return;
  // No is the default button, and any answer but Yes keeps the point. The base class does the
  // deleting.
  if (ShowTaskMessage(this, QStringLiteral("Delete \"%1\"?").arg(Q(p->name)),
                      QStringLiteral("Datasets digitized with this template lose the coordinates "
                                     "of this point; their other points are kept."),
                      tdiNone, tcbYes | tcbNo, tcbNo) != mrYes)
    return;
  TTemplateForm::ToolButtonDeleteClick();
}

bool TDigPointsForm::eventFilter(QObject* watched, QEvent* event)
{
  // Stores the description once, on leaving the memo, instead of at each keystroke. The event is
  // not consumed, as the memo needs it too. A focus change during loading is ignored.
  if (watched == DescriptionMemo && event->type() == QEvent::FocusOut && !nowChanging) {
    if (TDigPoint* p = Point()) SetDigPointDescription(*theXRType, *p, MemoText(DescriptionMemo));
  }
  // Enter in a number field redraws the display, which AuxChange does not do itself. Returning
  // true keeps the key from the dialog; other keys go on to the base class.
  for (QLineEdit* aux : DigAux)
    if (watched == aux && event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        MainServices().DrawDisplay();
        return true;
      }
    }
  return TTemplateForm::eventFilter(watched, event);
}

/*
 * Edits the thin plate spline grids stored in the selected tracing or mesh record. PickTarget asks
 * the selected_ callback for the record, Grids returns that record's own vector, and ChosenGrid
 * maps the list row to an element of it. Most control handlers go through EditGrid, which changes
 * the element in place, refreshes its list line if needed and redraws the main window.
 * TPSViewFilling is the shared guard: while it is true, handlers ignore signals caused by the code
 * loading values into the controls.
 */
#include "stats/widgets/warp/tps_view_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

#include "document/measure/shape_model.h"
#include "document/patient/display_defaults.h"
#include "document/patient/rad_child.h"
#include "document/patient/surface_projector.h"
#include "document/patient/tps_grids.h"
#include "document/tracing/radiograph.h"
#include "document/tracing/xray_type.h"
#include "framework/program/services.h"
#include "framework/text/format_settings.h"
#include "framework/widgets/color_choice.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/help_key.h"
#include "framework/widgets/qcolor_conversions.h"

namespace {

// Indexed by a grid's axis; PlaneCB is filled in the same order, so its item index is stored
// directly as the axis.
const char* const PlaneNames[] = {"X-Y", "X-Z", "Y-Z"};

// A square grid shows its X count twice, whatever numOfLinesY holds: axis 0, position 0.5 and 10
// lines give "X-Y: Position: 50.0  Density: 10 x 10". The clamp keeps an axis outside 0 to 2 from
// reading past PlaneNames.
QString LineText(const TTPSGridRec& g)
{
  const int y = g.squareLines ? g.numOfLinesX : g.numOfLinesY;
  return Q(Format("%s: Position: %.1f  Density: %d x %d",
                  {PlaneNames[std::clamp(g.axis, 0, 2)], g.position * 100, g.numOfLinesX, y},
                  DefaultLocaleFormatSettings()));
}

void Redraw()
{
  MainServices().DrawDisplay();
}

QSpinBox* Spin(const char* name, int lo, int hi, int value)
{
  auto* s = Named(new QSpinBox, name);
  // The range comes first because setValue limits the value to the range in force.
  s->setRange(lo, hi);
  s->setValue(value);
  return s;
}

}  // namespace

// The callback is kept rather than a record, so each PickTarget sees the selection of that moment.
// The window is not modal, so the selection can change while it is open.
TTPSViewForm::TTPSViewForm(std::function<TRadChild*()> selected, QWidget* owner)
    : TBaseForm(owner), selected_(std::move(selected))
{
  setObjectName(QStringLiteral("TPSViewForm"));
  setWindowTitle(QStringLiteral("Thin Plate Spline Grids"));
  setModal(false);
  BuildControls();
}

// Creates the controls with their starting values first and connects them last, so none of the
// starting values reaches a handler.
void TTPSViewForm::BuildControls()
{
  auto* top = new QVBoxLayout(this);
  top->setSpacing(6);
  ShowGridsCB = Named(new QCheckBox(QStringLiteral("&Show TPS grids")), "ShowGridsCB");
  top->addWidget(ShowGridsCB);
  GroupBoxRad = Named(new QGroupBox, "GroupBoxRad");
  auto* rl = new QVBoxLayout(GroupBoxRad);
  rl->addWidget(new QLabel(QStringLiteral("S&hape:")));
  ShapeCB = Named(new QComboBox, "ShapeCB");
  rl->addWidget(ShapeCB);
  rl->addWidget(new QLabel(QStringLiteral("So&urce of reference shape")));
  SourceCB = Named(new QComboBox, "SourceCB");
  SourceCB->addItems({QStringLiteral("Consensus shape (in Template)"),
                      QStringLiteral("Reference dataset")});
  SourceCB->setCurrentIndex(0);
  rl->addWidget(SourceCB);
  top->addWidget(GroupBoxRad);
  GridsLabel = Named(new QLabel(QStringLiteral("Grids:")), "GridsLabel");
  top->addWidget(GridsLabel);
  auto* listRow = new QHBoxLayout;
  GridsLB = Named(new QListWidget, "GridsLB");
  listRow->addWidget(GridsLB, 1);
  auto* buttons = new QVBoxLayout;
  AddBut = Named(new QPushButton(QStringLiteral("&Add")), "AddBut");
  DeleteBut = Named(new QPushButton(QStringLiteral("&Delete")), "DeleteBut");
  buttons->addWidget(AddBut);
  buttons->addWidget(DeleteBut);
  buttons->addStretch();
  listRow->addLayout(buttons);
  top->addLayout(listRow);

  OptionsBox = Named(new QGroupBox, "OptionsBox");
  auto* ol = new QVBoxLayout(OptionsBox);
  VisibleCB = Named(new QCheckBox(QStringLiteral("&Visible")), "VisibleCB");
  VisibleCB->setChecked(true);
  ol->addWidget(VisibleCB);
  ol->addWidget(new QLabel(QStringLiteral("Grid P&lane")));
  PlaneCB = Named(new QComboBox, "PlaneCB");
  for (const char* p : PlaneNames) PlaneCB->addItem(QString::fromLatin1(p));
  ol->addWidget(PlaneCB);
  auto* density = new QHBoxLayout;
  density->addWidget(new QLabel(QStringLiteral("&Density X:")));
  DensityXEd = Spin("DensityXEd", 3, 50, 10);
  density->addWidget(DensityXEd);
  DensityYLbl = Named(new QLabel(QStringLiteral("Density &Y:")), "DensityYLbl");
  density->addWidget(DensityYLbl);
  DensityYEd = Spin("DensityYEd", 3, 50, 10);
  density->addWidget(DensityYEd);
  ol->addLayout(density);
  SquareCB = Named(new QCheckBox(QStringLiteral("S&quare grid")), "SquareCB");
  SquareCB->setChecked(true);
  // Set by hand to match the checked SquareCB, whose handler is not connected yet.
  DensityYEd->setEnabled(false);
  DensityYLbl->setEnabled(false);
  ol->addWidget(SquareCB);
  auto* smooth = new QHBoxLayout;
  smooth->addWidget(new QLabel(QStringLiteral("S&moothness:")));
  SmoothnessEd = Spin("SmoothnessEd", 0, 7, 7);
  smooth->addWidget(SmoothnessEd);
  smooth->addWidget(new QLabel(QStringLiteral("&Thickness:")));
  ThicknessCB = Named(new QComboBox, "ThicknessCB");
  ThicknessCB->addItems({"1", "2", "3", "4", "5", "7", "10", "20"});
  smooth->addWidget(ThicknessCB);
  smooth->addWidget(new QLabel(QStringLiteral("&Colour:")));
  GridColorPanel = Named(new QPushButton, "GridColorPanel");
  smooth->addWidget(GridColorPanel);
  ol->addLayout(smooth);
  ol->addWidget(new QLabel(QStringLiteral("&Position (%):")));
  PositionTB = Named(new QSlider(Qt::Horizontal), "PositionTB");
  PositionTB->setRange(0, 100);
  PositionTB->setValue(50);
  ol->addWidget(PositionTB);
  ol->addWidget(new QLabel(QStringLiteral("De&formation (%):")));
  DeformTB = Named(new QSlider(Qt::Horizontal), "DeformTB");
  DeformTB->setRange(0, 100);
  DeformTB->setValue(0);
  ol->addWidget(DeformTB);
  ExaggerateCB = Named(new QCheckBox(QStringLiteral("E&xaggerate")), "ExaggerateCB");
  ol->addWidget(ExaggerateCB);
  top->addWidget(OptionsBox);
  HelpBut = Named(new QPushButton(QStringLiteral("Help")), "HelpBut");
  top->addWidget(HelpBut, 0, Qt::AlignRight);

  connect(AddBut, &QPushButton::clicked, this, &TTPSViewForm::AddClick);
  connect(DeleteBut, &QPushButton::clicked, this, &TTPSViewForm::DeleteClick);
  connect(GridsLB, &QListWidget::currentRowChanged, this, [this] {
    if (!TPSViewFilling) LoadChosenGrid();
  });
  // Visibility, smoothness and thickness don't appear in the list line, so their edits pass false
  // and skip rewriting it; plane, density, squareness and position pass true.
  connect(VisibleCB, &QCheckBox::toggled, this,
          [this](bool on) { EditGrid([on](TTPSGridRec& g) { g.visible = on; }, false); });
  // The combo boxes use activated, which Qt emits only for a user's choice and not for
  // setCurrentIndex.
  connect(PlaneCB, &QComboBox::activated, this,
          [this](int i) { EditGrid([i](TTPSGridRec& g) { g.axis = i; }, true); });
  connect(DensityXEd, &QSpinBox::valueChanged, this,
          [this](int v) { EditGrid([v](TTPSGridRec& g) { g.numOfLinesX = v; }, true); });
  connect(DensityYEd, &QSpinBox::valueChanged, this,
          [this](int v) { EditGrid([v](TTPSGridRec& g) { g.numOfLinesY = v; }, true); });
  connect(SquareCB, &QCheckBox::toggled, this, [this](bool on) {
    if (TPSViewFilling) return;
    DensityYEd->setEnabled(!on);
    DensityYLbl->setEnabled(!on);
    EditGrid([on](TTPSGridRec& g) { g.squareLines = on; }, true);
  });
  connect(SmoothnessEd, &QSpinBox::valueChanged, this,
          [this](int v) { EditGrid([v](TTPSGridRec& g) { g.numOfPoints = v; }, false); });
  connect(ThicknessCB, &QComboBox::activated, this, [this] {
    const int t = ThicknessCB->currentText().toInt();
    EditGrid([t](TTPSGridRec& g) { g.thickness = t; }, false);
  });
  connect(PositionTB, &QSlider::valueChanged, this, [this](int v) {
    const double p = double(v) / PositionTB->maximum();
    EditGrid([p](TTPSGridRec& g) { g.position = p; }, true);
  });
  connect(DeformTB, &QSlider::valueChanged, this, [this](int v) {
    TTPSGridRec* g = ChosenGrid();
    // Compares whole percentages, because a stored 0.57 times 100 comes out slightly below 57 in
    // floating point. A slider move to the value the grid already has causes no redraw.
    if (TPSViewFilling || !g || std::lround(g->deform * 100) == v) return;
    g->deform = v / 100.0;
    // Also remembered outside the grid, as showEvent sets the slider from it.
    TPSGridAmount = float(v / 100.0);
    Redraw();
  });
  connect(ExaggerateCB, &QCheckBox::toggled, this, [this](bool on) {
    if (on) {
      DeformTB->setMaximum(400);
      return;
    }
    // Bringing the value back runs the slider's handler, so the chosen grid follows: at 250 the
    // slider goes to 100 and deform from 2.5 to 1.0.
    if (DeformTB->value() > 100) DeformTB->setValue(100);
    DeformTB->setMaximum(100);
  });
  connect(GridColorPanel, &QPushButton::clicked, this, &TTPSViewForm::GridColorPanelClick);
  connect(ShapeCB, &QComboBox::activated, this, [this](int i) {
    // Only a tracing has a shape source; for other targets TPSViewRadiograph is null.
    if (TPSViewFilling || TPSViewTargetKind != 1) return;
    // The item carries the model's address as a plain pointer, null for "<Current Selection>". The
    // template keeps ownership.
    TPSViewRadiograph->theTPSSource = static_cast<TXRPCA*>(ShapeCB->itemData(i).value<void*>());
    Redraw();
  });
  connect(SourceCB, &QComboBox::activated, this, [this](int i) {
    if (TPSViewFilling || TPSGridSource == i) return;
    TPSGridSource = i;
    Redraw();
  });
  connect(ShowGridsCB, &QCheckBox::toggled, this, [this](bool on) {
    if (TPSViewFilling) return;
    TPSGridsShown = on;
    Redraw();
  });
  connect(HelpBut, &QPushButton::clicked, this, [] { MainServices().ShowHelpTopic(HelpContext); });
  AddHelpKey(this, HelpContext);
}

// Clears the previous target first, so that no pointer to an earlier record survives when nothing
// suitable is selected. Afterwards kind 1 goes with a set TPSViewRadiograph, kind 2 with a set
// TPSViewMesh, and kind 0 with neither.
void TTPSViewForm::PickTarget()
{
  TPSViewTargetKind = 0;
  TPSViewRadiograph = nullptr;
  TPSViewMesh = nullptr;
  TRadChild* record = selected_ ? selected_() : nullptr;
  if (!record) return;
  if (TRadiograph* rad = AsTracing(record)) {
    TPSViewTargetKind = 1;
    TPSViewRadiograph = rad;
  } else if (MeshProjectorOf(record)) {
    TPSViewTargetKind = 2;
    TPSViewMesh = record;
  }
}

void TTPSViewForm::ArrangeLayout()
{
  GroupBoxRad->setVisible(TPSViewTargetKind == 1);
  adjustSize();
}

// The vector belongs to the target record, so edits through it change the document directly. Null
// means there is no target.
std::vector<TTPSGridRec>* TTPSViewForm::Grids()
{
  if (TPSViewTargetKind == 1) return &TPSViewRadiograph->arrayTPSGrids;
  if (TPSViewTargetKind == 2) return &TPSViewMesh->arrayTPSGrids;
  return nullptr;
}

// Relies on list rows and vector elements having the same order. The pointer must not be kept
// across AddClick or DeleteClick, since adding or erasing can move the elements. Null when no row
// is chosen.
TTPSGridRec* TTPSViewForm::ChosenGrid()
{
  std::vector<TTPSGridRec>* grids = Grids();
  const int row = GridsLB->currentRow();
  if (!grids || row < 0 || size_t(row) >= grids->size()) return nullptr;
  return &(*grids)[size_t(row)];
}

// Applies edit to the chosen grid in place; nothing happens while the controls are being filled or
// when no grid is chosen. The change comes before the list line and the redraw, which both read
// it.
template <class Edit>
void TTPSViewForm::EditGrid(Edit edit, bool rewriteLine)
{
  if (TPSViewFilling) return;
  TTPSGridRec* g = ChosenGrid();
  if (!g) return;
  edit(*g);
  if (rewriteLine) UpdateCurrentGridListBox();
  Redraw();
}

void TTPSViewForm::MyUpdate(bool always)
{
  // A hidden window is left alone unless always is set; showEvent picks the target again when it
  // opens.
  if (!always && !isVisible()) return;
  PickTarget();
  if (TPSViewTargetKind == 0) return;
  // Held over the whole refill, so that clearing and selecting in the lists doesn't count as user
  // input.
  TPSViewFilling = true;
  ArrangeLayout();
  if (TPSViewTargetKind == 1) FillShapes();
  UpdateGridsListBox();
  TPSViewFilling = false;
}

void TTPSViewForm::FillShapes()
{
  ShapeCB->clear();
  if (TPSViewRadiograph->xRType)
    for (auto& shape : TPSViewRadiograph->xRType->PCAs)
      ShapeCB->addItem(Q(shape->name), QVariant::fromValue<void*>(shape.get()));
  ShapeCB->addItem(QStringLiteral("<Current Selection>"), QVariant::fromValue<void*>(nullptr));
  // A null source matches the "<Current Selection>" entry. A source not in the list shows the
  // first entry, without changing theTPSSource.
  const int at = ShapeCB->findData(QVariant::fromValue<void*>(TPSViewRadiograph->theTPSSource));
  ShapeCB->setCurrentIndex(at < 0 ? 0 : at);
}

void TTPSViewForm::UpdateGridsListBox()
{
  // The earlier state is restored at the end instead of false, because MyUpdate calls this with
  // the guard already on and AddClick with it off.
  const bool filling = TPSViewFilling;
  TPSViewFilling = true;
  GridsLB->clear();
  if (std::vector<TTPSGridRec>* grids = Grids())
    for (const TTPSGridRec& g : *grids) GridsLB->addItem(LineText(g));
  if (GridsLB->count() > 0) GridsLB->setCurrentRow(0);
  TPSViewFilling = filling;
  // Called directly, as the row change above was ignored under the guard.
  LoadChosenGrid();
}

void TTPSViewForm::UpdateCurrentGridListBox()
{
  // A chosen grid implies a current row, so currentItem is not null here.
  if (TTPSGridRec* g = ChosenGrid()) GridsLB->currentItem()->setText(LineText(*g));
}

void TTPSViewForm::LoadChosenGrid()
{
  const TTPSGridRec* g = ChosenGrid();
  if (!g) return;
  const bool filling = TPSViewFilling;
  // Without the guard, each control set below would signal a change and write back into the grid
  // being read, with a redraw each time.
  TPSViewFilling = true;
  VisibleCB->setChecked(g->visible);
  PlaneCB->setCurrentIndex(std::clamp(g->axis, 0, 2));
  SetPanelColor(ToQColor(g->color));
  DensityXEd->setValue(g->numOfLinesX);
  DensityYEd->setValue(g->numOfLinesY);
  SquareCB->setChecked(g->squareLines);
  SmoothnessEd->setValue(g->numOfPoints);
  PositionTB->setValue(int(std::lround(g->position * PositionTB->maximum())));
  ThicknessCB->setCurrentIndex(ThicknessCB->findText(QString::number(g->thickness)));
  // Needed here because SquareCB's handler returns early under the guard and leaves these two
  // untouched.
  DensityYEd->setEnabled(!g->squareLines);
  DensityYLbl->setEnabled(!g->squareLines);
  TPSViewFilling = filling;
}

// The new grid takes over what the controls show, except deform, which starts at 0 wherever the
// slider stands.
void TTPSViewForm::AddClick()
{
  std::vector<TTPSGridRec>* grids = Grids();
  if (!grids) return;
  TTPSGridRec g;
  g.visible = VisibleCB->isChecked();
  g.axis = PlaneCB->currentIndex();
  const QColor c = GridColorPanel->palette().color(QPalette::Button);
  // Red goes into the lowest byte and blue into the third: (255, 128, 0) becomes 255 + 128 * 256 =
  // 33023. The colour's alpha is not stored.
  g.color = TColor(c.red() | c.green() << 8 | c.blue() << 16);
  g.numOfLinesX = DensityXEd->value();
  g.numOfLinesY = DensityYEd->value();
  g.squareLines = SquareCB->isChecked();
  g.numOfPoints = SmoothnessEd->value();
  g.position = double(PositionTB->value()) / PositionTB->maximum();
  g.thickness = ThicknessCB->currentText().toInt();
  g.deform = 0;
  grids->push_back(g);
  UpdateGridsListBox();
  Redraw();
}

void TTPSViewForm::DeleteClick()
{
  std::vector<TTPSGridRec>* grids = Grids();
  const int row = GridsLB->currentRow();
  // Checks the row itself rather than using ChosenGrid, because erase needs the index.
  if (!grids || row < 0 || size_t(row) >= grids->size()) return;
  grids->erase(grids->begin() + row);
  UpdateGridsListBox();
  Redraw();
}

// The button's palette is also the store of the current colour: AddClick and the colour dialog
// read it back from there.
void TTPSViewForm::SetPanelColor(const QColor& colour)
{
  QPalette p = GridColorPanel->palette();
  p.setColor(QPalette::Button, colour);
  GridColorPanel->setPalette(p);
  GridColorPanel->setAutoFillBackground(true);
}

void TTPSViewForm::GridColorPanelClick()
{
  // The dialog offers transparency; a completely transparent choice is warned of and taken.
  const QColor c =
      ChooseSharedColor(GridColorPanel, GridColorPanel->palette().color(QPalette::Button));
  // An invalid colour means the dialog was cancelled. A valid one stays on the button even when no
  // grid is chosen, ready for the next AddClick.
  if (!c.isValid()) return;
  SetPanelColor(c);
  TTPSGridRec* g = ChosenGrid();
  if (!g) return;
  g->color = TColor(c.red() | c.green() << 8 | c.blue() << 16);
  TPSGridColor = g->color;
  Redraw();
}

void TTPSViewForm::showEvent(QShowEvent* event)
{
  {
    // The guard is not on yet at this point, so blocking the signals keeps these starting values
    // out of the grid chosen earlier.
    const QSignalBlocker b1(DensityXEd), b2(SmoothnessEd), b3(DeformTB);
    DensityXEd->setValue(TPSGridDensity);
    SmoothnessEd->setValue(TPSGridSmoothness);
    DeformTB->setValue(int(std::lround(TPSGridAmount * 100)));
  }
  SetPanelColor(ToQColor(TPSGridColor));
  TPSViewFilling = true;
  PickTarget();
  ArrangeLayout();
  if (TPSViewTargetKind == 1) {
    SourceCB->setCurrentIndex(TPSGridSource);
    FillShapes();
  }
  if (!TPSGridsShown) {
    // Opening the window switches the grids on. The check box is set afterwards under the guard,
    // so its handler doesn't redraw again.
    TPSGridsShown = true;
    Redraw();
  }
  ShowGridsCB->setChecked(TPSGridsShown);
  TPSViewFilling = false;
  TBaseForm::showEvent(event);
}

/*
 * Turns two picks or one button press into an alignment of the dataset's tracing with the
 * patient's selected image. Picks arrive through AddPoint: the first is held in ap1 and moves
 * stateFlag to 1, the second goes to ap2 and runs DoTheAlignment, which drops both and returns the
 * state to 0. The two automatic commands need no picks and read their settings from the controls
 * when clicked. Showing the window fills the lists from the dataset's type, and the outcome of
 * each command passes through Report.
 */
#include "ui/digitize/align_tracing_dlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

#include "document/analysis/xr_orient.h"
#include "document/elements/xray_point.h"
#include "document/patient/patient.h"
#include "document/tracing/radiograph.h"
#include "document/tracing/xray_type.h"
#include "framework/program/services.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/help_key.h"
#include "framework/widgets/task_message.h"
#include "render/draw_pass.h"
#include "render/primitives/point_markers.h"
#include "render/shapes2d/marker.h"
#include "render/shapes2d/plain_drawing.h"
#include "render/shapes2d/shape_canvas.h"

namespace {

constexpr int kAlignTracingDlgHelpContext = 106;
// FillLists offers just the orientations of this kind. CBOrientsChange takes the preset for the
// four point and drawing lists from such an orientation's points[0] to points[3], and the hot zone
// from its aux2.
constexpr int kAlignmentOrientKind = 5;
// Red is in the low byte. DrawPoints converts the value with ColorToARGB for the 3D pen and passes
// it unchanged to the 2D pen.
constexpr uint32_t kRed = 0x0000FF;

// Items stay in the order they are added; the sorting is done by FillSorted. The option lists are
// filled directly and depend on keeping their order.
QComboBox* SortedList(const char* name, QWidget* parent)
{
  auto* combo = Named(new QComboBox(parent), name);
  combo->setEditable(false);
  return combo;
}

// Replaces the whole content, so an earlier selection is lost and the first name in
// case-insensitive order becomes current. With no names the index is -1, which leaves nothing
// selected.
void FillSorted(QComboBox* combo, const std::vector<std::string>& names)
{
  combo->clear();
  QStringList items;
  for (const std::string& name : names) items << Q(name);
  items.sort(Qt::CaseInsensitive);
  combo->addItems(items);
  combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
  FitComboDropDownWidth(combo, 0);
}

// Selects the item of that name; no selection when there is none.
void SelectName(QComboBox* combo, const TXRayElement* element)
{
  // A null element leaves the current choice alone, while a name that is not in the list makes
  // findText return -1 and clears the selection.
  if (element) combo->setCurrentIndex(combo->findText(Q(element->name), Qt::MatchExactly));
}

// Has the signature of TSearchSegmentView, so the fitting code can call it for the segments it
// searches without knowing the display.
void ShowFitSegment(double x0, double y0, double x1, double y1)
{
  MainServices().ShowSearchSegment(x0, y0, x1, y1, TSearchSegmentStyle::FitSolidRed);
}

// Null both when the dataset has no parent and when nothing is selected. It is asked afresh for
// each command because the selection can change while the window is open.
TRadChild* SelectedImage(TRadiograph& dataset)
{
  return dataset.parent ? dataset.parent->GetSelectedImage() : nullptr;
}

}  // namespace

TAlignTracingDlg::TAlignTracingDlg(TRadiograph& dataset, TAlignMoves moves, QWidget* owner)
    : TBaseForm(owner), theXRay(dataset), moves_(std::move(moves))
{
  setObjectName(QStringLiteral("AlignTracingDlg"));
  setWindowTitle(QStringLiteral("Align Dataset - Image"));
  setWindowFlags(Qt::Tool);
  auto* layout = new QVBoxLayout(this);

  auto* orientRow = new QFormLayout;
  CBOrients = SortedList("CBOrients", this);
  orientRow->addRow(QStringLiteral("&Orientation:"), CBOrients);
  layout->addLayout(orientRow);

  auto* GB1 =
      Named(new QGroupBox(QStringLiteral("Mark two points using the Digitizer tool"), this), "GB1");
  auto* gb1Layout = new QVBoxLayout(GB1);
  CBPoints = SortedList("CBPoints", GB1);
  CBPoints2 = SortedList("CBPoints2", GB1);
  gb1Layout->addWidget(CBPoints);
  gb1Layout->addWidget(CBPoints2);
  layout->addWidget(GB1);

  auto* GB2 = Named(new QGroupBox(QStringLiteral("Automatic method for refined fit"), this), "GB2");
  auto* gb2Layout = new QFormLayout(GB2);
  CBDrawings = SortedList("CBDrawings", GB2);
  gb2Layout->addRow(QStringLiteral("Drawing to match on the image:"), CBDrawings);
  AutoRefineBut = Named(new QPushButton(QStringLiteral("Auto Refine"), GB2), "AutoRefineBut");
  gb2Layout->addRow(AutoRefineBut);
  HotEd = Named(new QLineEdit(QStringLiteral("5"), GB2), "HotEd");
  gb2Layout->addRow(QStringLiteral("&Hot zone (mm):"), HotEd);
  InterEd = Named(new QSpinBox(GB2), "InterEd");
  RepeatEd = Named(new QSpinBox(GB2), "RepeatEd");
  // Both counts run from 0 to 10 and wrap, so a step up from 10 gives 0. They start at 3
  // interpolated points and 5 repeats.
  for (auto [spin, value] : {std::pair{InterEd, 3}, std::pair{RepeatEd, 5}}) {
    spin->setRange(0, 10);
    spin->setWrapping(true);
    spin->setValue(value);
  }
  // The inner edit is made read-only after the spin box, because the spin box's own setReadOnly
  // also sets its edit. The arrows then still change the value but typing does not.
  RepeatEd->setReadOnly(false);
  RepeatEd->findChild<QLineEdit*>()->setReadOnly(true);
  gb2Layout->addRow(QStringLiteral("&Interpolate points:"), InterEd);
  gb2Layout->addRow(QStringLiteral("R&epeat:"), RepeatEd);
  layout->addWidget(GB2);

  auto* options = new QFormLayout;
  options->addRow(new QLabel(QStringLiteral("Options"), this));
  ResizeCB = SortedList("ResizeCB", this);
  // The order is a contract with Options, which casts the row to TAlignResize: 0 is None, 1 Image,
  // 2 Dataset. Inserting or sorting items here would change what a choice does.
  ResizeCB->addItems({QStringLiteral("None"), QStringLiteral("Image"), QStringLiteral("Dataset")});
  TranslateCB = SortedList("TranslateCB", this);
  RotateCB = SortedList("RotateCB", this);
  // The same holds for these two lists, whose rows are cast to TAlignTarget. A list that was empty
  // selects its first item, so both start at Image.
  for (QComboBox* combo : {TranslateCB, RotateCB})
    combo->addItems({QStringLiteral("Image"), QStringLiteral("Dataset")});
  for (QComboBox* combo : {ResizeCB, TranslateCB, RotateCB}) FitComboDropDownWidth(combo, 0);
  ResizeCB->setCurrentIndex(1);
  options->addRow(QStringLiteral("Re&size:"), ResizeCB);
  options->addRow(QStringLiteral("&Translate:"), TranslateCB);
  options->addRow(QStringLiteral("&Rotate:"), RotateCB);
  layout->addLayout(options);

  auto* GB3 = Named(new QGroupBox(QStringLiteral("Match dataset points to image"), this), "GB3");
  auto* gb3Layout = new QFormLayout(GB3);
  CBDrawingsAdjust = SortedList("CBDrawingsAdjust", GB3);
  gb3Layout->addRow(QStringLiteral("Drawing with points:"), CBDrawingsAdjust);
  AdjustPointsBut =
      Named(new QPushButton(QStringLiteral("Adjust &Points"), GB3), "AdjustPointsBut");
  gb3Layout->addRow(AdjustPointsBut);
  layout->addWidget(GB3);

  auto* bottom = new QHBoxLayout;
  auto* help = Named(new QPushButton(QStringLiteral("&Help"), this), "HelpBut");
  auto* close = Named(new QPushButton(QStringLiteral("Close"), this), "CloseBut");
  bottom->addStretch();
  bottom->addWidget(help);
  bottom->addWidget(close);
  layout->addLayout(bottom);

  // Return in an edit takes its value; it must not start a refinement or close the window.
  for (QPushButton* button : findChildren<QPushButton*>()) button->setAutoDefault(false);
  // FillLists blocks this signal while it refills the list, so showEvent has to call
  // CBOrientsChange itself.
  connect(CBOrients, &QComboBox::currentIndexChanged, this, [this] { CBOrientsChange(); });
  connect(HotEd, &QLineEdit::editingFinished, this, [this] { HotEdExit(); });
  connect(AutoRefineBut, &QPushButton::clicked, this, [this] { AutoRefineButClick(); });
  connect(AdjustPointsBut, &QPushButton::clicked, this, [this] { AdjustPointsButClick(); });
  connect(help, &QPushButton::clicked, this, [] { MainServices().ShowHelpTopic(kAlignTracingDlgHelpContext); });
  AddHelpKey(this, kAlignTracingDlgHelpContext);
  connect(close, &QPushButton::clicked, this, &QWidget::close);
}

// Defined here, where TXRPoint is a complete type; the header only declares it, and the unique_ptr
// members need the full type to delete the picks.
TAlignTracingDlg::~TAlignTracingDlg() = default;

void TAlignTracingDlg::FormCreate()
{
  TBaseForm::FormCreate();
  UpdateState(0);
}

// The lists must be filled before CBOrientsChange can select anything in them. UpdateState gets
// the present stateFlag, so a window hidden after the first pick still waits for the second when
// it is shown again.
void TAlignTracingDlg::showEvent(QShowEvent* event)
{
  TBaseForm::showEvent(event);
  FillLists();
  UpdateState(stateFlag);
  CBOrientsChange();
  MyUpdate();
}

void TAlignTracingDlg::closeEvent(QCloseEvent* event)
{
  TBaseForm::closeEvent(event);
  // A refused close must leave the picks and the state untouched, since the window stays in use.
  if (!event->isAccepted()) return;
  ap1.reset();
  ap2.reset();
  stateFlag = 0;
  // The flag is tested so that alignment is ended only while the dataset is still in it.
  if (theXRay.Aligning) theXRay.EndAlignTracing();
}

// Without a type the lists keep what they hold. Digitized and derived points are joined before
// sorting, so both point lists offer one common alphabetical order.
void TAlignTracingDlg::FillLists()
{
  TXRayType* type = theXRay.xRType;
  if (!type) return;
  std::vector<std::string> points = type->ElementNames({xrDigPoint});
  for (const std::string& name : type->ElementNames({xrDerPoint})) points.push_back(name);
  const std::vector<std::string> drawings = type->ElementNames({xrDrawing});
  std::vector<std::string> orients;
  for (const auto& element : type->Orients)
    if (auto* orient = dynamic_cast<TXROrient*>(element.get());
        orient && orient->GetKind() == kAlignmentOrientKind)
      orients.push_back(orient->name);
  // Refilling would otherwise run CBOrientsChange in the middle, with a half-built orientation
  // list.
  const QSignalBlocker block(CBOrients);
  FillSorted(CBPoints, points);
  FillSorted(CBPoints2, points);
  FillSorted(CBDrawings, drawings);
  FillSorted(CBDrawingsAdjust, drawings);
  FillSorted(CBOrients, orients);
}

// Applies the chosen orientation's presets. If the name finds no orientation, the other controls
// keep their values.
void TAlignTracingDlg::CBOrientsChange()
{
  TXRayType* type = theXRay.xRType;
  auto* orient = type ? dynamic_cast<TXROrient*>(
                            type->FindElement(CBOrients->currentText().toStdString(), xrOrient))
                      : nullptr;
  if (!orient) return;
  QComboBox* targets[] = {CBPoints, CBPoints2, CBDrawings, CBDrawingsAdjust};
  for (size_t i = 0; i < 4; ++i) SelectName(targets[i], orient->points[i]);
  // setText does not emit editingFinished, so HotEdExit does not see this value; Settings replaces
  // it with 5 if it is zero or negative.
  HotEd->setText(QString::number(std::nearbyint(orient->aux2)));
}

// Reads the text in the user's locale and writes back a whole number. 7.6 becomes 8; 0.4 rounds to
// 0 and so becomes 5, as does text that is not a number.
void TAlignTracingDlg::HotEdExit()
{
  bool ok = false;
  const double value = std::nearbyint(QLocale().toDouble(HotEd->text(), &ok));
  HotEd->setText(QString::number(ok && value > 0 ? value : 5));
}

// Point alignment has no button to disable, so only the two automatic commands follow the image
// selection.
void TAlignTracingDlg::MyUpdate()
{
  const bool image = SelectedImage(theXRay) != nullptr;
  AutoRefineBut->setEnabled(image);
  AdjustPointsBut->setEnabled(image);
}

// Enables just the list that names the awaited pick, so the name of a pick already made cannot be
// changed under it.
void TAlignTracingDlg::UpdateState(int32_t aFlag)
{
  CBPoints->setEnabled(aFlag == 0);
  CBPoints2->setEnabled(aFlag == 1);
}

// A pick takes its name from the list at the moment of the click, and that name later finds the
// template point it stands for. After the second pick DoTheAlignment has already set stateFlag to
// 0, so the last line enables the first list again.
void TAlignTracingDlg::AddPoint(double X, double Y, double Z)
{
  auto pick = TXRPoint::Build3D(X, Y, Z);
  if (stateFlag == 0) {
    pick->name = CBPoints->currentText().toStdString();
    ap1 = std::move(pick);
    stateFlag = 1;
  } else {
    pick->name = CBPoints2->currentText().toStdString();
    ap2 = std::move(pick);
    DoTheAlignment();
  }
  UpdateState(stateFlag);
}

// Expects both picks to be set. Whatever the outcome, the picks are dropped and the state returns
// to 0, so a failed attempt is repeated from the first mark.
void TAlignTracingDlg::DoTheAlignment()
{
  if (ap1->name != ap2->name) {
    // Comes before the lookups so that the template's points hold this dataset's coordinates when
    // AlignByPoints receives them.
    theXRay.TransferTo();
    auto* p1 = dynamic_cast<TXRPoint*>(theXRay.xRType->FindElement(ap1->name, xrAllPoints));
    auto* p2 = dynamic_cast<TXRPoint*>(theXRay.xRType->FindElement(ap2->name, xrAllPoints));
    if (p1 && p2) {
      const TWaitCursor wait;
      Report(
          AlignByPoints(theXRay, SelectedImage(theXRay), *p1, *p2, *ap1, *ap2, Options(), moves_),
          "align");
    } else {
      Report(TAlignResult::PointsNotValid, "align");
    }
  } else {
    ShowTaskMessage(
        this,
        QStringLiteral("Cannot align. You selected to mark the same point twice.\r\n\r\n"
                       "Select different points in the drop-down list boxes and try "
                       "again."),
        QString(), tdiNone, tcbClose);
  }
  ap1.reset();
  ap2.reset();
  stateFlag = 0;
  UpdateState(0);
  // Redraws after the picks are gone, so their crosses disappear together with the move.
  MainServices().DrawDisplay();
}

TAlignOptions TAlignTracingDlg::Options() const
{
  TAlignOptions options;
  options.resize = static_cast<TAlignResize>(ResizeCB->currentIndex());
  options.translate = static_cast<TAlignTarget>(TranslateCB->currentIndex());
  options.rotate = static_cast<TAlignTarget>(RotateCB->currentIndex());
  return options;
}

// The drawing list is a parameter because the two automatic commands have one each and share the
// other settings. Text that toInt cannot read gives 0 and falls back to 5.
TEdgeFitSettings TAlignTracingDlg::Settings(const QComboBox* drawings) const
{
  TEdgeFitSettings settings;
  settings.drawing = drawings->currentText().toStdString();
  settings.hotZone = HotEd->text().toInt();
  if (settings.hotZone <= 0) settings.hotZone = 5;
  settings.interpolate = InterEd->value();
  settings.repeat = RepeatEd->value();
  return settings;
}

void TAlignTracingDlg::AutoRefineButClick()
{
  TRadChild* image = SelectedImage(theXRay);
  if (!image) return;
  // Declared outside the inner block so that it lives until after DrawDisplay, while the wait
  // cursor ends before the redraw.
  const TSearchSegmentsShown segments;
  {
    const TWaitCursor wait;
    Report(AutoRefine(theXRay, image, Settings(CBDrawings), Options(), moves_, ShowFitSegment),
           "refine");
  }
  MainServices().DrawDisplay();
}

void TAlignTracingDlg::AdjustPointsButClick()
{
  TRadChild* image = SelectedImage(theXRay);
  if (!image) return;
  // Has the same lifetimes as in AutoRefineButClick. This command passes no Options, so the
  // resize, translate and rotate choices play no part.
  const TSearchSegmentsShown segments;
  {
    const TWaitCursor wait;
    Report(AdjustPoints(theXRay, image, Settings(CBDrawingsAdjust), moves_, ShowFitSegment),
           "adjust points");
  }
  MainServices().DrawDisplay();
}

// NoImage is as silent as Done. The command word goes only into the two messages about the
// graphic, for example "Cannot refine. Graphic not valid."
void TAlignTracingDlg::Report(TAlignResult result, const char* command)
{
  QString title;
  switch (result) {
    case TAlignResult::Done:
    case TAlignResult::NoImage: return;
    case TAlignResult::PointsNotValid:
      title = QStringLiteral("Cannot align. Points not valid.");
      break;
    case TAlignResult::InvalidPointDistance:
      title = QStringLiteral("Cannot align. Invalid point distance.");
      break;
    case TAlignResult::GraphicNotValid:
      title = QStringLiteral("Cannot %1. Graphic not valid.").arg(QLatin1String(command));
      break;
    case TAlignResult::TooFewPoints:
      title = QStringLiteral("Cannot %1. Graphic has fewer than two points.")
                  .arg(QLatin1String(command));
      break;
  }
  ShowTaskMessage(this, title, QString(), tdiNone, tcbClose);
}

void TAlignTracingDlg::DrawPoints(TShapeCanvas* aCanvas)
{
  if (!aCanvas) {
    // The 3D view: a red cross at each pick; the picks take no part in picking.
    if (DrawPass.PickingPass) return;
    TGraphicInfo pen;
    pen.penColor = pen.brushColor = ColorToARGB(kRed);
    pen.penWidth = 1;
    // Either pick may be absent: after the first click only ap1 exists.
    for (const TXRPoint* pick : {ap1.get(), ap2.get()})
      if (pick)
        GLDrawMarker(float(pick->StoredX()), float(pick->StoredY()), float(pick->StoredZ()),
                     float(5 * MarkerNormalSize), oglmCross, &pen);
    return;
  }
  const TShapePen pen{kRed, 1, false};
  for (const TXRPoint* pick : {ap1.get(), ap2.get()}) {
    if (!pick) continue;
    // AsTPoint is not a const method, hence the cast. The cross reaches 20 units each way, so a
    // pick at (100, 50) gets lines from (80, 50) to (120, 50) and from (100, 30) to (100, 70).
    const TScreenPoint p = const_cast<TXRPoint*>(pick)->AsTPoint();
    PlainLine(*aCanvas, pen, {ShapeL(p.x - 20), ShapeL(p.y)}, {ShapeL(p.x + 20), ShapeL(p.y)});
    PlainLine(*aCanvas, pen, {ShapeL(p.x), ShapeL(p.y - 20)}, {ShapeL(p.x), ShapeL(p.y + 20)});
  }
}

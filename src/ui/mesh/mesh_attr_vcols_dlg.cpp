/*
 * Maps a mesh's vertex attributes, optionally transformed, through a 256-entry colour table to
 * vertex colours. MyUpdate fetches the mesh through a callback, bins the transformed attributes
 * and opens the thresholds to the full range; the arrows and edit fields then narrow them.
 * `arrows`, `histogram` and `theLUT` are the state that the handlers change and the paint methods
 * read. These steps only alter the preview: the mesh gets its colours when ApplyBUTClick runs.
 * showEvent has to size the histogram before MyUpdate, which otherwise skips the binning.
 */
#include "ui/mesh/mesh_attr_vcols_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "framework/program/program_folders.h"
#include "framework/program/services.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/help_key.h"
#include "image/widgets/colorize_dlg.h"
#include "image/widgets/colour_map_list.h"
#include "image/widgets/paint_box.h"
#include "mesh/model/mesh_surface.h"

namespace {

constexpr int32_t kColourBins = 200;
// A position in the colour map list, used for the first table and whenever the remembered position
// no longer exists.
constexpr int32_t DefaultMap = 7;
constexpr int32_t HelpContext = 324;

QColor Colour(tagRGBTRIPLE c)
{
  return {c.rgbtRed, c.rgbtGreen, c.rgbtBlue};
}

}  // namespace

TMeshAttrVColsDlg::TMeshAttrVColsDlg(std::function<TMeshSurface*()> selectedMesh,
                                     std::function<void()> refreshMain, QWidget* owner)
    : TBaseForm(owner), selectedMesh_(std::move(selectedMesh)), refreshMain_(std::move(refreshMain))
{
  if (!selectedMesh_ || !refreshMain_)
    throw std::logic_error("TMeshAttrVColsDlg needs its mesh and window links");
  setObjectName(QStringLiteral("MeshAttrVColsDlg"));
  setWindowTitle(QStringLiteral("Map Vertex Attributes"));
  setWindowFlag(Qt::Tool);
  setFixedSize(395, 448);

  Named(new QLabel(QStringLiteral("Transform function:"), this), "Label1")
      ->setGeometry(8, 10, 130, 16);
  TransformCB = Named(new QComboBox(this), "TransformCB");
  TransformCB->setGeometry(140, 6, 247, 24);
  TransformCB->addItems({QStringLiteral("<None>"), QStringLiteral("Hyberbolic Tangent: tanh(x)"),
                         QStringLiteral("Absolute: abs(x)"),
                         QStringLiteral("Hyberbolic Tangent of Absolute: tanh(abs(x))")});
  // The signals are connected at the end of the constructor, so this preset does not start an
  // update on the half-built dialog.
  TransformCB->setCurrentIndex(1);
  TransformParamLbl =
      Named(new QLabel(QStringLiteral("Transform parameter:"), this), "TransformParamLbl");
  TransformParamLbl->setGeometry(8, 40, 130, 16);
  TransformEd = Named(new QLineEdit(QStringLiteral("2"), this), "TransformEd");
  TransformEd->setGeometry(140, 36, 80, 22);
  TransformEd->installEventFilter(this);
  AxisScale = Named(new QCheckBox(QStringLiteral("Log axis scaling"), this), "AxisScale");
  AxisScale->setGeometry(240, 38, 147, 20);

  auto* panel = Named(new QFrame(this), "DisplayPanel");
  panel->setGeometry(8, 66, 379, 160);
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panel->setStyleSheet(QStringLiteral("background: white"));
  Display = Named(new TPaintBox(panel), "Display");
  Display->setGeometry(2, 2, 375, 156);
  Display->OnPaint = [this](QPainter& canvas) { PaintDisplay(canvas); };
  auto* arrowPanel = Named(new QFrame(this), "ArrowPanel");
  arrowPanel->setGeometry(8, 228, 379, 16);
  arrowPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  DisplayArrows = Named(new TPaintBox(arrowPanel), "DisplayArrows");
  DisplayArrows->setGeometry(2, 2, 375, 12);
  DisplayArrows->OnPaint = [this](QPainter& canvas) { PaintArrows(canvas); };
  DragArrowsOnStrip(*DisplayArrows, arrows, kColourBins, true, [this] { ArrowMouseUpBusiness(); });

  FExtLeftLbl = Named(new QLabel(this), "FExtLeftLbl");
  FExtLeftLbl->setGeometry(8, 250, 70, 16);
  FExtRightLbl = Named(new QLabel(this), "FExtRightLbl");
  FExtRightLbl->setGeometry(317, 250, 70, 16);
  FExtRightLbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  ThresholdEd = Named(new QLineEdit(this), "ThresholdEd");
  ThresholdEd2 = Named(new QLineEdit(this), "ThresholdEd2");
  // Two fields leave three gaps of (379 - 160) / 3 = 73, which puts them at x = 81 and 234,
  // between the two range labels.
  const int field = 80, gap = (379 - 2 * field) / 3;
  ThresholdEd->setGeometry(8 + gap, 248, field, 22);
  ThresholdEd2->setGeometry(8 + gap + field + gap, 248, field, 22);
  for (QLineEdit* e : {ThresholdEd, ThresholdEd2}) e->installEventFilter(this);

  auto* lutPanel = Named(new QFrame(this), "LUTPanel");
  lutPanel->setGeometry(8, 278, 379, 19);
  lutPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  PaintBoxLUT = Named(new TPaintBox(lutPanel), "PaintBoxLUT");
  PaintBoxLUT->setGeometry(2, 2, 375, 15);
  PaintBoxLUT->OnPaint = [this](QPainter& canvas) { PaintLUT(canvas); };
  LUTNamesCB = Named(new TColorMapList(this, this), "LUTNamesCB");
  LUTNamesCB->setGeometry(8, 304, 379, 24);
  FlipBut = Named(new QPushButton(QStringLiteral("Flip Colours"), this), "FlipBut");
  FlipBut->setGeometry(8, 336, 120, 26);
  ExtendRangeCB =
      Named(new QCheckBox(QStringLiteral("Extend colours outside range"), this), "ExtendRangeCB");
  ExtendRangeCB->setGeometry(8, 372, 300, 20);
  ExtendRangeCB->setChecked(true);
  ApplyBUT = Named(new QPushButton(QStringLiteral("Apply"), this), "ApplyBUT");
  ApplyBUT->setGeometry(8, 410, 100, 28);
  HelpBut = Named(new QPushButton(QStringLiteral("Help"), this), "HelpBut");
  HelpBut->setGeometry(287, 410, 100, 28);

  // Gives the table valid colours before showEvent loads the map picked in the list.
  IncludedColorMap(DefaultMap, theLUT);
  connect(TransformCB, &QComboBox::currentIndexChanged, this, &TMeshAttrVColsDlg::MyUpdate);
  connect(AxisScale, &QCheckBox::clicked, Display, qOverload<>(&QWidget::update));
  connect(ExtendRangeCB, &QCheckBox::clicked, Display, qOverload<>(&QWidget::update));
  connect(LUTNamesCB, &QComboBox::currentIndexChanged, this, &TMeshAttrVColsDlg::LUTNamesCBChange);
  connect(FlipBut, &QPushButton::clicked, this, &TMeshAttrVColsDlg::FlipButClick);
  connect(ApplyBUT, &QPushButton::clicked, this, &TMeshAttrVColsDlg::ApplyBUTClick);
  connect(HelpBut, &QPushButton::clicked, this, [] { MainServices().ShowHelpTopic(HelpContext); });
  AddHelpKey(this, HelpContext);
}

void TMeshAttrVColsDlg::showEvent(QShowEvent* event)
{
  TBaseForm::showEvent(event);
  // MyUpdate fills the histogram only when it already has kColourBins entries, so the size is set
  // before the call below.
  histogram.assign(kColourBins, 0);
  arrows.Release();
  // TransformCBDropDown: the list opens as wide as its longest (translated) item.
  FitComboDropDownWidth(TransformCB, 0);
  FillColorMapList();
  // FillColorMapList blocks the combo's signals, so the table is loaded by an explicit call. The
  // map is read anew at each showing, which also undoes an earlier flip.
  LUTNamesCBChange();
  MyUpdate();
}

void TMeshAttrVColsDlg::hideEvent(QHideEvent* event)
{
  // An empty histogram marks the dialog as hidden: MyUpdate then leaves the range unset and
  // PaintDisplay draws no bins.
  histogram.clear();
  TBaseForm::hideEvent(event);
}

void TMeshAttrVColsDlg::FillColorMapList()
{
  const QSignalBlocker block(LUTNamesCB);
  // The choice is kept by position across the refill. It is -1 before the first fill, which
  // selects DefaultMap, as does a position beyond the end of a shorter new list.
  const int remembered = LUTNamesCB->currentIndex() < 0 ? DefaultMap : LUTNamesCB->currentIndex();
  LUTNamesCB->Fill();
  LUTNamesCB->setCurrentIndex(remembered < LUTNamesCB->count() ? remembered : DefaultMap);
}

// Text that does not parse counts as 0; the field itself is not corrected.
double TMeshAttrVColsDlg::TransformParameter() const
{
  double p;
  return ParseAttributeValue(TransformEd->text(), p) ? p : 0;
}

// Runs on each showing, on a change of transform and on Enter in the parameter field. The
// thresholds are in transformed units, so earlier ones are dropped and the range starts fully
// open.
void TMeshAttrVColsDlg::MyUpdate()
{
  theMesh = selectedMesh_();
  arrows = {};
  // std::fill keeps the size, so a histogram emptied by hideEvent stays empty and fails the check
  // below.
  std::fill(histogram.begin(), histogram.end(), 0);
  if (theMesh && histogram.size() == kColourBins) {
    theMesh->VertexAttributesHisto(histogram, arrows.minimum, arrows.maximum,
                                   TransformCB->currentIndex(), TransformParameter(), 0, 0);
    arrows.low = arrows.minimum;
    arrows.high = arrows.maximum;
  }
  ArrowMouseUpBusiness();
}

// Refreshes only the dialog. The thresholds reach the mesh through ApplyBUTClick.
void TMeshAttrVColsDlg::ArrowMouseUpBusiness()
{
  UpdateLabels();
  Display->update();
  DisplayArrows->update();
}

void TMeshAttrVColsDlg::UpdateLabels()
{
  FExtLeftLbl->setText(AttributeValueText(arrows.minimum));
  FExtRightLbl->setText(AttributeValueText(arrows.maximum));
  ThresholdEd->setText(AttributeValueText(arrows.low));
  ThresholdEd2->setText(AttributeValueText(arrows.high));
  // Positions 1 and 3 are the two tanh entries, so this test depends on the order of the items
  // added in the constructor. The same position is passed to the mesh as the transform number.
  const bool usesParameter = TransformCB->currentIndex() == 1 || TransformCB->currentIndex() == 3;
  TransformEd->setEnabled(usesParameter);
  TransformParamLbl->setEnabled(usesParameter);
}

bool TMeshAttrVColsDlg::eventFilter(QObject* watched, QEvent* event)
{
  if (event->type() != QEvent::KeyPress) return TBaseForm::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return TBaseForm::eventFilter(watched, event);
  if (watched == TransformEd) {
    // A new parameter changes the attribute values themselves, so everything is binned again; a
    // new threshold only moves an arrow and needs no new histogram.
    MyUpdate();
    return true;
  }
  double v;
  // Unparsable text changes no threshold, and UpdateLabels then restores the shown value.
  if (ParseAttributeValue(static_cast<QLineEdit*>(watched)->text(), v)) {
    if (watched == ThresholdEd)
      arrows.SetLow(v);
    else
      arrows.SetHigh(v);
  }
  ArrowMouseUpBusiness();
  return true;
}

void TMeshAttrVColsDlg::LUTNamesCBChange()
{
  const int index = LUTNamesCB->currentIndex();
  // Positions from IncludedColorMapCount() on are files in RenderingFolder, with the item text as
  // the file name; lower ones are built in. Position -1 keeps the present table.
  if (index >= IncludedColorMapCount()) {
    // The file is read into a local table, so a failed read leaves the current colours unchanged.
    TLutArray map{};
    bool read = false;
    {
      // The inner block ends the wait cursor before RefreshMouseCursor is called.
      const TWaitCursor wait;
      read = LoadColorMapFile(map, RenderingFolder + LUTNamesCB->currentText().toStdString());
    }
    RefreshMouseCursor();
    if (read) theLUT = map;
  } else if (index >= 0) {
    IncludedColorMap(index, theLUT);
  }
  PaintBoxLUT->update();
  Display->update();
}

void TMeshAttrVColsDlg::FlipButClick()
{
  // Reverses the table in place, so a second click restores it. The list does not record the flip,
  // and picking another map loads that one unflipped.
  std::reverse(theLUT.begin(), theLUT.end());
  PaintBoxLUT->update();
  Display->update();
}

void TMeshAttrVColsDlg::ApplyBUTClick()
{
  if (theMesh) {
    // The thresholds are in transformed units, so the transform and its parameter go along with
    // them.
    theMesh->MapAttributesToVCols(theLUT, arrows.low, arrows.high, TransformCB->currentIndex(),
                                  TransformParameter(), ExtendRangeCB->isChecked());
    // Vertex colours are turned on and the texture off together, so that the mesh shows the mapped
    // colours.
    theMesh->SetShowVertexColors(true);
    theMesh->SetShowTexture(false);
  }
  refreshMain_();
}

void TMeshAttrVColsDlg::PaintDisplay(QPainter& canvas)
{
  canvas.fillRect(Display->rect(), Qt::white);
  if (arrows.Empty() || histogram.size() != kColourBins) return;
  auto bin = [&](double v) {
    const double x =
        std::nearbyint((v - arrows.minimum) / (arrows.maximum - arrows.minimum) * kColourBins);
    // A value at the maximum rounds to 200 and is clamped to the last bin, 199.
    return static_cast<int32_t>(std::clamp(x, 0.0, kColourBins - 1.0));
  };
  const int32_t x1 = bin(arrows.low), x2 = bin(arrows.high);
  const bool extend = ExtendRangeCB->isChecked();
  const QColor own = theMesh ? Colour(theMesh->color()) : QColor(Qt::gray);
  DrawAttributeBins(canvas, Display->size(), histogram, AxisScale->isChecked(), [&](int32_t i) {
    // Bins up to x1 and beyond x2 take the end colours of the table, or the mesh's own colour when
    // extension is off.
    if (i <= x1) return extend ? Colour(theLUT[0]) : own;
    if (i > x2) return extend ? Colour(theLUT[255]) : own;
    // With x1 = 50 and x2 = 150, bin 100 gives 50 / 100 * 255 = 127.5, rounded to entry 128, and
    // bin 150 gives 255. When x1 equals x2 the two tests above catch every bin, so the division by
    // zero is not reached.
    return Colour(theLUT[size_t(std::nearbyint((i - x1) / double(x2 - x1) * 255))]);
  });
  // The gray outline through the bin tops.
  const int32_t largest = *std::max_element(histogram.begin(), histogram.end());
  // Bin heights count in hundredths of the display height. They are subtracted from the height
  // below because y grows downwards.
  const double sx = Display->width() / double(kColourBins - 1), sy = Display->height() / 100.0;
  QPolygonF outline;
  for (int32_t i = 0; i <= kColourBins - 2; ++i)
    outline << QPointF(
        i * sx, Display->height() -
                    AttributeBinHeight(histogram[size_t(i)], largest, AxisScale->isChecked()) * sy);
  // Width 0 is a cosmetic pen in Qt, one pixel wide at any scale.
  canvas.setPen(QPen(QColor(128, 128, 128), 0));
  canvas.drawPolyline(outline);
}

void TMeshAttrVColsDlg::PaintArrows(QPainter& canvas)
{
  if (arrows.Empty()) return;
  canvas.fillRect(DisplayArrows->rect(), palette().window());
  DrawRangeArrow(canvas, DisplayArrows->size(), kColourBins, arrows.minimum, arrows.maximum, arrows.low,
                 Qt::black);
  // Drawn last, so the white upper arrow covers the black one where they coincide.
  DrawRangeArrow(canvas, DisplayArrows->size(), kColourBins, arrows.minimum, arrows.maximum, arrows.high,
                 Qt::white);
}

void TMeshAttrVColsDlg::PaintLUT(QPainter& canvas)
{
  // Strips start at fractional positions, 375 / 255 or about 1.47 pixels apart. Each is one pixel
  // wider than its step, so the next strip overlaps it and no gaps show between them.
  const double w = PaintBoxLUT->width() / 255.0;
  for (int i = 0; i < 256; ++i)
    canvas.fillRect(QRectF(i * w, 0, w + 1, PaintBoxLUT->height()), Colour(theLUT[size_t(i)]));
}

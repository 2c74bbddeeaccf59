/*
 * Sets a mesh's isolines from a threshold and an optional step, and draws two histograms of its
 * vertex attributes, one over the full extent and one over a chosen range. MyUpdate fetches the
 * mesh, rebuilds the histograms and limits the range; ArrowMouseUpBusiness turns threshold, step
 * and range into a list of lines for the mesh; UpdateLabels writes the values back into the
 * fields. The range, threshold and step members are what counts: the fields and the arrow write to
 * them, and the painters read them later, when Qt repaints. The mesh is held by a link that can
 * become empty, so it is tested before use.
 */
#include "ui/mesh/mesh_isolines_dlg.h"

#include <QCheckBox>
#include <QColor>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <cfloat>
#include <cmath>
#include <stdexcept>

#include "framework/program/services.h"
#include "framework/widgets/color_choice.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/help_key.h"
#include "framework/widgets/track_bar_tip.h"
#include "image/widgets/paint_box.h"
#include "mesh/model/mesh_surface.h"
#include "ui/mesh/attribute_histogram.h"

namespace {

// Both histograms have this many bins, and arrow and line positions are counted in the same units,
// 0 at the low end of a range and 300 at the high end, whatever the width in pixels.
constexpr int32_t kIsolineBins = 300;
const QColor BarColour(166, 206, 227), OutsideColour(211, 211, 211), InsideColour(128, 128, 128);

QString IsolineValueText(double value)
{
  // "%.3f" in the user's regional format: the same digits as the "0.000" pattern.
  return AttributeValueText(value);
}

// Drops the alpha, so the lines in the histogram are drawn opaque even when the isolines
// themselves are transparent.
QColor Colour(const TMeshColor4& c)
{
  return {c.red, c.green, c.blue};
}

// Packs red into the lowest byte, the order that ColPanelClick unpacks: red 255, green 128 and
// blue 0 give 0x0080FF.
uint32_t PanelColour(const TMeshColor4& c)
{
  return uint32_t(c.blue) << 16 | uint32_t(c.green) << 8 | c.red;
}

void SetFieldValid(QLineEdit* field, bool valid)
{
  field->setStyleSheet(valid ? QString() : QStringLiteral("background: red; color: white"));
}

}  // namespace

T1DDoubleVector IsolineThresholdList(double t, double s, bool many, double rangeMin,
                                     double rangeMax, int32_t perSide)
{
  // The threshold itself stays first: PaintDisplay takes the first stored value as the middle line
  // and colours the others by the side they lie on.
  T1DDoubleVector list{t};
  // Written as !(s > 0) so that a NaN step also gives the single line.
  if (!many || !(s > 0)) return list;
  // The quotient is cut to perSide while still a double, since with a tiny step it can be too
  // large for an integer. For t 1, s 0.5, a range of 0 to 3 and perSide 3 this gives 2 below and 3
  // above, so the list is 1, 0.5, 0, 1.5, 2, 2.5.
  const auto below = int64_t(std::min(std::floor(std::abs(t - rangeMin) / s), double(perSide)));
  const auto above = int64_t(std::min(std::floor(std::abs(rangeMax - t) / s), double(perSide)));
  // Each line is computed from t and not from the line before it, so rounding errors do not add
  // up.
  for (int64_t k = 1; k <= below; ++k) list.push_back(t - double(k) * s);
  for (int64_t k = 1; k <= above; ++k) list.push_back(t + double(k) * s);
  return list;
}

TMeshIsolinesDlg::TMeshIsolinesDlg(std::function<TMeshSurface*()> selectedMesh,
                                   std::function<void()> drawDisplay, QWidget* owner)
    : TBaseForm(owner), selectedMesh_(std::move(selectedMesh)), drawDisplay_(std::move(drawDisplay))
{
  // MyUpdate and ArrowMouseUpBusiness call the links without testing them, so an empty one is
  // refused here.
  if (!selectedMesh_ || !drawDisplay_)
    throw std::logic_error("TMeshIsolinesDlg needs its mesh and display links");
  setObjectName(QStringLiteral("MeshIsolinesDlg"));
  setWindowTitle(QStringLiteral("Mesh Isolines"));
  AddHelpKey(this, HelpContext);
  setWindowFlag(Qt::Tool);
  setFixedSize(395, 509);

  auto whitePanel = [this](const char* name, QRect r) {
    auto* panel = Named(new QFrame(this), name);
    panel->setGeometry(r);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setStyleSheet(QStringLiteral("background: white"));
    return panel;
  };
  QFrame* small = whitePanel("SmallPanel", {8, 8, 351, 54});
  SmallDisplay = Named(new TPaintBox(small), "SmallDisplay");
  SmallDisplay->setGeometry(2, 2, 347, 50);
  SmallDisplay->OnPaint = [this](QPainter& canvas) { PaintSmallDisplay(canvas); };
  SmallHistoBut = Named(new QPushButton(QStringLiteral("..."), this), "SmallHistoBut");
  SmallHistoBut->setGeometry(361, 8, 26, 54);
  SmallHistoPopupMenu = Named(new QMenu(this), "SmallHistoPopupMenu");
  SmallHistoPopupMenu->addAction(QStringLiteral("95% Range"), this,
                                 &TMeshIsolinesDlg::Popup95ExtendClick);
  SmallHistoPopupMenu->addAction(QStringLiteral("Full Extent"), this,
                                 &TMeshIsolinesDlg::PopupFullExtendClick);
  SmallHistoPopupMenu->addAction(QStringLiteral("Extend Left"), this, [this] {
    rangeMin = extentMin;
    MyUpdate();
  });
  SmallHistoPopupMenu->addAction(QStringLiteral("Extend Right"), this, [this] {
    rangeMax = extentMax;
    MyUpdate();
  });
  // SmallHistoButClick: the click that closes the menu does not open it again.
  QTimer* popupGuard = NewPopupGuard(this);
  connect(SmallHistoBut, &QPushButton::clicked, this, [this, popupGuard] {
    PopupGuardedMenu(*popupGuard, *SmallHistoPopupMenu, *SmallHistoBut);
  });

  QFrame* zoomed = whitePanel("DisplayPanel", {8, 68, 379, 170});
  Display = Named(new TPaintBox(zoomed), "Display");
  Display->setGeometry(2, 2, 375, 166);
  Display->OnPaint = [this](QPainter& canvas) { PaintDisplay(canvas); };
  DisplayArrows = Named(new TPaintBox(this), "DisplayArrows");
  DisplayArrows->setGeometry(10, 240, 375, 12);
  DisplayArrows->OnPaint = [this](QPainter& canvas) { PaintArrows(canvas); };
  // Only a press near the arrow starts a drag. The distance is compared in bin units: half the
  // height of 12 is 6 pixels, which at 375 pixels for 300 bins makes 4.8 units on either side.
  DisplayArrows->OnMouseDown = [this](Qt::MouseButton, QPoint p) {
    if (!(rangeMin < rangeMax)) return;
    const double mouse = p.x() * double(kIsolineBins) / DisplayArrows->width();
    const double w = (DisplayArrows->height() / 2) * double(kIsolineBins) / DisplayArrows->width();
    dragging_ = std::abs(ArrowX(threshold) - mouse) <= w;
  };
  DisplayArrows->OnMouseMove = [this](Qt::MouseButtons buttons, QPoint p) {
    if (!(buttons & Qt::LeftButton) || !dragging_) return;
    const double logical = p.x() * double(kIsolineBins) / DisplayArrows->width();
    // Holds the threshold at the end of the range when the mouse is dragged past the strip.
    threshold = std::clamp(logical * (rangeMax - rangeMin) / kIsolineBins + rangeMin, rangeMin, rangeMax);
    ArrowMouseUpBusiness();
    UpdateLabels();
  };
  DisplayArrows->OnMouseUp = [this](Qt::MouseButton, QPoint) {
    dragging_ = false;
    ArrowMouseUpBusiness();
    UpdateLabels();
  };
  DisplayArrows->OnDblClick = [this] {
    threshold = (rangeMin + rangeMax) * 0.5;
    ArrowMouseUpBusiness();
    UpdateLabels();
  };

  HistoMinEdLeftBut = Named(new QPushButton(QStringLiteral("<"), this), "HistoMinEdLeftBut");
  HistoMinEdLeftBut->setToolTip(QStringLiteral("Extend to minimum"));
  HistoMinEdLeftBut->setGeometry(8, 258, 22, 22);
  HistoMinEd = Named(new QLineEdit(QStringLiteral("0"), this), "HistoMinEd");
  HistoMinEd->setGeometry(32, 258, 80, 22);
  ThresholdEd = Named(new QLineEdit(this), "ThresholdEd");
  ThresholdEd->setGeometry((395 - 80) / 2, 258, 80, 22);
  HistoMaxEd = Named(new QLineEdit(QStringLiteral("0"), this), "HistoMaxEd");
  HistoMaxEd->setGeometry(283, 258, 80, 22);
  HistoMaxEdRightBut = Named(new QPushButton(QStringLiteral(">"), this), "HistoMaxEdRightBut");
  HistoMaxEdRightBut->setToolTip(QStringLiteral("Extend to maximum"));
  HistoMaxEdRightBut->setGeometry(365, 258, 22, 22);
  connect(HistoMinEdLeftBut, &QPushButton::clicked, this, [this] {
    rangeMin = extentMin;
    MyUpdate();
  });
  connect(HistoMaxEdRightBut, &QPushButton::clicked, this, [this] {
    rangeMax = extentMax;
    MyUpdate();
  });

  auto* group = Named(new QGroupBox(this), "GroupBox1");
  group->setGeometry(8, 288, 379, 180);
  SingleRB = Named(new QRadioButton(QStringLiteral("Single threshold"), group), "SingleRB");
  SingleRB->setGeometry(10, 10, 170, 20);
  SingleRB->setChecked(true);
  ManyRB = Named(new QRadioButton(QStringLiteral("Multiple contour lines"), group), "ManyRB");
  ManyRB->setGeometry(190, 10, 180, 20);
  Named(new QLabel(QStringLiteral("Step:"), group), "StepLbl")->setGeometry(10, 42, 150, 16);
  StepEd = Named(new QLineEdit(group), "StepEd");
  StepEd->setGeometry(170, 38, 80, 22);
  Named(new QLabel(QStringLiteral("Segments on either side:"), group), "SegmentsLbl")
      ->setGeometry(10, 72, 150, 16);
  ContourLinesTB = Named(new QSlider(Qt::Horizontal, group), "ContourLinesTB");
  ContourLinesTB->setGeometry(170, 66, 160, 26);
  ContourLinesTB->setRange(1, 50);
  ContourLinesTB->setValue(10);
  ContourLinesTB->setPageStep(10);
  ContourLinesTB->setTickInterval(10);
  ContourLinesTB->setTickPosition(QSlider::TicksBelow);
  ShowPositionTipWhileDragged(ContourLinesTB);
  TrackLbl = Named(new QLabel(group), "TrackLbl");
  TrackLbl->setGeometry(336, 70, 36, 16);
  Named(new QLabel(QStringLiteral("Colours:"), group), "ColoursLbl")->setGeometry(10, 110, 150, 16);
  ColNegPanel = Named(new TColorPanel(group), "ColNegPanel");
  ColZeroPanel = Named(new TColorPanel(group), "ColZeroPanel");
  ColPosPanel = Named(new TColorPanel(group), "ColPosPanel");
  int x = 170;
  for (auto [panel, tag] :
       {std::pair{ColNegPanel, -1}, std::pair{ColZeroPanel, 0}, std::pair{ColPosPanel, 1}}) {
    panel->setGeometry(x, 108, 20, 20);
    // The handler keeps its own copies of panel and tag, as the loop variables are gone when it
    // runs.
    panel->OnClick = [this, panel = panel, tag = tag] { ColPanelClick(panel, tag); };
    x += 28;
  }
  Named(new QLabel(QStringLiteral("Transparency:"), group), "TransparencyLbl")
      ->setGeometry(10, 146, 150, 16);
  TransparencyTB = Named(new QSlider(Qt::Horizontal, group), "TransparencyTB");
  TransparencyTB->setGeometry(170, 140, 160, 26);
  TransparencyTB->setRange(0, 10);
  TransparencyTB->setValue(5);
  ShowPositionTipWhileDragged(TransparencyTB);
  AxisScale = Named(new QCheckBox(QStringLiteral("Log axis scaling"), this), "AxisScale");
  AxisScale->setGeometry(8, 480, 200, 20);

  // Connected after the first values were set above, so building the window runs none of these
  // handlers. The event filter lets eventFilter see a field lose the focus.
  for (QLineEdit* field : {HistoMinEd, ThresholdEd, HistoMaxEd, StepEd}) {
    connect(field, &QLineEdit::textChanged, this, [this, field] { FieldChanged(field); });
    field->installEventFilter(this);
  }
  connect(SingleRB, &QRadioButton::clicked, this, [this] {
    ArrowMouseUpBusiness();
    UpdateLabels();
  });
  connect(ManyRB, &QRadioButton::clicked, this, [this] {
    ArrowMouseUpBusiness();
    UpdateLabels();
  });
  connect(ContourLinesTB, &QSlider::valueChanged, this, [this] {
    DrawDisplay();
    ArrowMouseUpBusiness();
    UpdateLabels();
  });
  connect(TransparencyTB, &QSlider::valueChanged, this, &TMeshIsolinesDlg::TransparencyTBChange);
  connect(AxisScale, &QCheckBox::clicked, this, &TMeshIsolinesDlg::DrawDisplay);
}

void TMeshIsolinesDlg::showEvent(QShowEvent* event)
{
  TBaseForm::showEvent(event);
  dragging_ = updating_ = false;
  theMeshHisto.assign(kIsolineBins, 0);
  theSmallHisto.assign(kIsolineBins, 0);
  // MyUpdate cuts this unbounded range down to the limits of the mesh, so each showing starts with
  // the full extent and not with the last zoom.
  rangeMin = -FLT_MAX;
  rangeMax = FLT_MAX;
  threshold = 0;
  MyUpdate();
}

void TMeshIsolinesDlg::hideEvent(QHideEvent* event)
{
  // The bins are needed only while the window is shown; showEvent sizes them again.
  theMeshHisto.clear();
  theSmallHisto.clear();
  TBaseForm::hideEvent(event);
}

void TMeshIsolinesDlg::MyUpdate()
{
  // Asked for anew at each update, because another mesh may have been selected since the last one.
  theMesh = selectedMesh_();
  extentMin = extentMax = 0;
  theMeshHisto.assign(kIsolineBins, 0);
  theSmallHisto.assign(kIsolineBins, 0);
  hasData = false;
  if (theMesh) {
    // This pass sets the extent and fills the bins of the small display, which spans that extent.
    // It has to come first, since the range used for the second pass is limited by its result.
    theMesh->VertexAttributesHisto(theSmallHisto, extentMin, extentMax, 0, 0, 0, 0);
    hasData =
        std::any_of(theSmallHisto.begin(), theSmallHisto.end(), [](int32_t c) { return c != 0; });
    if (hasData) {
      // Stored thresholds outside the data widen the limits so that their lines can be shown: an
      // extent of 0 to 10 with a line at 12 gives 0 to 12. A range left from another mesh may not
      // meet the limits at all: 0 to 1 against limits of 5 to 9 becomes 5 to 1, which is empty and
      // is reset to 5 to 9.
      double lo = extentMin, hi = extentMax;
      for (double t : theMesh->isoLinesThresholds) lo = std::min(lo, t), hi = std::max(hi, t);
      if (lo > rangeMin) rangeMin = lo;
      if (rangeMax > hi) rangeMax = hi;
      if (!(rangeMin < rangeMax)) rangeMin = lo, rangeMax = hi;
    }
    theMesh->VertexAttributesHisto(theMeshHisto, extentMin, extentMax, 0, 0, rangeMin, rangeMax);
    {
      // Without the blocker the new position would run TransparencyTBChange and write its rounded
      // alpha into the mesh: an alpha of 200 puts the slider at 2, which stands for 204.
      const QSignalBlocker block(TransparencyTB);
      TransparencyTB->setValue(10 - int(std::nearbyint(theMesh->isoLinesColor.alpha / 255.0 * 10)));
    }
    ColNegPanel->SetColor(PanelColour(theMesh->isoLinesColorNeg));
    ColZeroPanel->SetColor(PanelColour(theMesh->isoLinesColor));
    ColPosPanel->SetColor(PanelColour(theMesh->isoLinesColorPos));
    const T1DDoubleVector& stored = theMesh->isoLinesThresholds;
    // IsolineThresholdList puts a line one step away right after the threshold, so the first two
    // values differ by the step. A lone threshold gives 0, which means no further lines. This is
    // read before ArrowMouseUpBusiness hands the mesh a new list.
    step = stored.size() >= 2 ? std::abs(stored[1] - stored[0]) : 0;
  }
  // Also without a mesh: the histograms of the last one give way to "No data".
  DrawDisplay();
  ArrowMouseUpBusiness();
  UpdateLabels();
}

void TMeshIsolinesDlg::ArrowMouseUpBusiness()
{
  if (theMesh) {
    theMesh->IsolineSegmentsFromAttributes(IsolineThresholdList(
        threshold, step, ManyRB->isChecked(), rangeMin, rangeMax, ContourLinesTB->value()));
    // Set at each recomputation, so changing a value here also brings back isolines that had been
    // hidden.
    theMesh->showIsolines = true;
    drawDisplay_();
    DrawDisplay();
  }
  // Done without a mesh too, since the threshold may have moved all the same.
  DisplayArrows->update();
}

void TMeshIsolinesDlg::DrawDisplay()
{
  Display->update();
  SmallDisplay->update();
}

void TMeshIsolinesDlg::UpdateLabels()
{
  // setText emits textChanged, which would send the rounded text back through FieldChanged and
  // turn a threshold of 0.12345 into 0.123. While the flag is set, FieldChanged ignores the
  // change.
  updating_ = true;
  // A field rewritten with its value no longer shows an earlier bad text as red.
  for (QLineEdit* field : {HistoMinEd, HistoMaxEd, ThresholdEd, StepEd}) SetFieldValid(field, true);
  HistoMinEd->setText(IsolineValueText(rangeMin));
  HistoMaxEd->setText(IsolineValueText(rangeMax));
  ThresholdEd->setText(IsolineValueText(threshold));
  StepEd->setText(IsolineValueText(step));
  TrackLbl->setText(QString::number(ContourLinesTB->value()));
  updating_ = false;
}

void TMeshIsolinesDlg::FieldChanged(QLineEdit* field)
{
  if (updating_) return;
  double v;
  bool valid = ParseAttributeValue(field->text(), v);
  // The bounds are strict towards the other end, so a typed value cannot make the range empty:
  // with an extent of 0 to 10 and a range of 2 to 8, 7.9 is taken as the new minimum and 8 is
  // refused.
  if (valid && field == HistoMinEd) valid = extentMin <= v && v < rangeMax;
  if (valid && field == HistoMaxEd) valid = rangeMin < v && v <= extentMax;
  SetFieldValid(field, valid);
  // Refused text stays in the field, marked red, while the member keeps its value.
  if (!valid) return;
  if (field == ThresholdEd) threshold = v;
  if (field == StepEd) step = v;
  if (field == HistoMinEd) rangeMin = v;
  if (field == HistoMaxEd) rangeMax = v;
  // UpdateLabels is not called here, as it would rewrite the text while the user is still typing.
  ArrowMouseUpBusiness();
}

bool TMeshIsolinesDlg::eventFilter(QObject* watched, QEvent* event)
{
  // Leaving a field rewrites all four from the members, which replaces refused text and shows
  // accepted values with three decimals.
  if (event->type() == QEvent::FocusOut) UpdateLabels();
  return TBaseForm::eventFilter(watched, event);
}

void TMeshIsolinesDlg::Popup95ExtendClick()
{
  theMesh = selectedMesh_();
  // Writes straight into the range; MyUpdate then limits it and rebuilds the zoomed histogram from
  // it.
  if (theMesh) theMesh->VertexAttributesNiceRange(rangeMin, rangeMax, 2.5, 0, 0);
  MyUpdate();
}

void TMeshIsolinesDlg::PopupFullExtendClick()
{
  rangeMin = extentMin;
  rangeMax = extentMax;
  MyUpdate();
}

void TMeshIsolinesDlg::ColPanelClick(TColorPanel* panel, int32_t tag)
{
  if (!theMesh) return;
  // A fully transparent choice is taken all the same, with a warning at the panel.
  const uint32_t shown = panel->Color();
  const QColor chosen =
      ChooseSharedColor(panel, QColor(shown & 0xFF, (shown >> 8) & 0xFF, (shown >> 16) & 0xFF));
  // An invalid colour leaves both the panel and the mesh as they were.
  if (!chosen.isValid()) return;
  panel->SetColor(uint32_t(chosen.blue()) << 16 | uint32_t(chosen.green()) << 8 | chosen.red());
  TMeshColor4& target = tag < 0   ? theMesh->isoLinesColorNeg
                        : tag > 0 ? theMesh->isoLinesColorPos
                                  : theMesh->isoLinesColor;
  const uint32_t c = panel->Color();
  // The alpha is not touched, so the transparency set with the slider holds for the new colour
  // too.
  target.red = uint8_t(c & 0xFF);
  target.green = uint8_t((c >> 8) & 0xFF);
  target.blue = uint8_t((c >> 16) & 0xFF);
  drawDisplay_();
}

void TMeshIsolinesDlg::TransparencyTBChange()
{
  if (!theMesh) return;
  // Position 0 is opaque and 10 fully transparent. Position 3 gives 7 * 255 / 10 = 178.5, rounded
  // to the even 178, which MyUpdate turns back into 3.
  const auto alpha = uint8_t(std::nearbyint((10 - TransparencyTB->value()) * 255 / 10.0));
  theMesh->isoLinesColor.alpha = theMesh->isoLinesColorNeg.alpha = theMesh->isoLinesColorPos.alpha =
      alpha;
  drawDisplay_();
}

// The place of a value in bin units: with a range of 0 to 10, 2.5 gives 75. Values outside the
// range give places below 0 or above 300. An empty range would divide by zero, so callers test
// rangeMin < rangeMax first.
double TMeshIsolinesDlg::ArrowX(double value) const
{
  return std::nearbyint((value - rangeMin) / (rangeMax - rangeMin) * kIsolineBins);
}

void TMeshIsolinesDlg::PaintDisplay(QPainter& canvas)
{
  canvas.fillRect(Display->rect(), Qt::white);
  // A repaint can come after the mesh was closed, when hasData is still set but the link is
  // already empty.
  if (!hasData || !theMesh) {
    canvas.setPen(QColor(128, 128, 128));
    canvas.drawText(Display->rect(), Qt::AlignCenter, QStringLiteral("No data"));
    return;
  }
  DrawAttributeBins(canvas, Display->size(), theMeshHisto, AxisScale->isChecked(),
                    [&](int32_t i) { return theMeshHisto[size_t(i)] > 0 ? BarColour : QColor(); });
  if (!(rangeMin < rangeMax)) return;
  const T1DDoubleVector& stored = theMesh->isoLinesThresholds;
  const double sx = Display->width() / double(kIsolineBins - 1);
  for (double t : stored) {
    const double x = ArrowX(t);
    // A threshold far outside a narrow range gives a huge coordinate, which is skipped and not
    // handed to the painter.
    if (!std::isfinite(x) || std::abs(x) > 1e6) continue;
    const TMeshColor4& c = t > stored.front()   ? theMesh->isoLinesColorPos
                           : t < stored.front() ? theMesh->isoLinesColorNeg
                                                : theMesh->isoLinesColor;
    canvas.setPen(QPen(Colour(c), 0));
    canvas.drawLine(QPointF(x * sx, 0), QPointF(x * sx, Display->height()));
  }
}

void TMeshIsolinesDlg::PaintSmallDisplay(QPainter& canvas)
{
  canvas.fillRect(SmallDisplay->rect(), Qt::white);
  if (!hasData || !(extentMin < extentMax)) return;
  // The ends of the range as bins of the full extent: an extent of 0 to 10 and a range of 2 to 8
  // give 60 and 240, so the bars from 60 to 240 get the inside colour.
  const double x1 = std::nearbyint((rangeMin - extentMin) / (extentMax - extentMin) * kIsolineBins);
  const double x2 = std::nearbyint((rangeMax - extentMin) / (extentMax - extentMin) * kIsolineBins);
  DrawAttributeBins(canvas, SmallDisplay->size(), theSmallHisto, AxisScale->isChecked(),
                    [&](int32_t i) {
                      if (theSmallHisto[size_t(i)] <= 0) return QColor();
                      return i < x1 || i > x2 ? OutsideColour : InsideColour;
                    });
}

void TMeshIsolinesDlg::PaintArrows(QPainter& canvas)
{
  if (!(rangeMin < rangeMax)) return;
  canvas.fillRect(DisplayArrows->rect(), palette().window());
  DrawRangeArrow(canvas, DisplayArrows->size(), kIsolineBins, rangeMin, rangeMax, threshold, Qt::black);
}

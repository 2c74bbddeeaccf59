/*
 * Shows a histogram of a mesh's vertex attributes with two movable thresholds and selects vertices
 * by the sections they mark off. MyUpdate fetches the mesh through a callback, fills the histogram
 * and sets the thresholds in `arrows`, the state shared by the arrow strip, the edit fields and
 * the painting. Arrow drags, check boxes and the Enter key then meet in ArrowMouseUpBusiness,
 * which passes thresholds and sections to the mesh and refreshes the labels and both paint boxes.
 * Showing the dialog runs the same path, so it applies a selection too.
 */
#include "ui/mesh/mesh_attr_sel_dlg.h"

#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <cmath>
#include <stdexcept>

#include "framework/widgets/control_helpers.h"
#include "framework/widgets/help_key.h"
#include "image/widgets/paint_box.h"
#include "mesh/model/mesh_surface.h"

namespace {

// The histogram, the arrow strip and the bin calculation in PaintDisplay all have to use this same
// count.
constexpr int32_t kSelectionBins = 100;
const QColor Chosen(31, 120, 180), Unchosen(166, 206, 227);

}  // namespace

TMeshAttrSelDlg::TMeshAttrSelDlg(std::function<TMeshSurface*()> selectedMesh,
                                 std::function<void()> drawDisplay, QWidget* owner)
    : TBaseForm(owner), selectedMesh_(std::move(selectedMesh)), drawDisplay_(std::move(drawDisplay))
{
  if (!selectedMesh_ || !drawDisplay_)
    throw std::logic_error("TMeshAttrSelDlg needs its mesh and display links");
  setObjectName(QStringLiteral("MeshAttrSelDlg"));
  setWindowTitle(QStringLiteral("Select Vertices by Attributes"));
  AddHelpKey(this, HelpContext);
  setWindowFlag(Qt::Tool);
  setFixedSize(395, 262);

  auto* panel = Named(new QFrame(this), "Panel1");
  panel->setGeometry(8, 8, 379, 150);
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panel->setStyleSheet(QStringLiteral("background: white"));
  Display = Named(new TPaintBox(panel), "Display");
  Display->setGeometry(2, 2, 375, 146);
  Display->OnPaint = [this](QPainter& canvas) { PaintDisplay(canvas); };
  DisplayArrows = Named(new TPaintBox(this), "DisplayArrows");
  DisplayArrows->setGeometry(10, 160, 375, 12);
  DisplayArrows->OnPaint = [this](QPainter& canvas) { PaintArrows(canvas); };
  DragArrowsOnStrip(*DisplayArrows, arrows, kSelectionBins, false, [this] { ArrowMouseUpBusiness(); });

  FExtLeftLbl = Named(new QLabel(this), "FExtLeftLbl");
  FExtLeftLbl->setGeometry(8, 176, 120, 16);
  FExtRightLbl = Named(new QLabel(this), "FExtRightLbl");
  FExtRightLbl->setGeometry(267, 176, 120, 16);
  FExtRightLbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  auto* bevel = Named(new QFrame(this), "Bevel1");
  bevel->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  bevel->setGeometry(8, 194, 379, 2);

  SelectBox1 = Named(new QCheckBox(this), "SelectBox1");
  ThresholdEd = Named(new QLineEdit(this), "ThresholdEd");
  SelectBox2 = Named(new QCheckBox(this), "SelectBox2");
  ThresholdEd2 = Named(new QLineEdit(this), "ThresholdEd2");
  SelectBox3 = Named(new QCheckBox(this), "SelectBox3");
  const int box = 18, field = 80;
  // Five controls leave six gaps: (379 - 214) / 6 = 27.5, which rounds to 28. The first box
  // therefore starts at x = 36 and the first field at 82.
  const int gap = static_cast<int>(std::nearbyint((379 - (2 * field + 3 * box)) / 6.0));
  int x = 8;
  for (QWidget* w : std::initializer_list<QWidget*>{SelectBox1, ThresholdEd, SelectBox2,
                                                    ThresholdEd2, SelectBox3}) {
    const int width = qobject_cast<QLineEdit*>(w) ? field : box;
    x += gap;
    w->setGeometry(x, 202, width, 22);
    x += width;
  }
  // clicked comes from user action and not from setChecked, so setting a box in code does not
  // apply a selection.
  for (QCheckBox* b : {SelectBox1, SelectBox2, SelectBox3})
    connect(b, &QCheckBox::clicked, this, &TMeshAttrSelDlg::ArrowMouseUpBusiness);
  for (QLineEdit* e : {ThresholdEd, ThresholdEd2}) e->installEventFilter(this);

  AxisScale = Named(new QCheckBox(QStringLiteral("Log axis scaling"), this), "AxisScale");
  AxisScale->setGeometry(8, 234, 200, 20);
  // Log scaling changes only the drawing, so a repaint is enough and the mesh is left alone.
  connect(AxisScale, &QCheckBox::clicked, Display, qOverload<>(&QWidget::update));
}

void TMeshAttrSelDlg::showEvent(QShowEvent* event)
{
  TBaseForm::showEvent(event);
  arrows.Release();
  theMeshHisto.assign(kSelectionBins, 0);
  MyUpdate();
}

void TMeshAttrSelDlg::hideEvent(QHideEvent* event)
{
  // With the histogram empty, PaintDisplay stops at its size check until the next update fills it
  // again.
  theMeshHisto.clear();
  TBaseForm::hideEvent(event);
}

void TMeshAttrSelDlg::MyUpdate()
{
  theMesh = selectedMesh_();
  arrows = {};
  theMeshHisto.assign(kSelectionBins, 0);
  if (theMesh) {
    double lo, hi;
    theMesh->VertexAttributesHisto(theMeshHisto, lo, hi, 0, 0, 0, 0);
    arrows.minimum = lo;
    arrows.maximum = hi;
    // The default thresholds lie at a quarter and three quarters of the range: 20 and 40 for
    // attributes from 10 to 50.
    arrows.low = lo + 0.25 * (hi - lo);
    arrows.high = lo + 0.75 * (hi - lo);
    const double t1 = theMesh->attrThreshold1, t2 = theMesh->attrThreshold2;
    // The mesh's own thresholds are taken only as a pair, when both are set, in order and inside
    // the range. For a range of 0 to 10, stored values of 3 and 12 are both dropped in favour of
    // 2.5 and 7.5.
    if (!std::isnan(t1) && !std::isnan(t2) && t1 >= lo && t2 <= hi && t1 <= t2)
      arrows.low = t1, arrows.high = t2;
  }
  ArrowMouseUpBusiness();
}

void TMeshAttrSelDlg::ArrowMouseUpBusiness()
{
  if (theMesh) {
    // Each section is one bit: 1 below, 2 between, 4 above. Checking the two outer boxes gives 5.
    const int32_t mode = (SelectBox1->isChecked() ? 1 : 0) | (SelectBox2->isChecked() ? 2 : 0) |
                         (SelectBox3->isChecked() ? 4 : 0);
    theMesh->SelectVerticesFromAttributes(arrows.low, arrows.high, mode);
    drawDisplay_();
  }
  UpdateLabels();
  Display->update();
  DisplayArrows->update();
}

// Overwrites both edit fields, so text typed without pressing Enter is lost at the next update.
void TMeshAttrSelDlg::UpdateLabels()
{
  FExtLeftLbl->setText(AttributeValueText(arrows.minimum));
  FExtRightLbl->setText(AttributeValueText(arrows.maximum));
  ThresholdEd->setText(AttributeValueText(arrows.low));
  ThresholdEd2->setText(AttributeValueText(arrows.high));
}

bool TMeshAttrSelDlg::eventFilter(QObject* watched, QEvent* event)
{
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      double v;
      auto* field = static_cast<QLineEdit*>(watched);
      // Text that cannot be parsed leaves the thresholds alone, and the update below puts the
      // current value back in the field. `v` is read only after a successful parse.
      if (ParseAttributeValue(field->text(), v)) {
        if (field == ThresholdEd)
          arrows.SetLow(v);
        else
          arrows.SetHigh(v);
      }
      ArrowMouseUpBusiness();
      // Enter is consumed here, so it does not travel on to the field.
      return true;
    }
  }
  return TBaseForm::eventFilter(watched, event);
}

void TMeshAttrSelDlg::PaintDisplay(QPainter& canvas)
{
  canvas.fillRect(Display->rect(), Qt::white);
  if (arrows.Empty() || theMeshHisto.size() != kSelectionBins) return;
  auto bin = [&](double v) {
    const double x =
        std::nearbyint((v - arrows.minimum) / (arrows.maximum - arrows.minimum) * kSelectionBins);
    // A value at the maximum rounds to 100, one past the last bin, and is clamped to 99.
    return static_cast<int32_t>(std::clamp(x, 0.0, kSelectionBins - 1.0));
  };
  const int32_t x1 = bin(arrows.low), x2 = bin(arrows.high);
  DrawAttributeBins(canvas, Display->size(), theMeshHisto, AxisScale->isChecked(), [&](int32_t i) {
    if (theMeshHisto[size_t(i)] <= 0) return QColor();
    // The lower threshold's bin belongs to the middle section and the upper threshold's bin to the
    // top one: with x1 = 25 and x2 = 75 the sections are 0-24, 25-74 and 75-99.
    const QCheckBox* section = i < x1 ? SelectBox1 : i < x2 ? SelectBox2 : SelectBox3;
    return section->isChecked() ? Chosen : Unchosen;
  });
}

void TMeshAttrSelDlg::PaintArrows(QPainter& canvas)
{
  if (arrows.Empty()) return;
  canvas.fillRect(DisplayArrows->rect(), palette().window());
  DrawRangeArrow(canvas, DisplayArrows->size(), kSelectionBins, arrows.minimum, arrows.maximum, arrows.low,
                 Qt::black);
  // Drawn second, so the white upper arrow lies on top where the two meet.
  DrawRangeArrow(canvas, DisplayArrows->size(), kSelectionBins, arrows.minimum, arrows.maximum, arrows.high,
                 Qt::white);
}

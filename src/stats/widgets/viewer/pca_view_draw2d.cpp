// The 2D shape drawing of the PCA viewer: the mapping, the off-screen pass and the
// layers drawn with the program's anti-aliased 2D drawing.

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <memory>

#include "document/measure/shape_model.h"
#include "document/tracing/xray_type.h"
#include "platform/drawing_brush.h"
#include "platform/drawing_graphics.h"
#include "platform/drawing_pen.h"
#include "render/shapes2d/shape_canvas.h"
#include "stats/shape/shape_setting.h"
#include "stats/widgets/viewer/pca_display.h"
#include "stats/widgets/viewer/pca_shape_layers.h"
#include "stats/widgets/viewer/pca_view_form.h"

namespace {

constexpr uint32_t kBlack = 0xFF000000u;

uint32_t Argb(int r, int g, int b)
{
  return 0xFF000000u | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
}

// One 2D marker: filled, then outlined by a black pen of width 1.
void Marker(TGPGraphics& g, const TGPBrush& brush, const TGPPen& outline, double x, double y,
            double r)
{
  const float s = float(CanvasUnitScale);
  g.FillEllipse(&brush, float((x - r) * s), float((y - r) * s), float(2 * r * s), float(2 * r * s));
  g.DrawEllipse(&outline, float((x - r) * s), float((y - r) * s), float(2 * r * s), float(2 * r * s));
}

}  // namespace

void TPCAViewForm::SetMapping(QPainter& canvas, int width, int height) const
{
  const double logical = 2.0 * zooms.pcaHalfExtent * CanvasUnitScale;
  const double k = std::min(width / logical, height / logical);
  canvas.resetTransform();
  canvas.translate(width / 2, height / 2);
  canvas.scale(k, k);
}

void TPCAViewForm::Draw2DDisplay()
{
  const QSize size = Display->size();
  if (size.isEmpty()) return;
  if (pcaBitmap2D.size() != size) pcaBitmap2D = QImage(size, QImage::Format_RGB32);
  pcaBitmap2D.fill(Qt::white);
  {
    QPainter canvas(&pcaBitmap2D);
    canvas.setRenderHint(QPainter::Antialiasing);
    Draw2DLayers(canvas, false);
  }
  Display->update();
}

void TPCAViewForm::Draw2DLayers(QPainter& canvas, bool metafileOrder)
{
  const int w = canvas.device()->width(), h = canvas.device()->height();
  const int32_t thePC = ThePC();
  SetMapping(canvas, w, h);
  if (options.pcaShowAxes) {
    TGPGraphics g(canvas);
    const TGPPen grid(Argb(128, 128, 128), 0);
    const float e = 1000.0f * float(CanvasUnitScale);
    g.DrawLine(&grid, 0, -e, 0, e);
    g.DrawLine(&grid, -e, 0, e, 0);
  }
  if (metafileOrder) {
    if (options.pcaShowConsensus) DrawConsensus(canvas);
    if (options.pcaShowCurrent) DrawCurrent(canvas);
  } else {
    if (options.pcaShowCurrent) DrawCurrent(canvas);
    SetMapping(canvas, w, h);
    if (options.pcaShowConsensus) DrawConsensus(canvas);
  }
  SetMapping(canvas, w, h);
  if (options.pcaShowLines) DrawLines(canvas, thePC);
  SetMapping(canvas, w, h);
  if (options.pcaShowTableData) DrawAllDatasets(canvas);
  SetMapping(canvas, w, h);
  DrawExtreme(canvas, thePC);
  SetMapping(canvas, w, h);
  if (!metafileOrder && options.pcaShowLabels) DrawExtremeLabels(canvas, thePC);
}

void TPCAViewForm::DrawConsensus(QPainter& aCanvas)
{
  TXRPCA* m = ActivePCA();
  if (!m) return;
  TGPGraphics g(aCanvas);
  const TGPSolidBrush brush(Argb(128, 128, 128));
  const TGPPen outline(kBlack, 1.0f);
  const double r = options.pcaMarkerSize / 2000.0 * pcaZoom2D;
  for (const vectord3& p : ConsensusPoints(*m, pcaZoom2D)) Marker(g, brush, outline, p[0], p[1], r);
}

void TPCAViewForm::DrawCurrent(QPainter& aCanvas)
{
  TXRPCA* m = ActivePCA();
  if (!m) return;
  T1DRealVector residuals;
  if (!m->PCResiduals(residuals) || residuals.size() != m->Consensus.size()) return;
  const size_t dim = size_t(m->Dimensions());
  TGPGraphics g(aCanvas);
  const TGPSolidBrush brush(Argb(0, 128, 0));
  const TGPPen outline(kBlack, 1.0f);
  const double r = options.pcaMarkerSize / 2000.0 * pcaZoom2D;
  for (size_t i = 0; i < m->Consensus.size() / dim; ++i)
    Marker(g, brush, outline, (m->Consensus[i * dim] + residuals[i * dim]) * pcaZoom2D,
           (m->Consensus[i * dim + 1] + residuals[i * dim + 1]) * pcaZoom2D, r);
}

void TPCAViewForm::DrawAllDatasets(QPainter& aCanvas)
{
  TXRPCA* m = ActivePCA();
  const TSpecimenTable* table = ActiveTable();
  if (!m || m->NumOfPCs() == 0 || !table || table->Count() == 0) return;
  // A row that does not fit the model ends the specimens there. Not told: a paint runs
  // every frame, and a line per frame would bury the console.
  const std::vector<TShapePair> shapes = SpecimenShapes(*m, table->PCScoresData, pcaZoom2D);
  TGPGraphics g(aCanvas);
  const TGPPen outline(kBlack, 1.0f);
  const double r = options.pcaMarkerSize / 2000.0 * pcaZoom2D;
  const size_t n = shapes.empty() ? 0 : shapes.front().plus.size();
  for (size_t i = 0; i < n; ++i) {
    const auto& c = kLandmarkColors[i % 20];
    const TGPSolidBrush brush(Argb(c[0], c[1], c[2]));
    for (const TShapePair& s : shapes) Marker(g, brush, outline, s.plus[i][0], s.plus[i][1], r);
  }
}

void TPCAViewForm::DrawLines(QPainter& aCanvas, int32_t thePC)
{
  TXRPCA* m = ActivePCA();
  if (!m || thePC < -1) return;
  const T1DRealVector w =
      thePC >= 0 ? ComponentWeights(*m, thePC, 3) : RegressionWeights(pcaRegress, 3);
  TShapePair shape;
  try {
    shape = EvaluateShape(*m, w, pcaZoom2D);
  } catch (const std::exception&) {
    return;  // a model that does not give the shape draws nothing; not told, as above
  }
  const TShapePair consensus = EvaluateShape(*m, {}, pcaZoom2D);
  TGPGraphics g(aCanvas);
  TGPPen pen(kBlack, float(options.pcaLineWidth * 2 * CanvasUnitScale));
  const float s = float(CanvasUnitScale);
  for (size_t i = 0; i < shape.plus.size(); ++i) {
    const vectord3 &p = shape.plus[i], &c = consensus.plus[i], &q = shape.minus[i];
    pen.SetColor(Argb(0, 0, 255));
    g.DrawLine(&pen, float(p[0] * s), float(p[1] * s), float(c[0] * s), float(c[1] * s));
    pen.SetColor(Argb(255, 0, 0));
    g.DrawLine(&pen, float(c[0] * s), float(c[1] * s), float(q[0] * s), float(q[1] * s));
  }
}

void TPCAViewForm::DrawExtreme(QPainter& aCanvas, int32_t thePC)
{
  TXRPCA* m = ActivePCA();
  if (!m || thePC < -1) return;
  const T1DRealVector w = SettingWeights(*m, thePC, pcaPCValue, pcaPCValues, pcaRegress);
  const double zoom = pcaZoom2D;
  TShapePair shape;
  try {
    shape = EvaluateShape(*m, w, zoom);
  } catch (const std::exception&) {
    return;  // a model that does not give the shape draws nothing; not told, as above
  }
  DrawTemplateDrawings(aCanvas, *m, shape);
  TGPGraphics g(aCanvas);
  const TGPPen outline(kBlack, 1.0f);
  const double r = options.pcaMarkerSize / 2000.0 * pcaZoom2D;
  const TGPSolidBrush red(Argb(255, 0, 0)), blue(Argb(0, 0, 255));
  for (size_t i = 0; i < shape.plus.size(); ++i) {
    if (options.pcaShowNegative) Marker(g, red, outline, shape.minus[i][0], shape.minus[i][1], r);
    if (options.pcaShowPositive) Marker(g, blue, outline, shape.plus[i][0], shape.plus[i][1], r);
  }
}

void TPCAViewForm::DrawExtremeLabels(QPainter& aCanvas, int32_t thePC)
{
  TXRPCA* m = ActivePCA();
  if (!m || thePC < -1) return;
  const T1DRealVector w = SettingWeights(*m, thePC, pcaPCValue, pcaPCValues, pcaRegress);
  const double zoom = pcaZoom2D;
  TShapePair shape, consensus;
  try {
    shape = EvaluateShape(*m, w, zoom);
    consensus = EvaluateShape(*m, {}, zoom);
  } catch (const std::exception&) {
    return;  // a model that does not give the shape draws nothing; not told, as above
  }
  // Without a side chosen the anchor is the consensus scaled by e^s.
  const double s = m->formSpace && !m->PCs.empty()
                       ? [&] {
                           double sum = 0;
                           for (size_t p = 0; p < w.size() && p < m->PCs[0].size(); ++p)
                             sum += m->PCs[0][p] * w[p];
                           return sum;
                         }()
                       : 0.0;
  std::vector<vectord3> anchors(shape.plus.size());
  for (size_t i = 0; i < anchors.size(); ++i) {
    anchors[i] = consensus.plus[i];
    const double f = std::exp(s);
    for (double& v : anchors[i]) v *= f;
    if (options.pcaShowNegative) anchors[i] = shape.minus[i];
    if (options.pcaShowPositive) anchors[i] = shape.plus[i];
  }
  TGPGraphics g(aCanvas);
  TCanvasFont font = host_.displayFont ? host_.displayFont() : TCanvasFont{};
  font.size *= CanvasUnitScale;
  const double S = CanvasUnitScale;
  for (size_t i = 0; i < anchors.size(); ++i) {
    const std::string name = m->points[i] ? m->points[i]->name : std::string();
    // 15 drawing units right of and below the anchor, rounded halves to even.
    g.TextOut(font, float(std::nearbyint(anchors[i][0] + 15) * S),
              float(std::nearbyint(anchors[i][1] + 15) * S), std::to_string(i + 1) + ": " + name);
  }
}

void TPCAViewForm::DrawTemplateDrawings(QPainter& aCanvas, TXRPCA& m, const TShapePair& shape)
{
  if (!theXRType) return;
  TGPGraphics g(aCanvas);
  TShapeCanvas canvas;
  canvas.graphics = &g;
  canvas.logicalPerPixel = 1.0 / aCanvas.transform().m11();
  DrawShapeDrawings(*theXRType, m, shape, options, &canvas, vector3{0, 0, 1});
}

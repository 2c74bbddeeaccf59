// The layers of the PCA viewer's 3D shape view in the current OpenGL context, each also
// recorded as a named export object while the scene recorder records.

#include <cmath>
#include <string>

#include "document/measure/shape_model.h"
#include "math/geometry/matrix_ops.h"
#include "render/draw_color.h"
#include "render/draw_pass.h"
#include "render/gl_entry_points.h"
#include "render/opengl_camera.h"
#include "render/opengl_font.h"
#include "render/primitives/draw_settings.h"
#include "render/primitives/point_markers.h"
#include "render/primitives/vertex_primitives.h"
#include "render/recorder/vdraw_canvas.h"
#include "stats/shape/shape_setting.h"
#include "stats/widgets/viewer/pca_shape_layers.h"
#include "stats/widgets/viewer/pca_shape_view.h"
#include "stats/widgets/viewer/pca_view_form.h"

namespace {

// The export object of one layer while the recorder records: opened with its name and
// colour, closed when the layer ends however it ends.
class TExportObject {
public:
  TExportObject(const char* name, float r, float g, float b)
      : canvas_(DrawPass.vdRecording ? DrawPass.vdCanvas : nullptr)
  {
    if (!canvas_) return;
    canvas_->AddObject(name, MatrixIdentity4x4D());
    canvas_->Color(r, g, b, 1);
  }
  ~TExportObject()
  {
    if (canvas_) canvas_->Close();
  }
  TExportObject(const TExportObject&) = delete;
  TExportObject& operator=(const TExportObject&) = delete;

private:
  VDrawCanvas* canvas_;
};

vector3 F(const vectord3& p)
{
  return {float(p[0]), float(p[1]), float(p[2])};
}

void Markers(const std::vector<vectord3>& at, float size, TOGLMarkerType type)
{
  for (const vectord3& p : at) GLDrawMarker(float(p[0]), float(p[1]), float(p[2]), size, type, nullptr);
}

}  // namespace

void TPCAShapeView::DrawConsensus()
{
  TXRPCA* m = viewer_.ActivePCA();
  if (!m) return;
  SetCurrentColor4f(0.3f, 0.3f, 0.3f, 1);
  const TExportObject object("Consensus", 0.3f, 0.3f, 0.3f);
  Markers(ConsensusPoints(*m, viewer_.pcaZoom3D),
          float(viewer_.options.pcaMarkerSize / 2000.0 * viewer_.pcaZoom3D), oglmCircle);
}

void TPCAShapeView::DrawCurrent()
{
  TXRPCA* m = viewer_.ActivePCA();
  if (!m) return;
  T1DRealVector residuals;
  if (!m->PCResiduals(residuals) || residuals.size() != m->Consensus.size()) return;
  const size_t dim = size_t(m->Dimensions());
  std::vector<vectord3> at(m->Consensus.size() / dim, vectord3{0, 0, 0});
  for (size_t i = 0; i < at.size(); ++i)
    for (size_t k = 0; k < dim; ++k)
      at[i][k] = (m->Consensus[i * dim + k] + residuals[i * dim + k]) * viewer_.pcaZoom3D;
  SetCurrentColor4f(0, 0.8f, 0, 1);
  const TExportObject object("Current", 0, 0.8f, 0);
  Markers(at, float(viewer_.options.pcaMarkerSize / 2000.0 * viewer_.pcaZoom3D), oglmDiamond);
}

void TPCAShapeView::DrawAllDatasets()
{
  TXRPCA* m = viewer_.ActivePCA();
  const size_t index = size_t(viewer_.pcaActiveIndex);
  if (!m || m->NumOfPCs() == 0 || index >= viewer_.pcaDataTables.size()) return;
  const TSpecimenTable& table = viewer_.pcaDataTables[index];
  if (table.Count() == 0) return;
  // A row that does not fit the model ends the specimens there. Not told: a paint runs
  // every frame, and a line per frame would bury the console.
  const std::vector<TShapePair> shapes = SpecimenShapes(*m, table.PCScoresData, viewer_.pcaZoom3D);
  SetCurrentColor4f(0, 0, 0, 1);
  const float size = float(viewer_.options.pcaMarkerSize / 2000.0 * viewer_.pcaZoom3D * 0.5);
  const size_t n = shapes.empty() ? 0 : shapes.front().plus.size();
  for (size_t i = 0; i < n; ++i) {
    const auto& c = kLandmarkColors[i % 20];
    for (const TShapePair& s : shapes) {
      SetCurrentColor4ub(c[0], c[1], c[2], 255);
      GLDrawMarker(float(s.plus[i][0]), float(s.plus[i][1]), float(s.plus[i][2]), size, oglmCircle,
                   nullptr);
    }
  }
  if (DrawPass.vdRecording && DrawPass.vdCanvas) DrawPass.vdCanvas->Close();
}

void TPCAShapeView::DrawLines(int32_t thePC)
{
  TXRPCA* m = viewer_.ActivePCA();
  if (!m || thePC < -1) return;
  const double zoom = viewer_.pcaZoom3D;
  TShapePair shape, consensus;
  try {
    const T1DRealVector w = thePC >= 0 ? ComponentWeights(*m, thePC, 3)
                                       : RegressionWeights(viewer_.pcaRegress, 3);
    shape = EvaluateShape(*m, w, zoom);
    consensus = EvaluateShape(*m, {}, zoom);
  } catch (const std::exception&) {
    return;  // a model that does not give the shape draws nothing; not told, as above
  }
  const TExportObject object("Lines", 0, 0, 1);
  VDrawCanvas* recorder = DrawPass.vdRecording ? DrawPass.vdCanvas : nullptr;
  const TV4ByteArray colors = {{0, 0, 255, 255}, {0, 0, 255, 255}, {255, 0, 0, 255}, {255, 0, 0, 255}};
  for (size_t i = 0; i < shape.plus.size(); ++i) {
    const TV3Array v = {F(shape.plus[i]), F(consensus.plus[i]), F(consensus.plus[i]),
                        F(shape.minus[i])};
    glLineWidth(float(viewer_.options.pcaLineWidth));
    GLDrawColoredVertices(GL_LINES, v, colors);
    if (recorder) {
      recorder->BeginLines();
      recorder->Color(0, 0, 1, 1);
      recorder->Vertex(v[0][0], v[0][1], v[0][2]);
      recorder->Vertex(v[1][0], v[1][1], v[1][2]);
      recorder->Color(1, 0, 0, 1);
      recorder->Vertex(v[2][0], v[2][1], v[2][2]);
      recorder->Vertex(v[3][0], v[3][1], v[3][2]);
      recorder->EndDraw();
    }
    glLineWidth(1);
  }
}

void TPCAShapeView::DrawExtreme(int32_t thePC)
{
  TXRPCA* m = viewer_.ActivePCA();
  if (!m || thePC < -1) return;
  TShapePair shape;
  try {
    shape = EvaluateShape(*m, SettingWeights(*m, thePC, viewer_.pcaPCValue, viewer_.pcaPCValues,
                                             viewer_.pcaRegress),
                          viewer_.pcaZoom3D);
  } catch (const std::exception&) {
    return;  // a model that does not give the shape draws nothing; not told, as above
  }
  if (viewer_.theXRType)
    DrawShapeDrawings(*viewer_.theXRType, *m, shape, viewer_.options, nullptr,
                      pcaShapeCamera->cameraPos.eye);
  const float size = float(viewer_.options.pcaMarkerSize / 2000.0 * viewer_.pcaZoom3D);
  if (viewer_.options.pcaShowNegative) {
    SetCurrentColor4f(0.8f, 0, 0, 1);
    const TExportObject object("Negative Markers", 0.8f, 0, 0);
    Markers(shape.minus, size, oglmCircle);
  }
  if (viewer_.options.pcaShowPositive) {
    SetCurrentColor4f(0, 0, 0.8f, 1);
    const TExportObject object("Positive Markers", 0, 0, 0.8f);
    Markers(shape.plus, size, oglmCircle);
  }
}

void TPCAShapeView::DrawExtremeLabels(int32_t thePC)
{
  TXRPCA* m = viewer_.ActivePCA();
  if (!m || thePC < -1 || !viewer_.options.pcaShowLabels) return;
  const T1DRealVector w =
      SettingWeights(*m, thePC, viewer_.pcaPCValue, viewer_.pcaPCValues, viewer_.pcaRegress);
  TShapePair shape, consensus;
  try {
    shape = EvaluateShape(*m, w, viewer_.pcaZoom3D);
    consensus = EvaluateShape(*m, {}, viewer_.pcaZoom3D);
  } catch (const std::exception&) {
    return;  // a model that does not give the shape draws nothing; not told, as above
  }
  double s = 0;
  if (m->formSpace && !m->PCs.empty())
    for (size_t p = 0; p < w.size() && p < m->PCs[0].size(); ++p) s += m->PCs[0][p] * w[p];
  SetCurrentColor4f(0, 0, 0, 1);
  VDrawCanvas* recorder = DrawPass.vdRecording ? DrawPass.vdCanvas : nullptr;
  for (size_t i = 0; i < shape.plus.size(); ++i) {
    // Without a side chosen the anchor is the consensus scaled by e^-s.
    vectord3 anchor = consensus.plus[i];
    for (double& v : anchor) v *= std::exp(-s);
    if (viewer_.options.pcaShowNegative) anchor = shape.minus[i];
    if (viewer_.options.pcaShowPositive) anchor = shape.plus[i];
    TOpenGLFontPrintPos rec;
    rec.x = float(anchor[0]);
    rec.y = float(anchor[1]);
    rec.z = float(anchor[2]);
    rec.textColor = LabelTextColor;
    rec.noZoom = true;
    rec.noZoomSize = 18;
    rec.lineToPoint = true;
    rec.screenXOff = 15;
    rec.screenYOff = 15;
    rec.textRect = true;
    rec.rectColor = LabelRectColor;
    rec.depthAlways = true;
    const std::string name = m->points[i] ? m->points[i]->name : std::string();
    const std::string text = std::to_string(i) + ": " + name;
    pcaShapeFont->Print(text, rec);
    if (capturedLabels_) capturedLabels_->push_back({{rec.x, rec.y, rec.z}, text});
    if (recorder) {
      vector3 origin{}, extents{};
      pcaShapeFont->TextRect(text, rec, origin, extents);
      recorder->AddObject(name, MatrixIdentity4x4D());
      recorder->AddLabel({TColorString{text, 0}}, origin, extents);
      recorder->Close();
    }
  }
}

void TPCAShapeView::DrawHintShape(const T1DRealVector& scores)
{
  TXRPCA* m = viewer_.ActivePCA();
  if (!m) return;
  T1DRealVector w(scores);
  for (size_t i = 0; i < w.size(); ++i)
    if (i >= m->Variances.size() || m->Variances[i] < 1e-20) w[i] = 0;
  TShapePair shape;
  try {
    shape = EvaluateShape(*m, w, viewer_.pcaZoom3D);
  } catch (const std::exception&) {
    return;  // scores that do not fit the model draw nothing; not told, as above
  }
  const vector3 eye = MainCamera ? MainCamera->cameraPos.eye : pcaShapeCamera->cameraPos.eye;
  if (viewer_.theXRType) DrawShapeDrawings(*viewer_.theXRType, *m, shape, viewer_.options, nullptr, eye);
  if (!viewer_.options.pcaShowPositive) return;
  SetCurrentColor4f(0, 0, 0.8f, 1);
  Markers(shape.plus, float(viewer_.options.pcaMarkerSize / 2000.0 * viewer_.pcaZoom3D), oglmCircle);
}

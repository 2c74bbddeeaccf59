/*
 * Draws a tracing's thin-plate-spline grids on a 2D shape canvas or in the current OpenGL view.
 * DrawTPSGrids pairs reference landmarks with those of the tracing, builds straight grids from the
 * reference side, moves the grid points by the spline between the two sets and passes the result
 * to one of two drawing routines. Grids hold ranges of lines and lines hold ranges of points, so
 * moving the points bends a grid without touching its structure. The landmarks are read after
 * TransferTo, once this record's coordinates are lent to the elements being read.
 */
#include <algorithm>
#include <string>

#include "document/elements/tracing_windows.h"
#include "document/measure/shape_model.h"
#include "document/patient/display_defaults.h"
#include "document/traced/dig_point.h"
#include "document/tracing/reference_shape.h"
#include "document/tracing/xray_type.h"
#include "math/geometry/matrix_ops.h"
#include "platform/drawing_graphics.h"
#include "platform/drawing_pen.h"
#include "render/draw_color.h"
#include "render/gl_entry_points.h"
#include "render/primitives/vertex_primitives.h"
#include "render/recorder/vdraw_canvas.h"
#include "render/shapes2d/shape_canvas.h"

namespace {

// Landmark pairs: reference (init) and this tracing (targ), one row x, y, z each.
struct TGridPairs {
  // Row i of init belongs to row i of targ, and Add keeps both equally long. Rows hold z even
  // while dims is 2; a 3D model or landmark raises dims to 3.
  T2DRealArray init, targ;
  int32_t dims = 2;

  void Add(TXRPoint& from, TXRPoint& to)
  {
    init.push_back({from.GetX(), from.GetY(), from.GetZ()});
    targ.push_back({to.GetX(), to.GetY(), to.GetZ()});
  }
};

// The consensus of the shape model against the model's own landmarks, which hold this
// record's coordinates.
void ConsensusPairs(TXRPCA& model, TGridPairs& pairs)
{
  std::vector<TXRPoint*> points;
  model.AllPointsList(points);
  if (points.empty()) return;
  if (model.data3D) pairs.dims = 3;
  const TPointList consensus = model.ConsensusPoints();
  // Pairing goes by index, so lists of unequal length give no pairs at all rather than mismatched
  // ones.
  if (consensus.size() != points.size()) return;
  for (size_t i = 0; i < points.size(); ++i) pairs.Add(*consensus[i], *points[i]);
}

// The reference dataset's landmarks against the same landmarks of this record: those of
// the shape model when there is one, else those of the selection.
void ReferencePairs(TRadiograph& record, TXRPCA* model, TGridPairs& pairs)
{
  auto* ref = dynamic_cast<TRadiograph*>(TracingContext().theReference());
  const TXRayType* own = ReferenceTemplate(record);
  // Templates are compared by name, so the reference may use another template object; indices into
  // own->DigPoints are then applied to the reference.
  if (!ref || ref == &record || !own) return;
  const TXRayType* refType = ReferenceTemplate(*ref);
  if (!refType || refType->name != own->name) return;
  std::vector<TXRayElement*> candidates;
  if (model) {
    if (model->data3D) pairs.dims = 3;
    for (TXRPoint* p : model->ValidPointsOnlyPCA()) candidates.push_back(p);
  } else {
    candidates = record.CollectPoints();
  }
  const auto& list = own->DigPoints;
  for (TXRayElement* e : candidates) {
    // The position in the template's list is the key shared by both records: the landmark at index
    // 5 here pairs with reference point 5. Elements outside that list are dropped.
    const auto at = std::find_if(list.begin(), list.end(), [e](auto& d) { return d.get() == e; });
    auto* point = dynamic_cast<TDigPoint*>(e);
    if (at == list.end() || !point || !point->GetValid()) continue;
    // An undigitized reference landmark has no position to map from.
    TXRPoint* from = ReferencePoint(*ref, static_cast<size_t>(at - list.begin()));
    if (!from || !from->GetValid()) continue;
    pairs.Add(*from, *point);
    if (!model && point->is3D) pairs.dims = 3;
  }
}

void DrawOnCanvas(const TShapeCanvas& canvas, const TTPSGridGeometry& geo)
{
  const auto at = [&](int32_t k, size_t c) { return float(ShapeL(geo.points[size_t(k)][c])); };
  for (const TTPSGridSpan& grid : geo.grids) {
    TGPPen pen(ColorToARGB(grid.color), float(grid.thickness * CanvasUnitScale));
    for (int32_t l = grid.firstLine; l < grid.endLine; ++l) {
      const auto& line = geo.lines[size_t(l)];
      // The end is exclusive because each step joins k to k + 1: a line {0, 20} has 21 points and
      // 20 segments.
      for (int32_t k = line[0]; k < line[1]; ++k)
        canvas.graphics->DrawLine(&pen, at(k, 0), at(k, 1), at(k + 1, 0), at(k + 1, 1));
    }
  }
}

TV3Array LineVertices(const TTPSGridGeometry& geo, const std::array<int32_t, 2>& line)
{
  TV3Array out;
  for (int32_t k = line[0]; k <= line[1]; ++k) {
    const auto& p = geo.points[size_t(k)];
    out.push_back({float(p[0]), float(p[1]), float(p[2])});
  }
  return out;
}

// Each grid as line strips in the current OpenGL view, and into its own object of the
// scene being recorded.
void DrawInView(const TTPSGridGeometry& geo)
{
  for (const TTPSGridSpan& grid : geo.grids) {
    const TColor c = grid.color;
    // TColor keeps red in the lowest byte: 0x0080FF gives r = 1, g = 128/255, about 0.5, and b =
    // 0.
    const float r = float(c & 0xFFu) / 255, g = float((c >> 8) & 0xFFu) / 255,
                b = float((c >> 16) & 0xFFu) / 255;
    if (DrawPass.vdRecording && DrawPass.vdCanvas) {
      VDrawCanvas& rec = *DrawPass.vdCanvas;
      rec.AddObject("Grid " + std::to_string(grid.gridIndex), MatrixIdentity4x4D());
      rec.Color(r, g, b, 1);
      for (int32_t l = grid.firstLine; l < grid.endLine; ++l) {
        rec.BeginLineStrip();
        for (const auto& v : LineVertices(geo, geo.lines[size_t(l)])) rec.Vertex(v[0], v[1], v[2]);
        rec.EndDraw();
      }
      rec.Close();
    }
    SetCurrentColorTColor(c);
    glLineWidth(float(grid.thickness));
    for (int32_t l = grid.firstLine; l < grid.endLine; ++l)
      GLDrawVertices(GL_LINE_STRIP, LineVertices(geo, geo.lines[size_t(l)]));
    // The width is OpenGL state and would otherwise carry over to whatever is drawn next.
    glLineWidth(1.0f);
  }
}

}  // namespace

void TRadiograph::DrawTPSGrids(TShapeCanvas* aCanvas)
{
  if (aCanvas && !aCanvas->graphics) return;
  if (std::none_of(arrayTPSGrids.begin(), arrayTPSGrids.end(),
                   [](const TTPSGridRec& g) { return g.visible; }))
    return;
  TransferTo();
  TGridPairs pairs;
  // Source 0 needs a shape model, source 1 works with or without one; otherwise the pairs stay
  // empty.
  if (TPSGridSource == 0 && theTPSSource)
    ConsensusPairs(*theTPSSource, pairs);
  else if (TPSGridSource == 1)
    ReferencePairs(*this, theTPSSource, pairs);
  if (!TPSReferenceSpansXAndY(pairs.init)) return;
  TTPSGridGeometry geo = BuildTPSGrids(arrayTPSGrids, pairs.init, TPSGridMargin);
  if (geo.grids.empty()) return;
  // A spline that cannot be built leaves the grid unwarped.
  CalculateTPSGrid(pairs.dims, pairs.init, pairs.targ, geo.points, TPSGridAmount);
  if (aCanvas)
    DrawOnCanvas(*aCanvas, geo);
  else
    DrawInView(geo);
}

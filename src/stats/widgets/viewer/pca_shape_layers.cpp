/*
 * Lays the template's drawings on a model shape without changing the template: a drawing that
 * qualifies is copied, the copy's points are swapped for temporary 3D points at the shape's
 * positions, and the copy is drawn and dropped. Model points and drawing points are matched by
 * name. The landmark palette beside it is plain shared data.
 */
#include "stats/widgets/viewer/pca_shape_layers.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "document/elements/xray_point.h"
#include "document/measure/drawing.h"
#include "document/measure/shape_model.h"
#include "document/tracing/xray_type.h"
#include "stats/shape/pca_view_state.h"
#include "stats/shape/shape_setting.h"

const std::array<std::array<uint8_t, 3>, 20> kLandmarkColors = {{
    {166, 206, 227}, {31, 120, 180}, {178, 223, 138}, {51, 160, 44},  {251, 154, 153},
    {227, 26, 28},   {253, 191, 111}, {255, 127, 0},  {202, 178, 214}, {106, 61, 154},
    {141, 211, 199}, {255, 255, 179}, {190, 186, 218}, {251, 128, 114}, {128, 177, 211},
    {253, 180, 98},  {179, 222, 105}, {252, 205, 229}, {217, 217, 217}, {188, 128, 189}}};

void DrawShapeDrawings(TXRayType& type, const TXRPCA& m, const TShapePair& shape,
                       const TShapeDisplayOptions& options, TShapeCanvas* canvas,
                       const vector3& eye)
{
  auto* view = dynamic_cast<TXRPointElement*>(type.FindElement(options.pcaDrawingView, xrView));
  if (!view && options.pcaDrawingView != SAllViews.str()) return;
  for (const auto& element : type.ElementList(xrDrawing)) {
    auto* drawing = dynamic_cast<TXRGraphic*>(element.get());
    if (!drawing || drawing->UsesPCA() || drawing->UsesCurve()) continue;
    if (view && std::find(view->points.begin(), view->points.end(), drawing) == view->points.end())
      continue;
    TXRGraphic copy;
    copy.CopyFrom(drawing);
    copy.name = drawing->name;
    // The names are read first because the loop below replaces the points they come from.
    std::vector<std::string> names;
    for (TXRayElement* p : copy.points) names.push_back(p ? p->name : std::string());
    std::vector<std::unique_ptr<TXRPoint>> made;
    for (size_t j = 0; j < copy.points.size(); ++j) {
      // q stays at the size of m.points when no name matches; when two model points share a name,
      // the later one wins.
      size_t q = m.points.size();
      for (size_t k = 0; k < m.points.size() && k < shape.plus.size(); ++k)
        if (m.points[k] && m.points[k]->name == names[j]) q = k;
      if (q < m.points.size() && j > 0 && names[j - 1] == names[j]) {
        copy.points[j] = copy.points[j - 1];  // a repeated vertex stays one point
        continue;
      }
      if (q < m.points.size()) {
        made.push_back(TXRPoint::Build3D(shape.plus[q][0], shape.plus[q][1], shape.plus[q][2]));
      } else {
        made.push_back(std::make_unique<TXRPoint>());
        made.back()->SetValid(false);
      }
      made.back()->name = names[j];
      copy.points[j] = made.back().get();
    }
    copy.drawOption = 0;
    try {
      copy.Draw(canvas, &type, options.pcaDrawingStyle, eye);
    } catch (const std::exception&) {
      // A drawing that fails is left out; the next one follows. Not told: this runs in every
      // paint, and a line per frame would bury the console.
    }
    // The temporary points in made are destroyed before copy, so copy must not still refer to them
    // when its own destructor runs.
    std::fill(copy.points.begin(), copy.points.end(), nullptr);
  }
}

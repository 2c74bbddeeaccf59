#include <algorithm>

#include "document/analysis/xr_analysis.h"
#include "document/measure/drawing.h"
#include "document/measure/variable.h"
#include "render/opengl_camera.h"
#include "render/primitives/draw_settings.h"

namespace {

bool Lists(const std::vector<TXRayElement*>& list, const TXRayElement* elem)
{
  return std::find(list.begin(), list.end(), elem) != list.end();
}

// What the current view of the record shows. Without a current view everything is
// shown; a current view that is no view element (the shared "<none>" choice) lists
// nothing, so it shows no drawing.
class TViewFilter {
public:
  explicit TViewFilter(TElementHost* aXR)
  {
    TXRayElement* current = aXR ? aXR->CurrentView() : nullptr;
    if (!current) return;
    view_ = dynamic_cast<TXRView*>(current);
    active_ = true;
  }
  bool ShowsDrawing(const TXRayElement* g) const
  {
    return !active_ || (view_ && Lists(view_->points, g));
  }
  // Only the variables the view lists.
  bool ListsVariable(const TXRayElement* v) const
  {
    return !active_ || (view_ && Lists(view_->viewVars, v));
  }
  // As ListsVariable, but a view that lists no variables shows all of them.
  bool ShowsVariable(const TXRayElement* v) const
  {
    return !active_ || !view_ || view_->viewVars.empty() || Lists(view_->viewVars, v);
  }

private:
  bool active_ = false;
  const TXRView* view_ = nullptr;
};

vector3 CameraEye()
{
  return MainCamera ? MainCamera->cameraPos.eye : vector3{0, 0, 1};
}

// Draws a drawing with its own pen whatever its draw option.
void DrawShown(TXRayElement* e, TShapeCanvas* aCanvas, TElementHost* aXR)
{
  if (auto* g = dynamic_cast<TXRGraphic*>(e))
    g->DrawWhateverItsOption(aCanvas, aXR, -1, CameraEye());
}

TXRVariable* AsVariable(TXRayElement* e)
{
  return dynamic_cast<TXRVariable*>(e);
}

}  // namespace

void TXRAnalysis::DrawHighlight(TShapeCanvas* aCanvas, TElementHost* aXR, bool, const vector3&)
{
  const TViewFilter view(aXR);
  for (TXRayElement* g : anGraphics)
    if (view.ShowsDrawing(g)) DrawShown(g, aCanvas, aXR);
  for (TXRayElement* e : points)
    if (TXRVariable* v = AsVariable(e); v && view.ListsVariable(v))
      v->DrawAll(aCanvas, aXR, nullptr);
}

void TXRAnalysis::DrawHighlightAll(TShapeCanvas* aCanvas, TElementHost* aXR, bool,
                                   const std::vector<TElementHost*>& theOthers)
{
  const TViewFilter view(aXR);
  for (TXRayElement* g : anGraphics)
    if (view.ShowsDrawing(g)) DrawShown(g, aCanvas, aXR);
  for (TXRayElement* e : points) {
    TXRVariable* v = AsVariable(e);
    if (!v || !view.ShowsVariable(v)) continue;
    // One variable that cannot be drawn must not hide the others.
    try {
      v->DrawAll(aCanvas, aXR, &theOthers);
    } catch (const std::exception&) {}
  }
}

TXRVariable* TXRAnalysis::VariableTextAt(double X, double Y, TElementHost* aXR)
{
  const TViewFilter view(aXR);
  for (TXRayElement* e : points)
    if (TXRVariable* v = AsVariable(e); v && view.ShowsVariable(v) && v->Contains(X, Y)) return v;
  return nullptr;
}

void TXRView::DrawHighlight(TShapeCanvas* aCanvas, TElementHost* aXR, bool, const vector3&)
{
  for (TXRayElement* g : points) DrawShown(g, aCanvas, aXR);
  for (TXRayElement* e : viewVars)
    if (TXRVariable* v = AsVariable(e)) v->DrawAll(aCanvas, aXR, nullptr);
}

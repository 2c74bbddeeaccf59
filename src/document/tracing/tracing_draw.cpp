/*
 * Draws a template, and draws a dataset's tracing by way of the template it uses. A template draws
 * its drawings or one view, then, while it is current, the aids for the element open in its editor
 * window. A dataset lends its own view and state to the shared template under a
 * TemplateStateGuard, lets it draw, and adds its own aids after the guard has put the template's
 * state back. The radiograph methods draw the current analysis and start or end the alignment of a
 * tracing.
 */
#include "document/analysis/xr_analysis.h"
#include "document/elements/area_protocol.h"
#include "document/elements/template_editor.h"
#include "document/elements/tracing_windows.h"
#include "document/measure/drawing.h"
#include "document/patient/display_defaults.h"
#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/program/services.h"
#include "math/geometry/matrix_ops.h"
#include "render/recorder/vdraw_canvas.h"

namespace {

// The 2D display tool that shows the handles of the curve being edited.
constexpr int32_t kCurveMarkerTool = 8;

// Everything drawn in the scope goes into one recorder object while the scene recorder runs.
class RecorderObject {
public:
  // Whether to record is decided once and kept in active_, so the destructor ends only an object
  // that this scope opened, even if recording was switched on in between.
  explicit RecorderObject(const std::string& title)
      : active_(DrawPass.vdRecording && DrawPass.vdCanvas)
  {
    if (!active_) return;
    DrawPass.vdCanvas->AddObject(title, MatrixIdentity4x4D());
    DrawPass.vdCanvas->BeginChild();
  }
  ~RecorderObject()
  {
    // The canvas is tested again because it may have been taken away while the scope was drawing.
    if (!active_ || !DrawPass.vdCanvas) return;
    DrawPass.vdCanvas->EndChild();
    DrawPass.vdCanvas->Close();
  }
  // A copy would end the same recorder object twice.
  RecorderObject(const RecorderObject&) = delete;
  RecorderObject& operator=(const RecorderObject&) = delete;

private:
  bool active_;
};

// The template's visibility, current state and view, put back when a dataset has drawn
// through it.
class TemplateStateGuard {
public:
  // Must be constructed before the fields are changed, since it saves the values it finds. The
  // destructor also runs on an early return or an exception, so a dataset's state cannot stay
  // behind in a template that others share.
  explicit TemplateStateGuard(TXRayType& t)
      : t_(t), visible_(t.FVisible), current_(t.FCurrent), view_(t.currentView)
  {}
  ~TemplateStateGuard()
  {
    t_.FVisible = visible_;
    t_.FCurrent = current_;
    t_.currentView = view_;
  }
  TemplateStateGuard(const TemplateStateGuard&) = delete;
  TemplateStateGuard& operator=(const TemplateStateGuard&) = delete;

private:
  TXRayType& t_;
  bool visible_;
  bool current_;
  TXRayElement* view_;
};

// Every construction aid of a landmark.
constexpr int32_t kAllExtras = 255;

void DrawAreaHandles(TXRayType& t, TShapeCanvas* aCanvas)
{
  // The unchecked cast relies on Areas holding only TArea objects.
  for (auto& e : t.Areas) static_cast<TArea&>(*e).DrawHandle(aCanvas);
}

}  // namespace

void TXRayType::Draw(TShapeCanvas* aCanvas, int32_t aPos, const vector3& eye)
{
  if (!visible()) return;
  // Opened after the visibility test, so a hidden template leaves no empty object in the
  // recording.
  RecorderObject recorded(Title());
  DrawDrawings(aCanvas, aPos, eye);
  if (FCurrent) DrawEditing(aCanvas, aPos, eye);
}

void TXRayType::DrawDrawings(TShapeCanvas* aCanvas, int32_t aPos, const vector3& eye)
{
  // The views window showing a view replaces the drawings by that view's highlight.
  TTemplateEditor* shown = theActiveTypeDlg;
  // An active editor window is taken whatever its kind; the one used last stands in for it only
  // when it is a views window.
  if (!shown && theLastActiveDlg && theLastActiveDlg->Kind() == xrView) shown = theLastActiveDlg;
  // A dataset clears FCurrent before drawing through the template, so the view highlight replaces
  // the drawings only when the template itself is current.
  if (FCurrent && shown) {
    theLastActiveDlg = shown;
    TXRayElement* e = shown->CurrentElement();
    if (e && e->ElementType() == xrView) {
      e->DrawHighlight(aCanvas, this, true, eye);
      return;
    }
  }
  if (!currentView) {
    for (auto& e : Xgraphics) static_cast<TXRGraphic&>(*e).Draw(aCanvas, this, aPos, eye);
    return;
  }
  // A view lists its drawings in its points; the shared "<none>" view lists none.
  if (auto* view = dynamic_cast<TXRPointElement*>(currentView))
    for (TXRayElement* e : view->points)
      if (auto* g = dynamic_cast<TXRGraphic*>(e))
        g->DrawWhateverItsOption(aCanvas, this, aPos, eye);
}

void TXRayType::DrawEditing(TShapeCanvas* aCanvas, int32_t aPos, const vector3& eye)
{
  // Unlike in DrawDrawings, the window used last stands in here whatever its kind. Without a
  // window or a current element, only the area handles and alignment points remain to be drawn.
  TTemplateEditor* editor = theActiveTypeDlg ? theActiveTypeDlg : theLastActiveDlg;
  if (TXRayElement* current = editor ? editor->CurrentElement() : nullptr) {
    current->DrawHighlight(aCanvas, this, true, eye);
    if (dynamic_cast<TDigPoint*>(current)) {
      // The landmark being edited shows every aid, the others those "Show All" asks for.
      for (auto& e : DigPoints)
        static_cast<TDigPoint&>(*e).DrawPlain(aCanvas, true,
                                              e.get() == current ? kAllExtras : PointExtrasMask);
    }
    if (auto* curve = dynamic_cast<TDigSnake*>(current)) {
      // The curve being edited is left out, as DrawHighlight has already been called for it.
      for (auto& e : DigSnakes)
        if (e.get() != current) static_cast<TDigSnake&>(*e).DrawPlain(aCanvas, eye);
      const bool handles = TracingContext().Current2DTool() == kCurveMarkerTool;
      // The markers call is made with any tool; the tool only decides whether 67 or 0 is passed.
      curve->DrawMarkers(aCanvas, handles ? 67 : 0, this);
    }
    if (auto* g = dynamic_cast<TXRGraphic*>(current))
      g->DrawWhateverItsOption(aCanvas, this, aPos, eye);
  }
  if (AreaHandlesShown) DrawAreaHandles(*this, aCanvas);
  if (Aligning) TracingAlignment().DrawAlignTracingPoints(*this, aCanvas);
}

void TXRayType::DrawSelect()
{
  if (!visible() || !FCurrent) return;
  TTemplateEditor* editor = theActiveTypeDlg;
  if (!editor && theLastActiveDlg) {
    const TElementType k = theLastActiveDlg->Kind();
    // Only these four kinds let the window used last stand in for an active one; with any other
    // kind nothing is drawn for selection.
    if (k == xrDigPoint || k == xrVariable || k == xrSlidingGroup || k == xrDigSnake)
      editor = theLastActiveDlg;
  }
  if (!editor) return;
  theLastActiveDlg = editor;
  // A null canvas is passed here, unlike in the drawing methods, so DrawMarkers must accept one.
  if (auto* curve = dynamic_cast<TDigSnake*>(editor->CurrentElement()))
    curve->DrawMarkers(nullptr, 0, this);
}

void TXRay::DrawMainIcon(const TShapeCanvas& canvas, int32_t x, int32_t y, int32_t w, int32_t h)
{
  if (!xRType) return;
  TemplateStateGuard keep(*xRType);
  // The dataset's own current state is passed on here, whereas Draw clears it for the template.
  xRType->FCurrent = FCurrent;
  xRType->FVisible = visible();
  xRType->DrawMainIcon(canvas, x, y, w, h);
}

void TXRay::Draw(TShapeCanvas* aCanvas, int32_t aPos, const vector3& eye)
{
  if (!xRType || !visible()) return;
  // Comes before the template draws, the same order as in DrawSelect and in the analysis methods
  // below.
  TransferTo();
  {
    // The inner block ends the guard early, so the aids further down run with the template's own
    // state restored.
    TemplateStateGuard keep(*xRType);
    // The dataset's visibility was tested above; a template hidden in its own right must not stop
    // the dataset from drawing.
    xRType->FVisible = true;
    // Keeps the template from adding its editing aids to the dataset's picture.
    xRType->FCurrent = false;
    xRType->currentView = currentView;
    xRType->Draw(aCanvas, aPos, eye);
  }
  // The aids from here on belong to the current dataset alone; the curve and the digitized dots
  // also need Digitizing.
  if (!FCurrent) return;
  if (TPSGridsShown) DrawTPSGrids(aCanvas);
  if (Aligning) TracingAlignment().DrawAlignTracingPoints(*this, aCanvas);
  if (AreaHandlesShown) DrawAreaHandles(*xRType, aCanvas);
  if (!Digitizing) return;
  if (TDigSnake* curve = CurveCurrentlyActive()) {
    curve->DrawPlain(aCanvas, eye);
    if (TracingContext().Current2DTool() == kCurveMarkerTool)
      curve->DrawMarkers(aCanvas, 127, this);
  }
  if (TracingContext().DigitizedDotsShown())
    for (auto& e : xRType->DigPoints) static_cast<TDigPoint&>(*e).DrawPlain(aCanvas, false, 0);
}

void TXRay::DrawSelect()
{
  if (!xRType || !visible()) return;
  TransferTo();
  TemplateStateGuard keep(*xRType);
  xRType->FVisible = true;
  xRType->FCurrent = false;
  xRType->currentView = currentView;
  xRType->DrawSelect();
  if (!FCurrent || TracingContext().Current2DTool() != kCurveMarkerTool) return;
  if (TDigSnake* curve = CurveCurrentlyActive()) curve->DrawMarkers(nullptr, 0, this);
}

// Gives null when the dataset is not being digitized, so DrawSelect can call it without testing
// Digitizing itself.
TDigSnake* TXRay::CurveCurrentlyActive()
{
  return Digitizing ? GuidedDigitizing().DigitizeWindowCurve(*this) : nullptr;
}

void TRadiograph::DrawAnalysisComparative(TShapeCanvas* aCanvas,
                                          const std::vector<TRadiograph*>& theOthers)
{
  // The cast gives null both when no analysis is set and when the element is of another type, so
  // one test covers both.
  auto* analysis = dynamic_cast<TXRAnalysis*>(currentAnalysis);
  if (!analysis || !visible()) return;
  TransferTo();
  // The template editor showing an analysis or a view draws it instead.
  if (FCurrent && xRType && xRType->theActiveTypeDlg) {
    const TXRayElement* e = xRType->theActiveTypeDlg->CurrentElement();
    if (e && (e->ElementType() == xrAnalysis || e->ElementType() == xrView)) return;
  }
  RecorderObject recorded(Title() + ": " + analysis->name);
  // A vector of derived pointers does not convert to a vector of base pointers, so the list is
  // rebuilt with each pointer converted.
  const std::vector<TElementHost*> others(theOthers.begin(), theOthers.end());
  analysis->DrawHighlightAll(aCanvas, this, false, others);
}

TXRVariable* TRadiograph::VariableTextAt(double X, double Y)
{
  auto* analysis = dynamic_cast<TXRAnalysis*>(currentAnalysis);
  if (!analysis || !visible()) return nullptr;
  // Done before the lookup as it is before drawing, so both work after the same transfer.
  TransferTo();
  return analysis->VariableTextAt(X, Y, this);
}

void TRadiograph::AlignTracing()
{
  // A second call while aligning does nothing, so no further window is requested.
  if (Aligning) return;
  // Set before the window opens, so a redraw caused by the opening already finds alignment on.
  Aligning = true;
  TracingAlignment().OpenAlignTracingWindow(*this);
  MainServices().UpdateActionsAndMenus();
}

void TRadiograph::EndAlignTracing()
{
  // Cleared before DrawDisplay, so the redraw no longer includes the alignment points. There is no
  // early return here: a call while not aligning still asks for the window to be closed and
  // redraws.
  Aligning = false;
  TracingAlignment().CloseAlignTracingWindow(*this);
  MainServices().DrawDisplay();
  MainServices().UpdateActionsAndMenus();
}

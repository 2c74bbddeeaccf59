/*
 * Paints the layers of the 2D picture one over another, so the order of the calls decides what
 * covers what. DrawLoaded and DrawReportTracings gather the tracings, draw each through
 * DrawTracing and add the measurement values as the global GeneralSettings ask. The marker, search
 * segments, grid and page outlines are drawn straight with pens. Their positions come in data
 * units and are multiplied by CanvasUnitScale just before drawing. No state is kept here between
 * calls.
 */
#include "app/display2d/display_painting.h"

#include "app/display2d/display_links.h"
#include "app/settings/settings_values.h"
#include "app/state/open_patients.h"
#include "document/elements/presentation_slide.h"
#include "document/patient/patient.h"
#include "document/tracing/radiograph.h"
#include "document/tracing/xray_type.h"
#include "platform/drawing_graphics.h"
#include "platform/drawing_pen.h"
#include "render/shapes2d/shape_canvas.h"

namespace {

// Same extent as WorkAreaSize in display_navigation.h, which is not included here; the grid ends
// where scrolling ends as long as the two agree.
constexpr int32_t WorkAreaUnits = 3000;

// Keeps the order of the patient's children. The pointers are borrowed from the patient, and the
// cast relies on IsTracingRecord being true for TRadiograph children alone.
std::vector<TRadiograph*> Tracings(const TQXPatient& patient)
{
  std::vector<TRadiograph*> tracings;
  for (int32_t i = 0; i < patient.ChildCount(); ++i)
    if (patient.Child(i)->IsTracingRecord())
      tracings.push_back(static_cast<TRadiograph*>(patient.Child(i)));
  return tracings;
}

void DrawTracing(TRadiograph& tracing, const TShapeCanvas& canvas)
{
  // On a canvas the drawings are flat: the eye only turns what is drawn through OpenGL.
  tracing.Draw(const_cast<TShapeCanvas*>(&canvas), tracing.DrawingStyle, vector3{0, 0, 0});
}

// Tracings without a type all give the empty name, so they count as having the same template in
// the comparison below.
std::string TemplateName(const TRadiograph& tracing)
{
  return tracing.xRType ? tracing.xRType->name : std::string();
}

// Expects a current patient, since mode 2 dereferences it; DrawLoaded returns earlier when there
// is none. An empty list of others asks for the tracing's own values.
void DrawAnalysisLabels(const TOpenPatients& patients, const TShapeCanvas& canvas)
{
  auto* target = const_cast<TShapeCanvas*>(&canvas);
  TRadiograph* current = patients.CurrentRadiograph;
  switch (GeneralSettings.analysisMode) {
    case 0:
      if (current) current->DrawAnalysisComparative(target, {});
      break;
    case 1: {
      if (!current) break;
      std::vector<TRadiograph*> others;
      // The current patient's slot is visited too, so its other visible tracings of the same
      // template join the comparison.
      for (int32_t s = 0; s < TOpenPatients::SlotCount; ++s) {
        const TQXPatient* patient = patients.Slot(s);
        if (!patient || !patient->Visible) continue;
        for (TRadiograph* t : Tracings(*patient))
          if (t != current && t->visible() && TemplateName(*t) == TemplateName(*current))
            others.push_back(t);
      }
      current->DrawAnalysisComparative(target, others);
      break;
    }
    case 2:
      // Covers the current patient alone: DrawLoaded has already drawn the values of the other
      // patients next to their tracings.
      for (TRadiograph* t : Tracings(*patients.CurrentPatient))
        t->DrawAnalysisComparative(target, {});
      break;
    default: break;
  }
}

}  // namespace

void DrawLoaded(const TOpenPatients& patients, const TShapeCanvas& canvas, bool printFlag,
                TDisplayToolLayers* toolLayers)
{
  TQXPatient* currentPatient = patients.CurrentPatient;
  if (!printFlag || PrintSettings.allTracings) {
    // Counting down leaves slot 0 painted last, above the other slots.
    for (int32_t s = TOpenPatients::SlotCount - 1; s >= 0; --s) {
      const TQXPatient* patient = patients.Slot(s);
      if (!patient || patient == currentPatient || patient->Current || !patient->Visible) continue;
      for (TRadiograph* t : Tracings(*patient)) {
        DrawTracing(*t, canvas);
        if (GeneralSettings.analysisOn && GeneralSettings.analysisMode == 2)
          t->DrawAnalysisComparative(const_cast<TShapeCanvas*>(&canvas), {});
      }
    }
  }
  // Without a visible current patient the ghosts and the labels are left out as well.
  if (!currentPatient || !currentPatient->Visible) return;
  if (toolLayers) toolLayers->DrawMoveGhosts(canvas);
  TRadiograph* current = patients.CurrentRadiograph;
  // The current radiograph may belong to another patient. It is drawn on top just when it was met
  // among this patient's tracings.
  bool currentIsHere = false;
  for (TRadiograph* t : Tracings(*currentPatient)) {
    if (t == current)
      currentIsHere = true;
    else
      DrawTracing(*t, canvas);
  }
  if (current && currentIsHere) DrawTracing(*current, canvas);
  if (GeneralSettings.analysisOn) DrawAnalysisLabels(patients, canvas);
}

void DrawReportTracings(const std::vector<TRadiograph*>& datasets, const TShapeCanvas& canvas)
{
  // Needed before the loop: size() - 1 would wrap round to a huge index on an empty list, and
  // front() would have no element.
  if (datasets.empty()) return;
  auto* target = const_cast<TShapeCanvas*>(&canvas);
  const bool values = GeneralSettings.analysisOn;
  const int32_t mode = GeneralSettings.analysisMode;
  // Three datasets are drawn as 2, 1 and then 0 below. With a single one the loop does not run,
  // and stopping at 1 keeps the unsigned index from wrapping.
  for (size_t d = datasets.size() - 1; d >= 1; --d) {
    DrawTracing(*datasets[d], canvas);
    if (values && mode == 2) datasets[d]->DrawAnalysisComparative(target, {});
  }
  TRadiograph& first = *datasets.front();
  DrawTracing(first, canvas);
  if (!values) return;
  if (mode == 0 || mode == 2)
    first.DrawAnalysisComparative(target, {});
  else if (mode == 1)
    first.DrawAnalysisComparative(target, {datasets.begin() + 1, datasets.end()});
}

void DrawRotationPt(const TShapeCanvas& canvas, TFloatPoint centre, double ppmm, int32_t zoom)
{
  const float k = float(CanvasUnitScale);
  // The width shrinks in world units as the zoom grows: at zoom 2000 it is half of that at 1000.
  // Neither ppmm nor zoom may be 0.
  TGPPen pen(0xFF808080u, float(2 / ppmm / (zoom / 1000.0)) * k);
  // The circle's radius, 2 mm or 20 data units; the arms reach twice as far, 40 units to each side
  // of the centre.
  const float s = float(UnitsPerMillimetre * 2.0);
  const float x = float(centre.x), y = float(centre.y);
  TGPGraphics& g = *canvas.graphics;
  g.DrawLine(&pen, (x - 2 * s) * k, y * k, (x + 2 * s) * k, y * k);
  g.DrawLine(&pen, x * k, (y - 2 * s) * k, x * k, (y + 2 * s) * k);
  g.DrawEllipse(&pen, (x - s) * k, (y - s) * k, 2 * s * k, 2 * s * k);
}

void DrawSearchSegments(const TShapeCanvas& canvas, const std::vector<TSearchSegment>& segments)
{
  if (segments.empty()) return;
  // Width 0 gives the thinnest line whatever the canvas scale is.
  TGPPen fit(0xFFFF0000u, 0), curve(0xFF008000u, 0);
  curve.SetDashStyle(DashStyleDot);
  const float k = float(CanvasUnitScale);
  for (const TSearchSegment& s : segments)
    canvas.graphics->DrawLine(s.style == TSearchSegmentStyle::CurveDottedGreen ? &curve : &fit,
                              float(s.p0.x) * k, float(s.p0.y) * k, float(s.p1.x) * k,
                              float(s.p1.y) * k);
}

std::vector<int32_t> GridLines(int32_t gridDensity)
{
  std::vector<int32_t> lines;
  if (gridDensity <= 0) return lines;
  // 64 bits keep a very large density from overflowing the step or the running position. Density
  // 10 gives 0, 100 .. 3000, which is 31 lines; density 7 ends at 2940, with no line on the far
  // edge.
  const int64_t step = int64_t(UnitsPerMillimetre) * gridDensity;
  for (int64_t c = 0; c <= WorkAreaUnits; c += step) lines.push_back(int32_t(c));
  return lines;
}

void DrawGrid(const TShapeCanvas& canvas, int32_t gridDensity, uint32_t gridColor)
{
  TGPPen pen(ColorToARGB(gridColor), 0);
  pen.SetDashStyle(DashStyleDot);
  const float k = float(CanvasUnitScale), end = WorkAreaUnits * k;
  const float f = PresentationPointsPerUnit;
  // On a slide: the grid colour, dotted, of width 0 (the thinnest line).
  TGraphicInfo slidePen;
  slidePen.penColor = ColorToARGB(gridColor);
  slidePen.penDashStyle = DashStyleDot;
  // Takes coordinates already in logical units and scales them by f to presentation points.
  const auto slideLine = [&](float x1, float y1, float x2, float y2) {
    PresentationShape([&](TPresentationSlide& slide) {
      PPTApplyLineStyle(slide.AddLine(x1 * f, y1 * f, x2 * f, y2 * f).shape, slidePen);
    });
  };
  // The work area is square, so each position serves for one vertical and one horizontal line.
  for (const int32_t c : GridLines(gridDensity)) {
    canvas.graphics->DrawLine(&pen, c * k, 0, c * k, end);
    canvas.graphics->DrawLine(&pen, 0, c * k, end, c * k);
    slideLine(c * k, 0, c * k, end);
    slideLine(0, c * k, end, c * k);
  }
}

void DrawPage(const TShapeCanvas& canvas, bool printerPresent,
              const std::array<TPageArea, 3>& pages, const std::array<bool, 3>& shown,
              int32_t movingPage, uint32_t gridColor)
{
  if (!printerPresent) return;
  const DashStyle styles[3] = {DashStyleDash, DashStyleDot, DashStyleDashDotDot};
  const float k = float(CanvasUnitScale);
  for (int32_t i = 0; i < 3; ++i) {
    const bool moving = movingPage == i;
    if (!shown[i] && !moving) continue;
    // The moving layout's pen is 10 data units (1 mm) wide and so grows with the zoom, while the
    // others stay at the thinnest line.
    TGPPen pen(ColorToARGB(gridColor), moving ? 10 * k : 0);
    pen.SetDashStyle(styles[i]);
    const TPageArea& p = pages[i];
    canvas.graphics->DrawRectangle(&pen, p.x * k, p.y * k, p.width * k, p.height * k);
  }
}

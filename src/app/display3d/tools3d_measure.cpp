// The measuring and marking tools of the 3D view: the 3D ruler, the Digitizer on the
// visible surfaces, the look-at (3D Target) and the adaptive-threshold marker, with the
// surface-point request and the eye ray they share. A request that finds the background
// gives no point: every tool then does nothing or keeps its point at its depth.

#include <QWidget>
#include <limits>

#include "app/commands/tracing/tracing_state.h"
#include "app/display2d/tools/program_cursors.h"
#include "app/display2d/tools/tool_selection.h"
#include "app/display3d/paint_box.h"
#include "app/display3d/ruler_intersections.h"
#include "app/display3d/view3d.h"
#include "app/display3d/view3d_globals.h"
#include "app/settings/settings_values.h"
#include "app/state/open_patients.h"
#include "document/measure/drawing.h"
#include "document/patient/patient.h"
#include "document/traced/dig_point.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/text/format_settings.h"
#include "image/record/raw_image.h"
#include "math/geometry/vector_ops.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"
#include "render/opengl_camera.h"
#include "volume/record/raw_volume.h"
#include "volume/slices/vol_slice.h"

namespace {

// End i takes three consecutive floats, so end 0 writes elements 0 to 2 and end 1 writes 3 to 5.
// It only stores the point: the caller redraws, refreshes the read-out and recalculates the
// intersections.
void SetRulerEnd(int32_t i, const vectord3& p)
{
  for (int k = 0; k < 3; ++k) Ruler3DPoints[3 * i + k] = float(p[k]);
}

// The differences are absolute, so swapping the two ends leaves dx, dy and dz unchanged. Each
// length is divided by LengthUnitFactor to turn model units into millimetres.
std::string RulerReadout()
{
  const vectord3 a = Ruler3DEnd(0), b = Ruler3DEnd(1);
  const double f = LengthUnitFactor;
  return Format("dx: %.3f dy: %.3f dz: %.3f dist: %.3f (mm)",
                {std::abs(a[0] - b[0]) / f, std::abs(a[1] - b[1]) / f, std::abs(a[2] - b[2]) / f,
                 RulerLength() / f});
}

}  // namespace

// The point is found by painting: the scene is repainted once with the options in set, and that
// pass reports through DepthMissed3D and SurfacePoint3D. Callers may read SurfacePoint3D only
// after a true result.
bool TView3D::RequestSurfacePoint(double x, double y, uint32_t set)
{
  SurfacePickPoint3D = {x, y, 0.0};
  // A pass that does not run finds nothing, and leaves the next pass its own options.
  DepthMissed3D = true;
  const TScenePassOptions next = ScenePassOptions;
  ScenePassOptions = set;
  const int32_t passes = ProgressivePassesLeft;
  RepaintOpenGL(0);
  // Options still equal to set mean that no pass has consumed them. The saved options and pass
  // count are then put back, as otherwise the next ordinary repaint would run as a surface pick.
  if (ScenePassOptions == set) {
    ScenePassOptions = next;
    ProgressivePassesLeft = passes;
  }
  return !DepthMissed3D;
}

// The pixel is unprojected at window depths 0 and 1, the near and far ends of the view. The
// direction runs from near to far and is not of unit length, so a caller that measures distances
// along it must normalise it first.
bool TView3D::EyeRay(int32_t x, int32_t y, vectord3& origin, vectord3& direction)
{
  if (!Usable()) return false;
  double x0 = x, y0 = y, z0 = 0, x1 = x, y1 = y, z1 = 1;
  UnProjectCoords(x0, y0, z0, false);
  UnProjectCoords(x1, y1, z1, false);
  origin = {x0, y0, z0};
  direction = {x1 - x0, y1 - y0, z1 - z0};
  return true;
}

bool TView3D::EyeRayHit(int32_t x, int32_t y, vectord3& hit)
{
  vectord3 origin{}, direction{};
  if (!EyeRay(x, y, origin, direction)) return false;
  TRulerIntersection best;
  // A negative result means that the ray meets nothing; hit then keeps the caller's value.
  if (Calc3DEyeIntersection(open_, origin, direction, best) < 0) return false;
  hit = best.coords;
  return true;
}

void TView3D::Ruler3DDown(Qt::KeyboardModifiers keys, int32_t x, int32_t y)
{
  paintBox_->setCursor(ProgramCursor(crRuler));
  // Ctrl places end 1, a plain click end 0.
  const int32_t end = keys.testFlag(Qt::ControlModifier) ? 1 : 0;
  vectord3 hit{};
  if (EyeRayHit(x, y, hit)) {
    SetRulerEnd(end, hit);
  } else {
    // Off the records the end keeps its depth and comes under the mouse.
    const vectord3 p = Ruler3DEnd(end);
    double wx = p[0], wy = p[1], wz = p[2];
    ProjectCoords(wx, wy, wz);
    // The end is projected to the window and moved parallel to the screen by the pixels still
    // missing. An end seen at (100, 80) and clicked at (110, 80) moves 10 pixels' worth along the
    // camera's side vector, with no change of depth.
    SetRulerEnd(end, VectorAdd3D(p, CameraPlaneDisplacement(x - wx, y - wy)));
  }
  links_.reactions.DrawDisplay();
  const std::string text = RulerReadout();
  links_.feedback.StatusText(text);
  paintBox_->setToolTip(QString::fromStdString("|" + text));
  links_.reactions.RulerChanged();
}

void TView3D::Ruler3DMove(int32_t x, int32_t y)
{
  // The handle picked at the press decides the end for the whole drag: 81 is end 1, any other code
  // end 0.
  const int32_t end = PickedObj3D == 81 ? 1 : 0;
  vectord3 hit{};
  if (EyeRayHit(x, y, hit))
    SetRulerEnd(end, hit);
  else
    SetRulerEnd(end, VectorAdd3D(Ruler3DEnd(end),
                                 CameraPlaneDisplacement(x - LastPoint3D[0], y - LastPoint3D[1])));
  // Off the records the end moves by the step since the last event, so the last point must advance
  // after it is used; otherwise the same pixels would be added again at the next move.
  LastPoint3D = {float(x), float(y), 0.0f};
  links_.feedback.StatusText(RulerReadout());
  if (RulerIntersectionsShown) CalcRuler3DIntersections();
  links_.reactions.RulerChanged();
}

// Moves one ruler end to the nearest place the record offers: a mesh or volume is searched, an
// image or slice takes the projection onto its plane. With another kind of record, or a search
// that finds nothing, it returns false before the ruler is touched.
bool TView3D::ProjectRulerOnObject(TRadChild& record, int32_t end)
{
  const vectord3 p = Ruler3DEnd(end);
  vectord3 found = p;
  if (auto* mesh = dynamic_cast<TMeshSurface*>(&record)) {
    // No normal restricts the search.
    const vectord3 anyNormal{std::numeric_limits<double>::quiet_NaN(), 0, 0};
    vectord3 normal{};
    if (mesh->ClosestToPtNN(p, anyNormal, found, normal) < 0) return false;
  } else if (auto* volume = dynamic_cast<TRawVolume*>(&record)) {
    TRulerIntersection hit;
    if (!volume->ClosestToPt(p[0], p[1], p[2], hit)) return false;
    found = hit.coords;
  } else if (auto* image = dynamic_cast<TRawImage*>(&record)) {
    image->ProjectPtOnPlane(p[0], p[1], p[2], found);
  } else if (auto* slice = dynamic_cast<TVolSlice*>(&record)) {
    slice->ProjectPtOnPlane(p[0], p[1], p[2], -1, found);
  } else {
    return false;
  }
  SetRulerEnd(end, found);
  links_.reactions.RulerChanged();
  if (RulerIntersectionsShown) {
    CalcRuler3DIntersections();
    PostRulerIntersections();
  }
  links_.reactions.DrawDisplay();
  return true;
}

void TView3D::Ruler3DUp()
{
  // A release without a press in progress reports nothing, so a second call for the same drag does
  // not post the reading twice.
  if (!MouseDown3D) return;
  MouseDown3D = false;
  const std::string text = RulerReadout();
  paintBox_->setToolTip(QStringLiteral("|"));
  links_.feedback.StatusText(text);
  links_.feedback.PostToConsole(text, 0);
  if (RulerIntersectionsShown) {
    CalcRuler3DIntersections();
    PostRulerIntersections();
  }
}

// Gives the same report as the end of a drag, but needs no mouse press and redraws the view
// itself.
void TView3D::UpdateRuler3D()
{
  const std::string text = RulerReadout();
  links_.feedback.StatusText(text);
  paintBox_->setToolTip(QStringLiteral("|"));
  links_.feedback.PostToConsole(text, 0);
  if (RulerIntersectionsShown) {
    CalcRuler3DIntersections();
    PostRulerIntersections();
  }
  links_.reactions.DrawDisplay();
}

// The cases are tried in a fixed order: Ctrl hands the click to the look-at tool, an aligning
// dataset takes it as an alignment point, then a pair alignment may claim the ray. Only a click
// that none of them takes digitizes a point.
void TView3D::Digitizer3DDown(Qt::KeyboardModifiers keys, int32_t x, int32_t y)
{
  if (keys.testFlag(Qt::ControlModifier)) {
    Target3DDown(keys, x, y);
    return;
  }
  TRadiograph* rad = open_.CurrentRadiograph;
  if (rad && rad->Aligning) {
    // A click on the background gives no point for the alignment.
    if (RequestSurfacePoint(x, y, SurfacePickDigitizer))
      links_.reactions.AlignmentPoint(*rad, SurfacePoint3D[0], SurfacePoint3D[1]);
    links_.reactions.DrawDisplay();
    return;
  }
  vectord3 origin{}, direction{};
  if (EyeRay(x, y, origin, direction) && links_.reactions.AlignmentPairRay(origin, direction)) {
    links_.reactions.DrawDisplay();
    return;
  }
  vectord3 hit{};
  if (!EyeRayHit(x, y, hit)) return;
  // The record under the mouse goes along with the hit, so the point can be tied to it. With no
  // current radiograph both casts give null and only the redraw remains.
  TRadChild* record = SelectChildPaint3D(x, y);
  if (auto* dataset = dynamic_cast<TXRay*>(rad))
    dataset->DigitizePoint(hit[0], hit[1], hit[2], record, keys.testFlag(Qt::ShiftModifier));
  else if (auto* type = dynamic_cast<TXRayType*>(rad))
    type->DigitizePoint(hit[0], hit[1], hit[2], record);
  links_.reactions.DrawDisplay();
}

// Previews the next point by really moving it to the surface under the mouse, drawing once, and
// putting everything back. Any new exit must come before the point is changed or after it is
// restored.
void TView3D::Digitizer3DMove(int32_t x, int32_t y)
{
  if (links_.reactions.AlignmentWindowShown()) return;
  auto* dataset = dynamic_cast<TXRay*>(open_.CurrentRadiograph);
  if (!dataset || dataset->Aligning || !dataset->xRType || !GeneralSettings.showHintGraphic) return;
  TDigPoint* point = links_.reactions.DigitizeWindowPoint(*dataset);
  auto* hint = point ? dynamic_cast<TXRGraphic*>(point->hintGraphic) : nullptr;
  if (!hint) return;
  // Off the surfaces there is no place to preview.
  if (!RequestSurfacePoint(x, y, SurfacePickDigitizer)) return;
  dataset->TransferTo();
  // Position and validity are saved apart, and validity is restored last so that SetXYZ cannot
  // have the final word on it.
  const double sx = point->StoredX(), sy = point->StoredY(), sz = point->StoredZ();
  const bool valid = point->GetValid();
  point->SetXYZ(SurfacePoint3D[0], SurfacePoint3D[1], SurfacePoint3D[2]);
  const int32_t option = hint->drawOption;
  hint->drawOption = 0;
  dataset->TransferFrom();
  dataset->xRType->ResetDerPoints();
  // This must draw at once, since the preview state exists only until the next lines undo it.
  links_.reactions.DrawDisplay();
  hint->drawOption = option;
  point->SetXYZ(sx, sy, sz);
  point->SetValid(valid);
  // The transfer and reset are repeated with the old position; without them the derived points
  // would still follow the previewed one.
  dataset->TransferFrom();
  dataset->xRType->ResetDerPoints();
}

void TView3D::Target3DDown(Qt::KeyboardModifiers keys, int32_t x, int32_t y)
{
  const bool hit = RequestSurfacePoint(x, y, SurfacePickLookAt);
  if (hit) {
    const vectord3& p = SurfacePoint3D;
    // With the widget visible, Ctrl moves it to the point by writing the translation elements 12
    // to 14, leaving its rotation alone. Otherwise the camera turns to the point.
    if (WidgetVisible && keys.testFlag(Qt::ControlModifier)) {
      GizmoMatrix[12] = p[0];
      GizmoMatrix[13] = p[1];
      GizmoMatrix[14] = p[2];
    } else {
      camera_->LookAt(float(p[0]), float(p[1]), float(p[2]));
    }
  }
  links_.reactions.DrawDisplay();
}

void TView3D::AdaptiveThreshold3DDown(Qt::KeyboardModifiers keys, int32_t x, int32_t y)
{
  TRadChild* selected = open_.CurrentPatient ? open_.CurrentPatient->SelectedChild : nullptr;
  auto* volume = dynamic_cast<TRawVolume*>(selected);
  if (!volume) return;
  // A marker needs a point on the volume; the background gives none.
  if (RequestSurfacePoint(x, y, SurfacePickLookAt)) {
    const vectord3& p = SurfacePoint3D;
    volume->MarkLocalThreshold(float(p[0]), float(p[1]), float(p[2]),
                               keys.testFlag(Qt::ControlModifier));
  }
  links_.reactions.DrawDisplay();
}

/*
 * Builds the handles of the Select / Move tool and of the image transform frame once, in the
 * constructor, and draws what the tools add to a composed frame. The drawing methods first check
 * that they have something to show and otherwise leave the canvas alone. Handle places depend on
 * the zoom, the selection and the rotation centre, so they are worked out again just before
 * drawing. The ghosts alone shift document elements while drawing, and put them back at the
 * current drag step before returning.
 */
#include "app/display2d/tools/tools_2d.h"

#include <algorithm>

#include "app/display2d/tools/move_widget.h"
#include "app/display2d/tools/tool_host.h"
#include "app/state/open_patients.h"
#include "document/elements/xray_point.h"
#include "document/measure/drawing.h"
#include "document/patient/patient.h"
#include "document/tracing/radiograph.h"
#include "render/shapes2d/marker.h"
#include "render/shapes2d/my_shape.h"
#include "render/shapes2d/ruler_double_arrow.h"

bool WidgetVisible = false;

namespace {

std::unique_ptr<TMarkerExtended> Handle(const char* action, int32_t cursor, TOGLMarkerType shape)
{
  auto m = std::make_unique<TMarkerExtended>();
  m->SetAction(action);
  m->SetCursor(cursor);
  m->SetShapeType(shape);
  m->brush = {0xFFFFFF, false};
  m->pen.color = 0;
  return m;
}

// A handle drawn as the given picture of the marker pictures.
std::unique_ptr<TMarkerExtended> PictureHandle(const std::string& action, int32_t cursor,
                                               int32_t image)
{
  auto m = Handle(action.c_str(), cursor, oglmImage);
  m->imageIdx = image;
  return m;
}

}  // namespace

TTools2D::TTools2D(TToolHost& host) : host_(host)
{
  CreateMarkers();
}

// Defined here because the header only forward-declares the marker and shape classes, and the
// unique_ptr members need the complete types to delete them.
TTools2D::~TTools2D() = default;

void TTools2D::CreateMarkers()
{
  // The rotation centre is round and hit within 2 mm at every zoom.
  ChooserMarkers.push_back(Handle("1", crSmallMover, oglmCircle));
  ChooserMarkers[0]->size = 2 * 10;
  for (int i = 0; i < 4; ++i) ChooserMarkers.push_back(PictureHandle("2", crMover, MovePicture));
  for (int i = 0; i < 4; ++i) ChooserMarkers.push_back(PictureHandle("3", crRotate, RotatePicture));
  // The image frame's handles abut at their own size: squares, which keep to it.
  static constexpr std::array<int32_t, 8> sizing{crSizeNWSE, crSizeNS,   crSizeNESW, crSizeWE,
                                                 crSizeWE,   crSizeNESW, crSizeNS,   crSizeNWSE};
  for (size_t i = 0; i < 13; ++i) {
    const int32_t cursor = i < 8 ? sizing[i] : i < 12 ? crRotate : crSmallMover;
    // The action is the marker's index as text. The image drag parses it back and adds 1 to get
    // its handle number, so the order of creation decides what a handle does.
    ImageTransMarkers.push_back(
        Handle(std::to_string(i).c_str(), cursor, i == 12 ? oglmCircle : oglmSquare));
  }
  ImageTransMarkers[12]->size = 2 * 10;
}

void TTools2D::PlaceChooserMarkers()
{
  ChooserMarkers[0]->origin = RotationPt;
  TRadiograph* rad = CurrentRadiograph();
  const double size = host_.DesignPixelsToData(HandlePixels).x;
  static constexpr std::array<int32_t, 8> corner{0, 2, 6, 8, 0, 2, 6, 8};
  for (size_t i = 0; i < 8; ++i) {
    TMarkerExtended& m = *ChooserMarkers[i + 1];
    m.size = size;
    double fx = 0, fy = 0;
    if (!rad || !rad->BoundingMarkers(fx, fy, corner[i])) {
      m.origin = {-1e9, -1e9};  // no selection: out of reach
      continue;
    }
    // Corners count row by row on a 3 x 3 grid, so 0 and 6 are on the left, 0 and 2 at the top.
    // With a size of 4 a rotate handle lies 12 outwards on both axes and a translate handle 24: a
    // left edge at 100 puts them at 88 and 76.
    double w = 2 * size * 1.5, h = w;
    if (m.Action() != "3") w *= 2, h *= 2;
    const double sx = (corner[i] == 0 || corner[i] == 6) ? -1 : 1;
    const double sy = corner[i] <= 2 ? -1 : 1;
    m.origin = {std::nearbyint(fx) + sx * w, std::nearbyint(fy) + sy * h};
  }
}

void TTools2D::DrawChooserMarkers(const TShapeCanvas& canvas)
{
  if (!CurrentRadiograph() || Selection.Tool2D != toolChooser || (ChooserMode == 4 && ToolDragging))
    return;
  PlaceChooserMarkers();
  // Starts at 1, so the rotation centre is placed but not drawn here. Handles parked at -1e9 fail
  // the test and are skipped.
  for (size_t i = 1; i < ChooserMarkers.size(); ++i)
    if (ChooserMarkers[i]->origin.x > -1e8) ChooserMarkers[i]->Draw(canvas);
}

void TTools2D::DrawImageMarkers(const TShapeCanvas& canvas)
{
  if (Selection.Tool2D != toolOrbit || !ImageTransformActive()) return;
  if (!host_.Patients().CurrentPatient->Visible) return;
  PlaceImageTransMarkers();
  for (auto& marker : ImageTransMarkers) marker->Draw(canvas);
}

void TTools2D::DrawProtractor(const TShapeCanvas& canvas)
{
  for (TLine* arm : {ProtractorArm2.get(), ProtractorArm1.get()}) {
    if (!arm) continue;
    arm->grInfo.penWidth = float(5000 / host_.Zoom2D() * CanvasUnitScale);
    arm->Draw(canvas);
  }
}

void TTools2D::DrawMoveGhosts(const TShapeCanvas& canvas)
{
  TRadiograph* rad = dragRadiograph_;
  if (!rad || !ToolDragging || curveHandleDrag_ || MovedGraphics.empty()) return;
  if (!(Selection.Tool2D == toolTranslate || Selection.Tool2D == toolRotate ||
        (Selection.Tool2D == toolChooser && ChooserMode > 1)))
    return;
  // The drawings at their start position under the moved tracing.
  ResetFromRevertList(*rad, MoveStartSnapshot);
  // The elements really are at their start position during this loop. Leaving before the second
  // reset would strand the tracing there in the middle of the drag.
  auto* target = const_cast<TShapeCanvas*>(&canvas);
  for (TXRayElement* moved : MovedGraphics) {
    const auto* graphic = dynamic_cast<const TXRGraphic*>(moved);
    TGraphicInfo pen;
    if (graphic && graphic->DrawGhost(target, pen)) graphic->Render(target, pen, vector3{0, 0, 0});
  }
  ResetFromRevertList(*rad, MoveStepSnapshot);
}

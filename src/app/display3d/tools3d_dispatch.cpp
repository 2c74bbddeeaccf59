// The mouse events of the 3D view turned into actions: by the current tool, the buttons
// and keys and the handle under the mouse. A left drag that starts on empty space moves
// the camera; tools act on the right button and on drags that start on their handles.

#include "app/commands/object_reload.h"
#include "app/commands/tracing/object_placement.h"
#include "app/commands/tracing/tracing_state.h"
#include "app/display3d/tool3d_numbers.h"
#include "app/display3d/view3d.h"
#include "app/display3d/view3d_globals.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "document/traced/dig_snake.h"
#include "document/tracing/radiograph.h"
#include "document/tracing/xray_type.h"
#include "framework/text/format_settings.h"
#include "image/record/raw_image.h"
#include "math/geometry/matrix_ops.h"
#include "mesh/model/mesh_surface.h"
#include "render/opengl_camera.h"
#include "render/primitives/draw_settings.h"
#include "volume/record/raw_volume.h"

namespace {

bool InClosedRange(int32_t v, int32_t low, int32_t high)
{
  return v >= low && v <= high;
}

// Handles that move the selected object as a whole. The gap between the two ranges belongs to
// other handles, such as clipping at 20 to 29 and codes 30 to 32, which have their own branches.
bool ObjectHandle(int32_t code)
{
  return InClosedRange(code, 1, 16) || InClosedRange(code, 40, 65);
}

// Landmark, curve point and area markers of the current dataset.
bool TracingHandle(int32_t code)
{
  return InClosedRange(code, 10000, 39999);
}

// Tools that drag a marker to a new place (the others turn it or leave it).
bool HandleTranslates(int32_t tool)
{
  return tool == kChooserTool || tool == kTranslateTool || tool == kDigitizerTool;
}

// Control points and angle handles of a slice's path (points past the twentieth take
// the codes above the global angle's 140).
bool SlicePathHandle(int32_t code)
{
  return InClosedRange(code, 100, 9999);
}

// The outline of hole code - 40000 of the selected mesh.
bool HoleOutline(int32_t code)
{
  return InClosedRange(code, 40000, 49999);
}

bool CutLinePoint(int32_t code)
{
  return InClosedRange(code, 50000, 59999);
}

bool OrientationIndicator(int32_t code)
{
  return InClosedRange(code, 90, 95);
}

// An angle brought back into -360..360 by one turn.
void WrapAngle(float& a)
{
  // An angle of 365 becomes 5 and -370 becomes -10, while 360 itself stays. One turn is enough as
  // long as a single step adds less than a full turn.
  if (a > 360) a -= 360;
  if (a < -360) a += 360;
}

// A null record gives false, because dynamic_cast of null is null, so callers need not test the
// selection first.
bool PaintsLabels(const TRadChild* record)
{
  return dynamic_cast<const TRawVolume*>(record) || dynamic_cast<const TRawImage*>(record);
}

}  // namespace

bool TView3D::ObjectMoveDragging() const
{
  return MouseDown3D && ObjectHandle(PickedObj3D);
}

// Clicks that are answered at once, such as menus and preset views, return before MouseDown3D is
// set and so start no drag here. After that point each branch only prepares its drag, and
// Default3DMove and Default3DUp carry it on by the code left in PickedObj3D.
void TView3D::Default3DDown(Qt::MouseButton button, Qt::KeyboardModifiers keys, int32_t x,
                            int32_t y, bool doubleClick)
{
  const bool right = button == Qt::RightButton;
  const bool ctrl = keys.testFlag(Qt::ControlModifier);
  TQXPatient* patient = open_.CurrentPatient;
  TRadChild* selected = patient ? patient->SelectedChild : nullptr;
  // The chooser takes a right click on empty space or on a landmark marker only; on other handles
  // the click goes on to the tests below.
  if (right && links_.tools.CurrentTool() == kChooserTool && dynamic_cast<TRadiograph*>(selected) &&
      (PickedObj3D == 0 || InClosedRange(PickedObj3D, 10000, 19999))) {
    Chooser3DRightDown(x, y, keys);
    return;
  }
  if (right && (PickedObj3D == 80 || PickedObj3D == 81)) {
    links_.menus.RulerMenu(PickedObj3D - 80, x, y);
    return;
  }
  if (right && HoleOutline(PickedObj3D) && SelectedMesh()) {
    links_.menus.HoleMenu(PickedObj3D - 40000, x, y);
    return;
  }
  // Ctrl deletes the point with whichever button is pressed. A plain left press falls through and
  // starts the drag that CutLinePointMove follows.
  if (CutLinePoint(PickedObj3D) && SelectedMesh()) {
    if (ctrl) {
      ActionMeshCutDeletePtExecute();
      return;
    }
    if (right) {
      links_.menus.CutPointMenu(x, y);
      return;
    }
  }
  // The right button on the orientation indicator chooses its preset view; other buttons
  // go on as on empty space.
  if (OrientationIndicator(PickedObj3D)) {
    if (right) {
      // Codes 90 to 95 become presets 1 to 6, so 92 asks for preset 3.
      links_.reactions.PresetView(PickedObj3D - 89);
      return;
    }
    // With the code cleared, the tests below and the later moves treat the press as one on empty
    // space.
    PickedObj3D = 0;
  }
  if (PickedObj3D == 0 && ctrl && button == Qt::LeftButton) {
    Target3DDown(keys, x, y);
    return;
  }
  MouseDown3D = true;
  LastMouse3D = {x, y};
  DownPoint3D = LastPoint3D = {float(x), float(y), 0.0f};
  // A double click sets the light to 180 across and 0 up, with Shift choosing the fill light. A
  // single press only leaves MouseDown3D set, so that the following moves turn the light.
  if (PickedObj3D == 85) {
    if (doubleClick && links_.reactions.Display3DMode()) {
      const bool fill = keys.testFlag(Qt::ShiftModifier);
      (fill ? LightSettings.fillLightHorizontalAngle : LightSettings.lightHorizontalAngle) = 180;
      (fill ? LightSettings.fillLightVerticalAngle : LightSettings.lightVerticalAngle) = 0;
      links_.reactions.DrawDisplay();
    }
    return;
  }
  if (ObjectHandle(PickedObj3D)) {
    if (!selected) return;
    // A selected child proves that patient is not null. The children's matrices and coordinates
    // and the gizmo's matrix are kept as they are at the press, and the drag's own matrix starts
    // as the identity, so the move begins from no change.
    patient->HoldChildrenMatrices();
    patient->SaveChildrenTransformCoords(true);
    GizmoMatrixAtDown = GizmoMatrix;
    ObjectDragMatrix = MatrixIdentity4x4D();
    return;
  }
  if (TracingHandle(PickedObj3D)) {
    const int32_t tool = links_.tools.CurrentTool();
    if (HandleTranslates(tool))
      Translate3DDown(x, y);
    else if (tool == kRotateTool)
      Rotate3DDown(x, y);
    return;
  }
  if (PickedObj3D == 30 || PickedObj3D == 31 || PickedObj3D == 32) {
    if (PickedObj3D == 30)
      Translate3DDown(x, y);
    else if (PickedObj3D == 31)
      Rotate3DDown(x, y);
    else
      Scale3DDown(x, y);
    return;
  }
  // Tools act here only on the right button over empty space, since presses on object, marker and
  // gizmo handles have returned above.
  if (PickedObj3D == 0 && right) {
    switch (links_.tools.CurrentTool()) {
      case kTranslateTool:
        // Taking the gizmo's own code makes the moves and the release follow the translate
        // branches, though the press hit nothing. The rotate tool does the same with 31.
        PickedObj3D = 30;
        Translate3DDown(x, y);
        break;
      case kRotateTool:
        PickedObj3D = 31;
        Rotate3DDown(x, y);
        break;
      case kRotationCentreTool: RotationPt3DDown(keys, x, y); break;
      case kRulerTool: Ruler3DDown(keys, x, y); break;
      case kDigitizerTool: Digitizer3DDown(keys, x, y); break;
      case kOrbitTool:
      case kTargetTool: Target3DDown(keys, x, y); break;
      case kAdaptiveThresholdTool: AdaptiveThreshold3DDown(keys, x, y); break;
      case kEditPathTool: SlicePathDown(x, y); break;
      case kCutLineTool: CutOutlineDown(keys, x, y); break;
      case kPaintbrushTool:
        if (dynamic_cast<TMeshSurface*>(selected))
          Chooser3DDownMesh(keys, x, y);
        else if (PaintsLabels(selected))
          LabelBrushDown(keys, x, y);
        break;
      case kAreaSelectTool: SegmentOutlineAreaDown(keys, x, y); break;
      default:
        if (InClosedRange(links_.tools.CurrentTool(), kFirstSeedTool, kLastSeedTool)) SeedDown(x, y);
        break;
    }
    return;
  }
  // Clip handles are the last to need a starting value. Other codes that arrive here, such as
  // ruler ends or slice path points, need only MouseDown3D and the positions stored above.
  if (InClosedRange(PickedObj3D, 20, 29) && selected) ClipAtDown = selected->clip;
}

// The current area's name is the default text, and a marker under the mouse replaces it. The
// code's range tells the kind of marker and the rest is its index, so 10003 is the fourth entry of
// DigPoints.
void TView3D::ShowItemUnderMouse()
{
  TRadiograph* rad = open_.CurrentRadiograph;
  if (!rad) return;
  const int32_t code = PickedObj3D;
  std::string text = rad->CurrentAreaName();
  if (TXRayType* type = rad->xRType) {
    auto nameIn = [](const auto& list, int32_t i) {
      // An index past the end of the list gives an empty name instead of reading outside it.
      return i < int32_t(list.size()) ? list[size_t(i)]->name : std::string();
    };
    if (InClosedRange(code, 10000, 19999)) {
      text = nameIn(type->DigPoints, code - 10000);
    } else if (InClosedRange(code, 20000, 29999)) {
      int32_t idx = code - 20000;
      // The text counts points from 1, and a null curve leaves the default text in place.
      if (TDigSnake* curve = type->GetSnakePointFromIdx(idx))
        text = Format("Point %d on %s", {idx + 1, curve->name});
    } else if (InClosedRange(code, 30000, 39999)) {
      text = nameIn(type->Areas, code - 30000);
    }
  }
  links_.feedback.ItemText(text);
}

// Without a button held by MouseDown3D this is hovering: it picks the handle, sets the cursor and
// shows hints. Otherwise it is a drag, sent on by the code picked at the press, which stays fixed
// until the release because picking happens only while hovering.
void TView3D::Default3DMove(bool fromPaintBox, Qt::MouseButtons buttons, Qt::KeyboardModifiers keys,
                            int32_t x, int32_t y)
{
  // A skipped move loses no drag distance, because LastMouse3D is not updated and the next move
  // measures from the older position.
  if (SkipNextMove3D) {
    SkipNextMove3D = false;
    return;
  }
  TRadChild* selected = open_.CurrentPatient ? open_.CurrentPatient->SelectedChild : nullptr;
  if (!MouseDown3D) {
    if (fromPaintBox && Usable()) {
      const int32_t code = int32_t(SelectPaint3D(x, y));
      SetToolCursor(keys, code);
      // Both the new and the old code are tested, so leaving a handle redraws the view as well as
      // entering one: from 5 to 0 counts, from 0 to 10000 does not. This must come before
      // PickedObj3D is overwritten.
      const bool highlighted = ObjectHandle(code) || OrientationIndicator(code) ||
                               ObjectHandle(PickedObj3D) || OrientationIndicator(PickedObj3D);
      const bool changed = code != PickedObj3D;
      PickedObj3D = code;
      if (changed && highlighted) links_.reactions.DrawDisplay();
    }
    const int32_t tool = links_.tools.CurrentTool();
    if (tool == kPaintbrushTool && dynamic_cast<TRawVolume*>(selected)) {
      LabelBrushMove(buttons, keys, x, y);
      links_.reactions.DrawDisplay();
    }
    if (tool == kDigitizerTool) Digitizer3DMove(x, y);
    // Runs after the pick above, since it reads the fresh PickedObj3D.
    if (HandleTranslates(tool) || tool == kRotateTool) ShowItemUnderMouse();
    if (tool == kChooserTool && !keys.testFlag(Qt::ControlModifier) && open_.CurrentRadiograph)
      ChooserShowHintVariable(x, y);
    return;
  }
  const int32_t dX = x - LastMouse3D[0], dY = y - LastMouse3D[1];
  if (dX == 0 && dY == 0) return;
  ViewMoving3D = 2;
  const bool left = buttons.testFlag(Qt::LeftButton);
  const bool right = buttons.testFlag(Qt::RightButton);
  const bool alt = keys.testFlag(Qt::AltModifier);
  // Only these three modifiers count, so that others, such as the keypad flag, cannot defeat the
  // exact comparisons below.
  const Qt::KeyboardModifiers held =
      keys & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  const int32_t code = PickedObj3D;
  // A larger divisor makes orbiting and zooming slower: with s 2, a drag of 50 pixels to the right
  // zooms by -0.25 or orbits by 25. Panning takes the pixels undivided.
  const double s = DragDivisor3D;
  if (code == 0) {
    if (left && alt) camera_->OrbitZ(float(dX));
    // Comparing buttons for equality means that a second held button stops the zoom, orbit and
    // pan. With Rotation3DLocked on, a plain left drag pans instead of orbiting.
    if (buttons == Qt::LeftButton && held == Qt::ControlModifier) {
      ZoomIn3DMode(-dX / 100.0 / s);
    } else if (buttons == Qt::LeftButton && held == Qt::NoModifier && !Rotation3DLocked) {
      OrbitIn3DMode(dX / s, dY / s, vector3{0, 0, 0}, false);
    } else if ((buttons == Qt::MiddleButton && held == Qt::NoModifier) ||
               (buttons == Qt::LeftButton && held == Qt::ShiftModifier) ||
               (buttons == Qt::LeftButton && held == Qt::NoModifier && Rotation3DLocked)) {
      PanIn3DMode(dX, dY, true);
    }
    if (right) {
      const int32_t tool = links_.tools.CurrentTool();
      if (tool == kPaintbrushTool && dynamic_cast<TMeshSurface*>(selected))
        Chooser3DMoveMesh(keys, x, y);
      else if (tool == kPaintbrushTool && PaintsLabels(selected))
        LabelBrushMove(buttons, keys, x, y);
      else if (tool == kAreaSelectTool)
        SegmentOutlineAreaMove(x, y);
      else if (tool == kCutLineTool)
        CutOutlineMove(x, y);
    }
  } else if (code == 85) {
    const bool fill = keys.testFlag(Qt::ShiftModifier);
    float& h = fill ? LightSettings.fillLightHorizontalAngle : LightSettings.lightHorizontalAngle;
    float& v = fill ? LightSettings.fillLightVerticalAngle : LightSettings.lightVerticalAngle;
    // One pixel turns the light by one degree, and dragging down lowers the vertical angle. A
    // horizontal angle of 350 moved by 30 reaches 380 and wraps to 20.
    h += float(dX);
    v -= float(dY);
    WrapAngle(h);
    WrapAngle(v);
  } else if (ObjectHandle(code)) {
    Child3DMove(keys, x, y);
  } else if (InClosedRange(code, 20, 29)) {
    Clip3DMove(x, y);
  } else if (code == 80 || code == 81) {
    Ruler3DMove(x, y);
  } else if (code == 82 || code == 83) {
    RotationPt3DMove(keys, x, y);
  } else if (CutLinePoint(code)) {
    CutLinePointMove(x, y);
  } else if (SlicePathHandle(code)) {
    // Marker codes depend on the current tool as well, and the tool is read again here and at the
    // release. The tests in the press, move and release handlers must therefore stay in step, or a
    // drag would start in one action and end in another.
    SlicePathMove(x, y);
  } else if (code == 30 || (TracingHandle(code) && HandleTranslates(links_.tools.CurrentTool()))) {
    Translate3DMove(keys, x, y);
  } else if (code == 31 || (TracingHandle(code) && links_.tools.CurrentTool() == kRotateTool)) {
    Rotate3DMove(x, y);
  } else if (code == 32) {
    Scale3DMove(x, y);
  }
  // Updated only after the branches above, so a handler they call can still read the previous
  // position.
  LastMouse3D = {x, y};
  links_.reactions.DrawDisplay();
}

void TView3D::Default3DUp(Qt::MouseButton button, Qt::KeyboardModifiers keys, int32_t x, int32_t y)
{
  // A release whose press set no MouseDown3D, such as one that opened a menu, commits nothing.
  if (!MouseDown3D) return;
  const int32_t code = PickedObj3D;
  if (InClosedRange(code, 1, 16)) {
    // Handles 1 to 16 commit the move only without Alt and in transform mode 0 or 2, whereas
    // handles 40 to 65 commit it whatever the keys and mode.
    if (!keys.testFlag(Qt::AltModifier) && (ObjTransformMode == 0 || ObjTransformMode == 2))
      CommitObjectMove();
  } else if (InClosedRange(code, 40, 65)) {
    CommitObjectMove();
  } else if (code == 30 || (TracingHandle(code) && HandleTranslates(links_.tools.CurrentTool()))) {
    Translate3DUp(x, y);
  } else if (code == 31 || (TracingHandle(code) && links_.tools.CurrentTool() == kRotateTool)) {
    Rotate3DUp(x, y);
  } else if (code == 32) {
    Scale3DUp(x, y);
  } else if (HoleOutline(code)) {
    HoleClickUp(code - 40000, x, y);
  }
  // Besides a drag of either ruler end, this covers the ruler tool's right press on empty space,
  // where the code is still 0.
  if (Ruler3DVisible &&
      (code == 80 || code == 81 ||
       (code == 0 && button == Qt::RightButton && links_.tools.CurrentTool() == kRulerTool)))
    Ruler3DUp();
  // A stroke begins only on the scene itself, not on a handle or the light image.
  if (code == 0 && button == Qt::RightButton && links_.tools.CurrentTool() == kPaintbrushTool) {
    TRadChild* selected = open_.CurrentPatient ? open_.CurrentPatient->SelectedChild : nullptr;
    if (dynamic_cast<TRawVolume*>(selected))
      LabelBrushUp();
    else if (dynamic_cast<TMeshSurface*>(selected))
      Chooser3DUpMesh();
  }
  // Cleared after the handlers above, so that ObjectMoveDragging still reports the drag while they
  // commit it.
  MouseDown3D = false;
  ViewMoving3D = 0;
  links_.reactions.DrawDisplay();
}

void TView3D::Default3DDblClick()
{
  if (links_.tools.CurrentTool() == kEditPathTool) {
    SlicePathDblClick();
    return;
  }
  if (links_.tools.CurrentTool() != kOrbitTool) return;
  // The pick uses the position stored by the last press or drag, as the double click brings none
  // of its own. A miss leaves the selection alone.
  TRadChild* record = SelectChildPaint3D(LastMouse3D[0], LastMouse3D[1]);
  if (!record) return;
  open_.SetSelected(nullptr, record);
  links_.reactions.SelectionChanged();
  // Follows the selection, because it works from open_, which by now holds the new record.
  if (PivotAutoObject) PivotAlignObject(open_, 1);
  links_.reactions.DrawDisplay();
}

/*
 * Routes presses, moves and releases in the 2D display to the tool chosen in Selection.Tool2D. A
 * press records in GestureButton which button began the gesture, and ToolDragging tells later
 * moves whether something is being dragged. Tools that live in the host get the same event with a
 * phase number: 0 for down, 1 for move, 2 for up. The Chooser has no movement code of its own: the
 * handle or marker under the pointer sets ChooserMode, and that number decides whether the drag
 * shifts the rotation centre, translates or rotates.
 */
#include "app/display2d/tools/move_widget.h"
#include "app/display2d/tools/ruler_readouts.h"
#include "app/display2d/tools/tool_host.h"
#include "app/display2d/tools/tools_2d.h"
#include "app/settings/settings_values.h"
#include "app/state/open_patients.h"
#include "document/measure/variable.h"
#include "document/patient/patient.h"
#include "document/tracing/radiograph.h"
#include "image/record/raw_image.h"
#include "render/shapes2d/marker.h"

namespace {

// With these tools a right press goes to the tool itself, for example to flip the ruler's label or
// to paint, instead of opening the menu or redrawing.
bool IsMeasuringTool(uint8_t tool)
{
  return tool == toolRuler || tool == toolAngle || tool == toolDig || tool == toolMagn ||
         tool == toolLabelBrush;
}

// The selected image of the current patient while the Paintbrush paints on it.
TRawImage* BrushImage(TOpenPatients& patients, const TMouseShift& shift)
{
  TQXPatient* patient = patients.CurrentPatient;
  // Painting needs the right button held, so a move that arrives after it was let go yields null
  // and paints nothing.
  if (!patient || !shift.right) return nullptr;
  // The selected child may be something other than an image; the cast then gives null, which the
  // callers treat as nothing to paint on.
  return dynamic_cast<TRawImage*>(patient->SelectedChild);
}

}  // namespace

bool TTools2D::ImageTransformActive()
{
  TQXPatient* patient = host_.Patients().CurrentPatient;
  return WidgetVisible && patient && patient->GetSelectedImage();
}

void TTools2D::DisplayMouseDown(const TToolMouse& m)
{
  const TMouseShift& s = m.shift;
  // A gesture belongs to the first button pressed with no other held: 1 left, 2 middle, 3 right.
  // The value stays until DisplayMouseUp clears it.
  if (GestureButton == 0) {
    if (m.button == mbLeft && !s.right && !s.middle) GestureButton = 1;
    if (m.button == mbMiddle && !s.right && !s.left) GestureButton = 2;
    // Middle and non-middle gestures must not mix. With a left drag running (1), a middle press
    // compares true with false and is dropped, while a right press compares false with false and
    // goes on, which is how a right click reaches the ruler in mid-drag.
    if (m.button == mbRight && !s.left && !s.middle) GestureButton = 3;
  } else if ((m.button == mbMiddle) != (GestureButton == 2)) {
    return;
  }
  if (m.button == mbMiddle) {
    host_.OrbitTool(0, m);
    return;
  }
  const uint8_t tool = Selection.Tool2D;
  // For the other tools a right press while left is held redraws, and a right press alone opens
  // the tool menu for the five tools listed. Zoom alone continues to the switch, because it
  // handles the right button itself.
  if (m.button == mbRight && !IsMeasuringTool(tool)) {
    if (s.left) {
      if (TRadiograph* rad = CurrentRadiograph()) rad->UpdateMarkers();
      host_.DrawDisplay();
      return;
    }
    if (tool == toolChooser || tool == toolTranslate || tool == toolRotate ||
        tool == toolRotCenter || tool == toolOrbit)
      ToolRightDown(m);
    if (tool != toolZoom) return;
  }
  switch (tool) {
    case toolChooser: ChooserDown(m.button, s, m.x, m.y); break;
    case toolZoom: host_.ZoomTool(0, m); break;
    case toolTranslate:
    case toolRotate: TranslatorDown(m.x, m.y); break;
    case toolRotCenter: RotationPtDown(m.x, m.y); break;
    case toolRuler:
    case toolMagn: RulerDown(m.button, m.x, m.y); break;
    case toolAngle: ProtractorDown(m.button, m.x, m.y); break;
    case toolDig: host_.DigitizerTool(0, m); break;
    case toolPageT: PageTransDown(s, m.x, m.y); break;
    case toolOrbit:
      if (ImageTransformActive())
        ImageTransDown(s, m.x, m.y);
      else
        host_.OrbitTool(0, m);
      break;
    case toolLabelBrush:
      if (TRawImage* image = BrushImage(host_.Patients(), s)) {
        ToolDragging = true;
        image->SelectionSelect(m.x, m.y, 0, !s.shift, BrushSize);
        host_.DrawDisplay();
      }
      break;
    default: break;
  }
}

void TTools2D::DisplayMouseMove(const TToolMouse& m)
{
  // Orbiting with the middle button works under every tool, so it is tested before the switch; it
  // also skips the cursor read-out at the end.
  if (m.shift.middle && GestureButton == 2) {
    host_.OrbitTool(1, m);
    return;
  }
  switch (Selection.Tool2D) {
    case toolChooser: ChooserMove(m.shift, m.x, m.y); break;
    case toolZoom: host_.ZoomTool(1, m); break;
    case toolTranslate:
      if (ToolDragging)
        TranslatorMove(m.x, m.y);
      else
        MoveToolHover(m.x, m.y);
      break;
    case toolRotate:
      if (ToolDragging)
        RotateMove(m.x, m.y);
      else
        MoveToolHover(m.x, m.y);
      break;
    case toolRuler:
    case toolMagn: RulerMove(m.x, m.y); break;
    case toolAngle: ProtractorMove(m.x, m.y); break;
    case toolDig: host_.DigitizerTool(1, m); break;
    case toolPageT: PageTransMove(m.x, m.y); break;
    case toolOrbit:
      if (ImageTransformActive())
        ImageTransMove(m.shift, m.x, m.y);
      else
        host_.OrbitTool(1, m);
      break;
    case toolLabelBrush:
      // Both conditions count: ToolDragging says the stroke began with a press on an image, and
      // BrushImage checks that the right button is still down and an image still selected.
      if (TRawImage* image = ToolDragging ? BrushImage(host_.Patients(), m.shift) : nullptr) {
        image->SelectionSelect(m.x, m.y, 0, !m.shift.shift, BrushSize);
        host_.DrawDisplay();
      }
      break;
    default: break;
  }
  host_.SetStatus(3, CursorReadout(m.x, m.y, UserFormat()));
}

void TTools2D::DisplayMouseUp(const TToolMouse& m)
{
  const uint8_t tool = Selection.Tool2D;
  // The release of a button that was refused at the press is ignored here by the same comparison,
  // so it cannot end the gesture in progress.
  if ((m.button == mbMiddle) != (GestureButton == 2)) return;
  // A right click during a measurement only flips the label side. Returning before GestureButton
  // is cleared keeps the left drag alive.
  if (m.button == mbRight && (tool == toolRuler || tool == toolAngle || tool == toolMagn)) return;
  GestureButton = 0;
  if (m.button == mbMiddle) {
    host_.OrbitTool(2, m);
    return;
  }
  switch (tool) {
    case toolChooser: ChooserUp(m.button, m.shift, m.x, m.y); break;
    case toolZoom: host_.ZoomTool(2, m); break;
    case toolTranslate: TranslateRotateUp(true); break;
    case toolRotate: TranslateRotateUp(false); break;
    case toolRuler:
    case toolMagn: RulerUp(); break;
    case toolAngle: ProtractorUp(); break;
    case toolDig: host_.DigitizerTool(2, m); break;
    case toolPageT: PageTransUp(); break;
    case toolOrbit:
      // dragImage_ is tested as well, so a drag that began on an image still ends there if the
      // widget was hidden or the selection changed before the release.
      if (ImageTransformActive() || dragImage_)
        ImageTransUp(m.x, m.y);
      else
        host_.OrbitTool(2, m);
      break;
    case toolLabelBrush: ToolDragging = false; break;
    default: break;
  }
}

void TTools2D::ToolRightDown(const TToolMouse& m)
{
  // Without a current radiograph the list stays empty and the menu opens all the same.
  std::vector<TXRayElement*> areas;
  if (TRadiograph* rad = CurrentRadiograph())
    areas = rad->ListOfAreasAt(std::nearbyint(m.x), std::nearbyint(m.y), host_.DisplayCanvas());
  host_.ShowToolMenu(m.X, m.Y, areas, m.shift.shift);
}

void TTools2D::MenuRightToolAreaClick(const std::string& areaName, bool keep)
{
  TRadiograph* rad = CurrentRadiograph();
  if (!rad) return;
  // Without keep the clicked area replaces the selection; with it the area is added. A name that
  // is not found adds nothing, so without keep the selection ends up empty.
  if (!keep) rad->currentArea.clear();
  if (TXRayElement* area = rad->FindElement(areaName, xrArea)) rad->currentArea.push_back(area);
  rad->UpdateMarkers();
  host_.SetStatus(1, rad->CurrentAreaName());
  host_.DrawDisplay();
}

// Handles are placed anew before the hit test, so the test uses their present positions. The first
// hit in list order wins. The pointer remains owned by ChooserMarkers and must not be deleted.
TMarkerExtended* TTools2D::AboveChooserMarker(double x, double y)
{
  if (!CurrentRadiograph() || Selection.Tool2D != toolChooser) return nullptr;
  PlaceChooserMarkers();
  const TShapeCanvas canvas = host_.DisplayCanvas();
  for (auto& marker : ChooserMarkers)
    if (marker->Contains(x, y, canvas)) return marker.get();
  return nullptr;
}

void TTools2D::ChooserDown(TMouseButton, TMouseShift shift, double x, double y)
{
  TRadiograph* rad = CurrentRadiograph();
  if (!rad) return;
  // Handles are tested before landmarks, and landmarks before areas, so a handle lying over a
  // landmark takes the press. Action() has to begin with a number, since std::stoi throws
  // otherwise.
  if (TMarkerExtended* handle = AboveChooserMarker(x, y)) {
    ChooserMode = std::stoi(handle->Action());
    if (ChooserMode == 1) {
      ToolDragging = true;
      // The centre is put at (-100, -100) only while the background is composed, so that the
      // picture under the overlay does not show it at its old place. It must be restored before
      // the overlay is shown.
      const TFloatPoint centre = RotationPt;
      RotationPt = {-100, -100};
      host_.ComposeNow();
      RotationPt = centre;
      host_.BeginOverlay();
      host_.ShowOverlay();
    } else {
      TranslatorDown(x, y);
    }
    return;
  }
  if (AboveMarker(x, y)) {
    TranslatorDown(x, y);
    // Set after TranslatorDown: mode 4 drags a single landmark and is handled like mode 2 in
    // ChooserMove and ChooserUp.
    ChooserMode = 4;
    return;
  }
  rad->AddRemoveAreaToCurrent(x, y, shift.shift, shift.ctrl, host_.DisplayCanvas());
  host_.DrawDisplay();
  host_.SetStatus(1, rad->CurrentAreaName());
}

void TTools2D::ChooserMove(TMouseShift, double x, double y)
{
  if (ToolDragging) {
    if (ChooserMode == 1) {
      host_.BeginOverlay();
      RotationPt = {x, y};
      host_.ShowOverlay();
      host_.SetStatus(0, PositionReadout(x, y, UserFormat()));
    } else if (ChooserMode == 2 || ChooserMode == 4) {
      TranslatorMove(x, y);
    } else if (ChooserMode == 3) {
      RotateMove(x, y);
    }
    // During a drag the mode must stay as the press set it, so the hover code below, which
    // overwrites ChooserMode, is not reached.
    return;
  }
  TRadiograph* rad = CurrentRadiograph();
  if (TMarkerExtended* handle = AboveChooserMarker(x, y)) {
    host_.SetDisplayCursor(handle->Cursor());
    ChooserMode = std::stoi(handle->Action());
  } else if (TMarkerExtended* marker = AboveMarker(x, y)) {
    host_.SetDisplayCursor(TranslateCursor(Selection.TranslateConstraint, true));
    ChooserMode = 4;
    host_.SetStatus(1, static_cast<TXRayElement*>(marker->Owner())->name);
  } else {
    host_.SetDisplayCursor(crDefaultArrow);
    ChooserMode = 0;
    if (rad) host_.SetStatus(1, rad->CurrentAreaName());
  }
  MeasurementHint(x, y);
}

// Finds the measurement text under the pointer and recalculates it before asking for its hint, so
// the hint shows current values. When the pointer leaves the text the hint is empty, which differs
// from the one on show, and an overlay without a construction takes its place.
void TTools2D::MeasurementHint(double x, double y)
{
  TRadiograph* rad = CurrentRadiograph();
  TQXPatient* patient = host_.Patients().CurrentPatient;
  TXRVariable* variable = nullptr;
  std::string hint;
  if (rad && patient && GeneralSettings.analysisOn && ViewSettings.variableHints &&
      patient->Visible && rad->visible()) {
    variable = rad->VariableTextAt(x, y);
    if (variable) {
      variable->MakeDirty();
      variable->calcValue(rad);
      hint = variable->HintText(rad);
    }
  }
  if (hint == host_.DisplayHint()) return;
  // Only a change of the hint redraws: the measurement's construction over the picture.
  TShapeCanvas canvas = host_.BeginOverlay();
  if (variable && canvas.graphics) variable->DrawHintDrawing(&canvas, rad, {0, 0, 1});
  host_.ShowOverlay();
  host_.SetDisplayHint(hint);
  host_.ShowHintAt(x, y, hint);
}

void TTools2D::ChooserUp(TMouseButton, TMouseShift, double x, double y)
{
  // A press that found nothing to move left ToolDragging false, so its release ends here.
  if (!ToolDragging) return;
  if (ChooserMode == 1) {
    ToolDragging = false;
    // The centre followed the pointer as a bare value during the drag; the release hands the final
    // point to the same method the rotation centre tool uses.
    RotationPtDown(x, y);
  } else if (ChooserMode == 2 || ChooserMode == 4) {
    ChooserMode = 0;
    TranslateRotateUp(true);
    ToolDragging = false;
  } else if (ChooserMode == 3) {
    TranslateRotateUp(false);
    ToolDragging = false;
  }
}

/*
 * Translates and rotates the selected areas of a radiograph, by mouse or arrow key. A drag runs
 * from TranslatorDown through TranslatorMove or RotateMove to TranslateRotateUp or
 * TranslateRotateCancel. The press takes a snapshot, and each step goes back to it and applies the
 * whole displacement so far, so rounding does not build up from step to step. The release resets
 * once more and gives the host one total movement. dragRadiograph_ holds the radiograph the drag
 * began on, even if another becomes current meanwhile.
 */
#include <array>
#include <cmath>

#include "app/commands/warp_commands.h"
#include "app/display2d/tools/ruler_readouts.h"
#include "app/display2d/tools/tool_host.h"
#include "app/display2d/tools/tools_2d.h"
#include "app/settings/settings_values.h"
#include "app/state/open_patients.h"
#include "document/elements/movement.h"
#include "document/tracing/radiograph.h"
#include "math/geometry/angles.h"
#include "render/shapes2d/marker.h"

namespace {

// The user's number format for read-outs.
double SnapToMillimetres(double v)
{
  // Rounds to the nearest whole millimetre. Under the default rounding mode halves go to the even
  // number: 2.5 mm becomes 2 and 3.5 mm becomes 4.
  return std::nearbyint(v / DataUnitsPerMM) * DataUnitsPerMM;
}

// The angle is in radians. The axis is the z direction through the centre, so the areas turn
// within the picture plane.
std::unique_ptr<TMovement> RotationAbout(TRadiograph& rad, TFloatPoint centre, double angle)
{
  return TMovement::BuildRotation(mRot, &rad.currentArea,
                                  {.centre = {centre.x, centre.y, 0},
                                   .axis = {0, 0, 1},
                                   .theta = angle,
                                   .axisIsDirection = true});
}

}  // namespace

TRadiograph* TTools2D::CurrentRadiograph()
{
  return host_.Patients().CurrentRadiograph;
}

TMarkerExtended* TTools2D::AboveMarker(double x, double y)
{
  TRadiograph* rad = CurrentRadiograph();
  if (!rad) return nullptr;
  const TShapeCanvas canvas = host_.DisplayCanvas();
  // The first marker hit in list order wins. Callers cast its Owner() to TXRayElement without a
  // check, so theMarkers may hold only markers owned by such elements.
  for (auto& m : rad->theMarkers)
    if (m->Contains(x, y, canvas)) return m.get();
  return nullptr;
}

void TTools2D::SetRotationPt(double x, double y)
{
  RotationPt = {x, y};
  // Handle 0 of the Chooser and handle 12 of the image widget sit on the rotation centre and must
  // follow it; the size checks cover the time before those handles exist.
  if (!ChooserMarkers.empty()) ChooserMarkers[0]->origin = RotationPt;
  if (ImageTransMarkers.size() > 12) ImageTransMarkers[12]->origin = RotationPt;
  host_.DrawDisplay();
  host_.MovementsChanged();
  if (RotationPtMoved) RotationPtMoved();
}

void TTools2D::TranslatorDown(double x, double y)
{
  TRadiograph* rad = CurrentRadiograph();
  if (!rad) return;
  if (TMarkerExtended* marker = AboveMarker(x, y)) {
    // Dragging a landmark moves it alone: the selection is set aside here and comes back through
    // RestoreSavedSelection when the drag ends.
    SavedSelection = rad->currentArea;
    rad->currentArea = {static_cast<TXRayElement*>(marker->Owner())};
  }
  if (rad->currentArea.empty()) {
    RestoreSavedSelection(*rad);
    return;
  }
  MovedGraphics = rad->GraphicsToMove();
  ToolDragging = true;
  dragRadiograph_ = rad;
  curveHandleDrag_ = false;
  BuildRevertList(*rad, MoveStartSnapshot);
  LiveWarpDragBegin();
  // Stays off for the length of the drag; both TranslateRotateUp and TranslateRotateCancel switch
  // it on again.
  rad->DirtyEnabled = false;
  MoveStartPt = MoveLastPt = {x, y};
  MoveTotalAngle = 0;
}

void TTools2D::TranslatorMove(double x, double y)
{
  TRadiograph* rad = dragRadiograph_;
  if (!ToolDragging || !rad || curveHandleDrag_) return;
  double dx = x - MoveLastPt.x, dy = y - MoveLastPt.y;
  const int32_t constraint = Selection.TranslateConstraint;
  // 1 locks the vertical, 2 the horizontal and 3 both, in which case the method returns below
  // without moving anything.
  if (constraint == 1 || constraint == 3) dy = 0;
  if (constraint == 2 || constraint == 3) dx = 0;
  if (ViewSettings.snapMovements) dx = SnapToMillimetres(dx), dy = SnapToMillimetres(dy);
  if (dx == 0 && dy == 0) return;
  // Advances by the applied step, not to the pointer, so the rest left by snapping counts next
  // time. With the pointer at 0.7 mm the step is 1 mm and MoveLastPt is 1; at 1.4 mm the remaining
  // 0.4 rounds to 0, and at 1.6 mm the next step follows.
  MoveLastPt = {MoveLastPt.x + dx, MoveLastPt.y + dy};
  const double tx = MoveLastPt.x - MoveStartPt.x, ty = MoveLastPt.y - MoveStartPt.y;
  // Must come before the new movement: tx and ty count from the press, so applying them to
  // coordinates already moved would add the earlier steps twice.
  ResetFromRevertList(*rad, MoveStartSnapshot);
  auto m = TMovement::BuildTranslation(mTrans, &rad->currentArea, tx, ty, 0);
  m->Redo(*rad);
  AddHardSoftMoves(*m, *rad);
  LiveWarpMatch();
  BuildRevertList(*rad, MoveStepSnapshot);
  rad->UpdateMarkers();
  host_.DrawDisplay();
  host_.SetStatus(0, DistanceReadout(tx, ty, UserFormat()));
}

void TTools2D::RotateMove(double x, double y)
{
  TRadiograph* rad = dragRadiograph_;
  if (!ToolDragging || !rad || curveHandleDrag_) return;
  double alpha = AngleBetweenLinesFP(MoveLastPt, RotationPt, {x, y}, RotationPt);
  if (ViewSettings.snapMovements) alpha = DegreesToRadians(std::nearbyint(RadiansToDegrees(alpha)));
  // Returning before MoveLastPt changes lets small turns add up. With snapping, a turn of 0.4°
  // rounds to 0, and a further 0.3° is then measured as 0.7° and gives 1°.
  if (alpha == 0) return;
  MoveTotalAngle += alpha;
  ResetFromRevertList(*rad, MoveStartSnapshot);
  auto m = RotationAbout(*rad, RotationPt, MoveTotalAngle);
  m->Redo(*rad);
  AddHardSoftMoves(*m, *rad);
  LiveWarpMatch();
  MoveLastPt = {x, y};
  BuildRevertList(*rad, MoveStepSnapshot);
  rad->UpdateMarkers();
  host_.DrawDisplay();
  host_.SetStatus(0, RotateReadout(MoveTotalAngle, UserFormat()));
}

void TTools2D::TranslateRotateUp(bool translation)
{
  TRadiograph* rad = dragRadiograph_;
  if (!ToolDragging || !rad || curveHandleDrag_) return;
  MovedGraphics.clear();
  // Uses the last step's totals, not the release position, so the final movement equals the one
  // last drawn. The preview is undone first because DoTheMovement applies the whole movement
  // itself.
  ResetFromRevertList(*rad, MoveStartSnapshot);
  auto m = translation ? TMovement::BuildTranslation(mTrans, &rad->currentArea,
                                                     MoveLastPt.x - MoveStartPt.x,
                                                     MoveLastPt.y - MoveStartPt.y, 0)
                       : RotationAbout(*rad, RotationPt, MoveTotalAngle);
  rad->DirtyEnabled = true;
  host_.DoTheMovement(*m, *rad);
  // The release starts again from the press's coordinates, so the warp follows once more;
  // that match is recorded too, so that undo takes it back as well.
  LiveWarpMatchRecorded(*rad);
  LiveWarpDragEnd(false);
  // The movement works on currentArea, so the former selection may return only after it has been
  // carried out.
  RestoreSavedSelection(*rad);
  rad->UpdateMarkers();
  ToolDragging = false;
  dragRadiograph_ = nullptr;
  std::string status = host_.Status(0);
  const size_t p = status.find("([Right-click]: redraw)");
  // Cuts the right-click note and the three characters before it: found at position 20, it leaves
  // the first 17 characters.
  if (p != std::string::npos && p + 1 > 4) status = status.substr(0, p + 1 - 4);
  host_.SetDisplayHint("|" + status);
  host_.DrawDisplay();
}

// Unlike the move and release methods this one does not turn curve handle drags away, so it also
// takes those back, using the snapshot from BeginCurveHandleDrag.
void TTools2D::TranslateRotateCancel()
{
  TRadiograph* rad = dragRadiograph_;
  if (!ToolDragging || !rad) return;
  ChooserMode = 0;
  MovedGraphics.clear();
  // Only this drag's own snapshot is written back: a drag that took none (or whose
  // record changed) restores nothing rather than an earlier drag's coordinates.
  if (ResetFromRevertList(*rad, MoveStartSnapshot)) {
    auto identity = TMovement::BuildTranslation(mTransAll, &rad->currentArea, 0, 0, 0);
    identity->Redo(*rad);
  }
  LiveWarpDragEnd(true);
  RestoreSavedSelection(*rad);
  rad->DirtyEnabled = true;
  rad->UpdateMarkers();
  ToolDragging = false;
  curveHandleDrag_ = false;
  dragRadiograph_ = nullptr;
  MoveStartSnapshot.Clear();
  host_.SetStatus(0, "Movement cancelled");
  host_.SetDisplayHint("|Movement cancelled");
  host_.DrawDisplay();
}

void TTools2D::BeginCurveHandleDrag(TRadiograph& aRad)
{
  ToolDragging = true;
  // Makes TranslatorMove, RotateMove and TranslateRotateUp return at once, since the handle's own
  // code moves the curve while ToolDragging is set.
  curveHandleDrag_ = true;
  dragRadiograph_ = &aRad;
  BuildRevertList(aRad, MoveStartSnapshot);
}

void TTools2D::EndCurveHandleDrag()
{
  if (!curveHandleDrag_) return;
  ToolDragging = false;
  curveHandleDrag_ = false;
  dragRadiograph_ = nullptr;
  MoveStartSnapshot.Clear();
}

void TTools2D::RestoreSavedSelection(TRadiograph& rad)
{
  // Does nothing if no landmark drag replaced the selection. Resetting afterwards ensures that a
  // saved selection is put back only once.
  if (!SavedSelection) return;
  rad.currentArea = *SavedSelection;
  SavedSelection.reset();
}

void TTools2D::MoveToolHover(double x, double y)
{
  TRadiograph* rad = CurrentRadiograph();
  TMarkerExtended* marker = AboveMarker(x, y);
  if (Selection.Tool2D == toolTranslate)
    host_.SetDisplayCursor(TranslateCursor(Selection.TranslateConstraint, marker != nullptr));
  else
    host_.SetDisplayCursor(marker ? crSmallRotate : crRotate);
  if (marker)
    host_.SetStatus(1, static_cast<TXRayElement*>(marker->Owner())->name);
  else if (rad)
    host_.SetStatus(1, rad->CurrentAreaName());
}

bool TTools2D::KeyboardMove(TArrowKey key, bool shiftHeld, bool ctrlHeld)
{
  struct TStep {
    double dx, dy, dTheta;
  };
  // Indexed by the key's value, so the rows must keep the order of TArrowKey. The third number is
  // in degrees.
  static constexpr std::array<TStep, 4> steps{{{-10, 0, -1}, {0, -10, -1}, {10, 0, 1}, {0, 10, 1}}};
  // Ctrl wins when both keys are held. A step of 10 becomes 1 with Ctrl and 100 with Shift; a turn
  // of 1° becomes 0.1° or 10°.
  const double f = ctrlHeld ? 0.1 : shiftHeld ? 10 : 1;
  const TStep step = steps[key];
  const double dx = step.dx * f, dy = step.dy * f, dTheta = step.dTheta * f;
  const uint8_t tool = Selection.Tool2D;
  if (tool != toolTranslate && tool != toolRotate && tool != toolOrbit) return false;
  // A mouse drag in progress owns the movement.
  if (ToolDragging) return false;
  bool usedUp = false;
  if (tool == toolOrbit) {
    if (ImageTransformActive()) ImageTransKeyboardMove(dx, dy, dTheta);
  } else if (TRadiograph* rad = CurrentRadiograph(); rad && !rad->currentArea.empty()) {
    const auto m = tool == toolTranslate
                       ? TMovement::BuildTranslation(mTrans, &rad->currentArea, dx, dy, 0)
                       : RotationAbout(*rad, RotationPt, DegreesToRadians(dTheta));
    host_.DoTheMovement(*m, *rad);
    rad->UpdateMarkers();
    host_.SetStatus(0, tool == toolTranslate ? DistanceReadout(dx, dy, UserFormat())
                                             : Format("angle: %.2f°", {dTheta}, UserFormat()));
    usedUp = true;
  }
  host_.SetDisplayHint("|" + host_.Status(0));
  host_.DrawDisplay();
  // True only if selected areas were moved or turned; moving the image with the orbit tool returns
  // false.
  return usedUp;
}

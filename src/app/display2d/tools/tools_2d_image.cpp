/*
 * Moves, scales and turns the selected image by mouse or arrow key, and drags the origin of a page
 * layout. An image drag saves the placement of the patient's children at the press; a mouse move
 * puts that placement back and applies the whole movement so far, and the release puts it back
 * once more and hands the total to the host as one movement. ImageTransHandle, set by press or
 * hover, chooses between moving (0), scaling (1-8), turning (9-12) and shifting the rotation
 * centre (13). Despite its name, ImageTransStartMatrix holds the movement made since the press,
 * not the starting placement.
 */
#include <algorithm>
#include <cmath>

#include "app/display2d/tools/ruler_readouts.h"
#include "app/display2d/tools/tool_host.h"
#include "app/display2d/tools/tools_2d.h"
#include "app/settings/settings_values.h"
#include "app/state/open_patients.h"
#include "document/elements/movement.h"
#include "document/patient/patient.h"
#include "image/record/raw_image.h"
#include "math/geometry/angles.h"
#include "math/geometry/matrix_decompose.h"
#include "math/geometry/matrix_ops.h"
#include "math/geometry/rotation_builders.h"
#include "render/shapes2d/marker.h"

namespace {

TMatrix4d Diagonal(double sx, double sy)
{
  TMatrix4d m = MatrixIdentity4x4D();
  m[0] = sx;
  m[5] = sy;
  return m;
}

TMatrix4d Translation(double tx, double ty)
{
  return MatrixTranslate4x4D(MatrixIdentity4x4D(), tx, ty, 0, true);
}

// The caller owns the result. Where it is only used for Redo it is destroyed at the end of that
// statement, so the steps of a drag leave no movement objects behind.
std::unique_ptr<TMovement> MatrixMovement(TMovementType type, const TMatrix4d& m)
{
  auto movement = TMovement::BuildGeneric(type, nullptr);
  movement->theMatrix = m;
  return movement;
}

// Takes a handle number, which is one above the marker's index. Handle 13 must not come here,
// since shifting the rotation centre does not move the image.
TMovementType ImageMoveType(int32_t handle)
{
  if (handle == 0) return mTransAll;
  return handle <= 8 ? mScale : mRotAll;
}

// Null without a patient or when the selected image is not a TRawImage. A caller that gets an
// image therefore knows that the patient exists too.
TRawImage* SelectedImage(TQXPatient* patient)
{
  return patient ? dynamic_cast<TRawImage*>(patient->GetSelectedImage()) : nullptr;
}

// " sx: .. sy: .. dx: .. dy: .. angle: .." of the image's placement.
std::string ImageReadout(const TRawImage& image)
{
  const TMatrixComponents c = MatrixDecompose4x4D(image.theMatrix);
  return Format("sx: %.2f sy: %.2f dx: %.1f dy: %.1f angle: %.1f",
                {c.scale[0], c.scale[1], c.translation[0] / DataUnitsPerMM,
                 c.translation[1] / DataUnitsPerMM, RadiansToDegrees(c.angles[2])},
                UserFormat());
}

}  // namespace

void TTools2D::PlaceImageTransMarkers()
{
  // The frame follows the paint box, not the image: in a display 800 pixels wide its sides lie at
  // 100 and 700 pixels. The places are in data units, so they go stale as soon as the view is
  // panned or zoomed.
  const double W = host_.DisplayWidth(), H = host_.DisplayHeight();
  const TFloatPoint p0 = host_.DeviceToData(W / 8, H / 8);
  const TFloatPoint p1 = host_.DeviceToData(W - W / 8, H / 8);
  const TFloatPoint p2 = host_.DeviceToData(W / 8, H - H / 8);
  const TFloatPoint p3 = host_.DeviceToData(W - W / 8, H - H / 8);
  const double size = host_.DesignPixelsToData(HandlePixels).x;
  // The scale handles sit one handle's width inside the corners, beside the rotate handles
  // there rather than over them.
  const double mw = 2 * size, mh = 2 * size;
  const std::array<TFloatPoint, 13> places{{
      {p0.x + mw, p0.y + mh},
      {(p0.x + p1.x) / 2, p0.y + mh},
      {p1.x - mw, p1.y + mh},
      {p0.x + mw, (p0.y + p2.y) / 2},
      {p1.x - mw, (p1.y + p3.y) / 2},
      {p2.x + mw, p2.y - mh},
      {(p2.x + p3.x) / 2, p2.y - mh},
      {p3.x - mw, p3.y - mh},
      p0,
      p1,
      p2,
      p3,
      {std::nearbyint(RotationPt.x), std::nearbyint(RotationPt.y)},
  }};
  for (size_t i = 0; i < places.size(); ++i) {
    ImageTransMarkers[i]->origin = places[i];
    // The rotation centre keeps the fixed size it got when it was created; the other twelve follow
    // the zoom.
    if (i < 12) ImageTransMarkers[i]->size = size;
  }
}

TMarkerExtended* TTools2D::AboveImageMarker(double x, double y)
{
  if (!host_.Patients().CurrentPatient) return nullptr;
  PlaceImageTransMarkers();
  const TShapeCanvas canvas = host_.DisplayCanvas();
  // The first hit in index order wins, so where handles overlap a scale handle goes before a
  // turning corner, and the rotation centre comes last.
  for (auto& m : ImageTransMarkers)
    if (m->Contains(x, y, canvas)) return m.get();
  return nullptr;
}

void TTools2D::ImageTransDown(TMouseShift shift, double x, double y)
{
  TQXPatient* patient = host_.Patients().CurrentPatient;
  TRawImage* image = SelectedImage(patient);
  if (!image) return;
  TMarkerExtended* marker = AboveImageMarker(x, y);
  ImageTransHandle = marker ? std::stoi(marker->Action()) + 1 : 0;
  if (shift.doubleClick) {
    // A double click acts at once and starts no drag. On the body or a scale handle it brings the
    // least x and y of the image's corners to 0: least values of -30 and 50 give a shift of (30,
    // -50).
    if (ImageTransHandle <= 8) {
      T2DSingleArray corners;
      image->CornerCoords(corners);
      double mx = corners[0][0], my = corners[0][1];
      for (const auto& c : corners)
        mx = std::min<double>(mx, c[0]), my = std::min<double>(my, c[1]);
      auto m = MatrixMovement(mTransAll, Translation(-mx, -my));
      host_.DoTheMovement(*m, *image);
      image->SetLinkDirty(true, d_ObjectRepositioned, "");
      host_.DrawDisplay();
    } else if (ImageTransHandle <= 12) {
      const vectord3 o = MatrixTransformPoint3D({0, 0, 0}, image->theMatrix);
      // The movement is built from a shifted copy of the matrix in which the image's own origin
      // lies on the rotation centre. With that origin at (30, 40) and the centre at (100, 100) the
      // shift is (70, 60).
      const TMatrix4d a = MatrixMultiply4x4D(image->theMatrix,
                                             Translation(RotationPt.x - o[0], RotationPt.y - o[1]));
      auto m = MatrixMovement(mTransAll, MatrixSetRotationDelta4x4D(a, 0, 0, 0));
      host_.DoTheMovement(*m, *image);
      image->SetLinkDirty(true, d_ObjectRepositioned, "");
      host_.DrawDisplay();
    } else {
      RotationPtDown(0, 0);
    }
    host_.MovementsChanged();
    return;
  }
  ToolDragging = true;
  dragImage_ = image;
  MoveStartPt = MoveLastPt = {x, y};
  // Later steps, the release and the cancel all return to the placement saved here. Change
  // tracking is switched off for the drag, so every way of ending it has to switch tracking on
  // again.
  patient->HoldChildrenMatrices();
  patient->SaveChildrenTransformCoords(true);
  patient->DirtyEnableChildren(false);
  ImageTransStartMatrix = MatrixIdentity4x4D();
  const vector3 ps = image->PixelSize();
  startPixelSize_ = {ps[0], ps[1]};
  savedRotationPt_ = RotationPt;
  if (ImageTransHandle == 13) {
    // The centre is away only while the picture is composed, so that its handle is not left at the
    // old place beneath the overlay.
    RotationPt = {-100, -100};
    host_.ComposeNow();
    RotationPt = savedRotationPt_;
    host_.BeginOverlay();
    host_.ShowOverlay();
  }
}

void TTools2D::ImageTransMove(TMouseShift shift, double x, double y)
{
  TQXPatient* patient = host_.Patients().CurrentPatient;
  TRawImage* image = SelectedImage(patient);
  if (!ToolDragging || !image || image != dragImage_) {
    if (!image) return;
    TMarkerExtended* marker = AboveImageMarker(x, y);
    // Hovering sets the handle too, so the arrow keys act by the handle last under the mouse,
    // without a press.
    ImageTransHandle = marker ? std::stoi(marker->Action()) + 1 : 0;
    host_.SetDisplayCursor(marker ? marker->Cursor() : crMover);
    host_.SetStatus(0, ImageReadout(*image));
    return;
  }
  if (ImageTransHandle == 13) {
    host_.BeginOverlay();
    // Written directly, so RotationPtMoved is not called during the drag; the release goes through
    // SetRotationPt, which announces the final point.
    RotationPt = {x, y};
    if (ImageTransMarkers.size() > 12) ImageTransMarkers[12]->origin = RotationPt;
    host_.ShowOverlay();
    host_.SetStatus(0, PositionReadout(x, y, UserFormat()));
    return;
  }
  // Without this return to the start the steps would pile up: mouse moves of 3 and then 4 apply 3
  // and then 7, which must end at 7, not 10.
  patient->ResetChildrenMatrices();
  patient->LoadChildrenTransformCoords(true);
  // Angle and previous point must be taken before MoveLastPt is overwritten. Moving and turning
  // add up from event to event, while scaling is measured from MoveStartPt afresh each time.
  const double alpha = AngleBetweenLinesFP(MoveLastPt, RotationPt, {x, y}, RotationPt);
  const TFloatPoint previous = MoveLastPt;
  MoveLastPt = {x, y};
  const double W = image->RI_bitmap.Width(), H = image->RI_bitmap.Height();
  const double psx = startPixelSize_.x, psy = startPixelSize_.y;
  const double dx = x - MoveStartPt.x, dy = y - MoveStartPt.y;
  // Pixel sizes that make an edge follow the mouse. For 100 pixels of size 2, pulling the left
  // edge 20 outwards (dx = -20) gives cL = (200 + 20) / 100 = 2.2.
  const double cL = (psx * W - dx) / W, cR = (psx * W + dx) / W;
  const double cT = (psy * H - dy) / H, cB = (psy * H + dy) / H;
  const int32_t h = ImageTransHandle;
  if (h == 0) {
    ImageTransStartMatrix =
        MatrixMultiply4x4D(ImageTransStartMatrix, Translation(x - previous.x, y - previous.y));
    MatrixMovement(mTransAll, ImageTransStartMatrix)->Redo(*image);
  } else if (h <= 8) {
    double sx = psx, sy = psy;
    auto corner = [&](double cx, double cy) {
      // Without Ctrl both axes take the smaller size, so 2.2 and 2.1 become 2.1 for both; with
      // Ctrl they change independently.
      if (!shift.ctrl) cx = cy = std::min(cx, cy);
      // A size of zero or less, from dragging past the opposite edge, is ignored and the starting
      // size stands. Otherwise the image would collapse or be mirrored, and a collapsed matrix has
      // no inverse for the next resize.
      if (cx > 0 && cy > 0) sx = cx, sy = cy;
    };
    if (h == 1) corner(cL, cT);
    if (h == 3) corner(cR, cT);
    if (h == 6) corner(cL, cB);
    if (h == 8) corner(cR, cB);
    if (h == 2 && cT > 0) sy = cT;
    if (h == 4 && cL > 0) sx = cL;
    if (h == 5 && cR > 0) sx = cR;
    if (h == 7 && cB > 0) sy = cB;
    // The opposite edge stays: moving edges keep under the mouse through t.
    const double tx = (h == 1 || h == 4 || h == 6) ? (psx - sx) * W : 0;
    const double ty = (h == 1 || h == 2 || h == 3) ? (psy - sy) * H : 0;
    const TMatrix4d& M = image->theMatrix;
    // The image's placement is undone, the resize done along its own axes, and the placement
    // applied again, so a turned image stretches along its sides. In the example above tx is (2 -
    // 2.2) * 100 = -20: pixel coordinate 0 goes to -20 / 2 = -10, and 100 goes to (220 - 20) / 2 =
    // 100, so the right edge stays.
    TMatrix4d m = MatrixMultiply4x4D(MatrixInverse4x4D(M), Diagonal(sx, sy));
    m = MatrixMultiply4x4D(m, Translation(tx, ty));
    m = MatrixMultiply4x4D(m, Diagonal(1 / psx, 1 / psy));
    ImageTransStartMatrix = MatrixMultiply4x4D(m, M);
    MatrixMovement(mScale, ImageTransStartMatrix)->Redo(*image);
  } else {
    // The axis runs through the rotation centre parallel to z, so the image turns within its
    // plane.
    const TMatrix4d turn =
        MatrixRotationAboutLine4x4D({float(RotationPt.x), float(RotationPt.y), 0, 1},
                                    {float(RotationPt.x), float(RotationPt.y), 1, 1}, alpha, false);
    ImageTransStartMatrix = MatrixMultiply4x4D(ImageTransStartMatrix, turn);
    MatrixMovement(mRotAll, ImageTransStartMatrix)->Redo(*image);
  }
  host_.DrawDisplay();
  host_.SetStatus(0, ImageReadout(*image));
  host_.MovementsChanged();
}

void TTools2D::ImageTransUp(double x, double y)
{
  if (!ToolDragging || !dragImage_) return;
  TQXPatient* patient = host_.Patients().CurrentPatient;
  TRawImage* image = SelectedImage(patient);
  // Another image (or none) selected during the drag: the drag is given up as Escape gives
  // it up, so no other image takes its movement and the records track changes again.
  if (image != dragImage_) {
    ImageTransCancel();
    return;
  }
  ToolDragging = false;
  dragImage_ = nullptr;
  // The live steps are taken back first, or the total would be applied on top of them. Tracking is
  // on again before the image is marked as changed.
  if (ImageTransHandle <= 12) {
    patient->ResetChildrenMatrices();
    patient->LoadChildrenTransformCoords(true);
    patient->DirtyEnableChildren(true);
    auto m = MatrixMovement(ImageMoveType(ImageTransHandle), ImageTransStartMatrix);
    host_.DoTheMovement(*m, *image);
    image->SetLinkDirty(true, d_ObjectRepositioned, "");
  } else {
    patient->DirtyEnableChildren(true);
    SetRotationPt(x, y);
  }
  host_.SetDisplayHint("|" + host_.Status(0));
  host_.DrawDisplay();
  host_.MovementsChanged();
}

void TTools2D::ImageTransCancel()
{
  if (!ToolDragging || !dragImage_) return;
  if (TQXPatient* patient = host_.Patients().CurrentPatient) {
    // Only what the drag altered is restored: the saved placement for handles up to 12, the
    // rotation centre for 13. The placement goes back while tracking is still off.
    if (ImageTransHandle <= 12) {
      patient->ResetChildrenMatrices();
      patient->LoadChildrenTransformCoords(true);
    } else {
      RotationPt = savedRotationPt_;
    }
    patient->DirtyEnableChildren(true);
  }
  ToolDragging = false;
  dragImage_ = nullptr;
  host_.SetStatus(0, "Movement cancelled");
  host_.SetDisplayHint("|Movement cancelled");
  host_.DrawDisplay();
  host_.MovementsChanged();
}

void TTools2D::ImageTransKeyboardMove(double dx, double dy, double dTheta)
{
  TRawImage* image = SelectedImage(host_.Patients().CurrentPatient);
  if (!image || !image->visible()) return;
  TMatrix4d m = MatrixIdentity4x4D();
  TMovementType type = mTransAll;
  // The body uses only dx and dy, a corner only dTheta. Scale handles and the rotation centre
  // leave the identity matrix, and the method then returns without making a movement.
  if (ImageTransHandle == 0) {
    m = Translation(dx, dy);
  } else if (ImageTransHandle >= 9 && ImageTransHandle <= 12) {
    m = MatrixRotationAboutLine4x4D({float(RotationPt.x), float(RotationPt.y), 0, 1},
                                    {float(RotationPt.x), float(RotationPt.y), 1, 1},
                                    DegreesToRadians(dTheta), false);
    type = mRotAll;
  }
  if (MatrixIsIdentity4x4D(m)) return;
  host_.DoTheMovement(*MatrixMovement(type, m), *image);
  image->SetLinkDirty(true, d_ObjectRepositioned, "");
  host_.MovementsChanged();
}

void TTools2D::PageTransDown(TMouseShift shift, double x, double y)
{
  const int32_t k = host_.MovingPage();
  if (shift.doubleClick) {
    host_.SetPageOrigin(k, {0, 0});
    host_.DrawDisplay();
    return;
  }
  ToolDragging = true;
  MoveStartPt = MoveLastPt = {x, y};
  // The picture without the dragged layout; from now on that layout's outline is shown.
  host_.ComposeNow();
  // The moving page may lie outside the list, hence the range check. The page is switched on only
  // after the picture was composed, and it stays on after the drag.
  if (k >= 0 && k < int32_t(ViewSettings.viewPage.size())) ViewSettings.viewPage[size_t(k)] = true;
  host_.UpdateActions();
  host_.DrawPageOutlines(host_.BeginOverlay());
  host_.ShowOverlay();
}

void TTools2D::PageTransMove(double x, double y)
{
  if (!ToolDragging) return;
  const TShapeCanvas canvas = host_.BeginOverlay();
  const int32_t k = host_.MovingPage();
  const TFloatPoint origin = host_.PageOrigin(k);
  // The origin is kept in whole data units: from 100, a mouse step of 2.6 gives 103.
  host_.SetPageOrigin(k, {std::nearbyint(origin.x + x - MoveLastPt.x),
                          std::nearbyint(origin.y + y - MoveLastPt.y)});
  MoveLastPt = {x, y};
  host_.DrawPageOutlines(canvas);
  host_.ShowOverlay();
}

void TTools2D::PageTransUp()
{
  // The moves have already stored the new origin, so the release only ends the drag and redraws
  // the full picture.
  if (!ToolDragging) return;
  ToolDragging = false;
  host_.DrawDisplay();
}

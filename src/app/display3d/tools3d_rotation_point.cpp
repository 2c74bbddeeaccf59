// The centre and the axis point of the 3D rotations, placed with the right button of the
// "Rotation Centre / Axis" tool on the surface under the mouse (off the surfaces at their
// depth) and dragged by their markers; with Shift the other point moves alike, so the
// axis keeps its direction.

#include "app/display3d/view3d.h"
#include "app/display3d/view3d_globals.h"

void TView3D::RotationPt3DDown(Qt::KeyboardModifiers keys, int32_t x, int32_t y)
{
  const bool onSurface = RequestSurfacePoint(x, y, SurfacePickRotationPoint);
  const bool axisPoint = keys.testFlag(Qt::ControlModifier);
  vector3& point = axisPoint ? RotationAxisPt3D : RotationCentre3D;
  vector3& other = axisPoint ? RotationCentre3D : RotationAxisPt3D;
  vectord3 d{};
  if (onSurface) {
    for (int k = 0; k < 3; ++k) d[k] = SurfacePoint3D[k] - point[k];
  } else {
    double wx = point[0], wy = point[1], wz = point[2];
    ProjectCoords(wx, wy, wz);
    d = CameraPlaneDisplacement(x - wx, y - wy);
  }
  for (int k = 0; k < 3; ++k) {
    point[k] += float(d[k]);
    if (keys.testFlag(Qt::ShiftModifier)) other[k] += float(d[k]);
  }
  links_.reactions.DrawDisplay();
}

void TView3D::RotationPt3DMove(Qt::KeyboardModifiers keys, int32_t x, int32_t y)
{
  const bool axisPoint = PickedObj3D == 83;
  vector3& point = axisPoint ? RotationAxisPt3D : RotationCentre3D;
  vector3& other = axisPoint ? RotationCentre3D : RotationAxisPt3D;
  vectord3 d{};
  if (RequestSurfacePoint(x, y, SurfacePickRotationPoint))
    for (int k = 0; k < 3; ++k) d[k] = SurfacePoint3D[k] - point[k];
  else
    d = CameraPlaneDisplacement(x - LastPoint3D[0], y - LastPoint3D[1]);
  for (int k = 0; k < 3; ++k) {
    point[k] += float(d[k]);
    if (keys.testFlag(Qt::ShiftModifier)) other[k] += float(d[k]);
  }
  LastPoint3D = {float(x), float(y), 0.0f};
}

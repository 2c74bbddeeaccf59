// Captured views of the 3D view: the thumbnail, and the camera part of capturing and
// restoring a view.

#include <QImage>
#include <algorithm>
#include <cmath>

#include "app/display3d/view3d.h"
#include "app/display3d/view3d_globals.h"
#include "app/display3d/views/captured_views.h"
#include "app/settings/settings_values.h"
#include "platform/bitmap.h"
#include "render/opengl_camera.h"
#include "render/primitives/draw_settings.h"

namespace {

QImage ImageOf(Bitmap& bitmap)
{
  return QImage(reinterpret_cast<uchar*>(bitmap.Bits()), bitmap.Width(), bitmap.Height(),
                QImage::Format_ARGB32);
}

}  // namespace

bool TView3D::CaptureViewGetBitmap(Bitmap& aBit)
{
  Bitmap render;
  if (!GetOpenGL3D_OffScreen(render, 0, 0) || render.Empty()) return false;
  const int W = render.Width(), H = render.Height();
  if (H < W)
    aBit.SetSize(aBit.Width(), int(std::lround(double(aBit.Height()) * H / W)));
  else
    aBit.SetSize(int(std::lround(double(aBit.Width()) * W / H)), aBit.Height());
  if (aBit.Empty()) return true;
  const QImage scaled = ImageOf(render).scaled(aBit.Width(), aBit.Height(), Qt::IgnoreAspectRatio,
                                               Qt::SmoothTransformation);
  for (int y = 0; y < aBit.Height(); ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(scaled.constScanLine(y));
    std::copy(row, row + aBit.Width(), aBit.ScanLine(y));
  }
  return true;
}

void TView3D::CaptureViewCamera(int32_t Idx)
{
  TCustomView& view = CapturedView3D(Idx);
  view.set = true;
  view.view.pos = camera_->cameraPos;
  view.view.zoomExtent = float(Zoom3D);
  view.lightHorizontalAngle = LightSettings.lightHorizontalAngle;
  view.lightVerticalAngle = LightSettings.lightVerticalAngle;
  CapturedViewMatrix3D(Idx) = SceneModelView;
}

void TView3D::RestoreCapturedCamera(int32_t Idx)
{
  const TCustomView& view = CapturedView3D(Idx);
  camera_->cameraPos = view.view.pos;
  ZoomIn3DMode((view.view.zoomExtent - Zoom3D) / Zoom3D);
  LightSettings.lightHorizontalAngle = view.lightHorizontalAngle;
  LightSettings.lightVerticalAngle = view.lightVerticalAngle;
}

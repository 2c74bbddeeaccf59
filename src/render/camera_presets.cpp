/*
 * Positions the camera of a small 3D view from a table of presets, moves it as the mouse drags,
 * and draws the corner orientation indicator and sets the lights that follow the eye. ViewDragOf
 * turns the pressed buttons and keys into a drag, which DragViewCamera then applies to the camera
 * or the zoom. The indicator and the light scope change shared OpenGL or lighting state, so both
 * save values first and put them back.
 */
#include "render/camera_presets.h"

#include <algorithm>
#include <cmath>

#include "render/gl_entry_points.h"
#include "render/matrix_stack.h"
#include "render/primitives/draw_settings.h"
#include "render/primitives/scene_furniture.h"

namespace {

constexpr double kDegrees = 3.14159265358979323846 / 180.0;

// Row k holds tag k + 1. The 2D view must stay last, because SetPresetView recognises it by
// PresetViewCount.
constexpr TPresetView kPresetViews[PresetViewCount] = {
    {"Superior", {0, 0, 1}, {0, 1, 0}, {1, 0, 0}},
    {"Anterior", {0, 1, 0}, {0, 0, 1}, {-1, 0, 0}},
    {"Left", {-1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
    {"Right", {1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {"Posterior", {0, -1, 0}, {0, 0, 1}, {1, 0, 0}},
    {"Inferior", {0, 0, -1}, {0, 1, 0}, {-1, 0, 0}},
    {"XY - 2D", {0, 0, -1}, {0, -1, 0}, {1, 0, 0}},
};

vector4 WithW(const vector3& v)
{
  return {v[0], v[1], v[2], 1.0f};
}

}  // namespace

const TPresetView& PresetView(int tag)
{
  return kPresetViews[std::clamp(tag, 1, PresetViewCount) - 1];
}

void SetPresetView(TOpenGlCamera& camera, int tag, int w, int h, double zoom)
{
  const TPresetView& v = PresetView(tag);
  camera = TOpenGlCamera();
  camera.cameraPos.eye = v.eye;
  camera.cameraPos.up = v.up;
  camera.cameraPos.side = v.side;
  if (tag != PresetViewCount) return;
  const double pw = std::max(1, w), ph = std::max(1, h);
  // World units per pixel. A 200 x 100 view with zoom 5 gets 10 / 100 = 0.1, so the shift is (10,
  // -5), half the visible width and height.
  const double e = 2 * zoom / std::min(pw, ph);
  camera.Translate(float(pw * e / 2), float(-ph * e / 2), 0);
}

int CornerViewportSide(int w, int h, int divisor)
{
  return int(std::nearbyint(double(std::min(w, h)) / divisor));
}

void DrawOrientationIndicator(const TGLCameraPos& camera, int w, int h, int32_t highlight)
{
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  const int t = CornerViewportSide(w, h, 6);
  glViewport(w - t, 0, t, t);
  ProjectionStack->PushMatrix();
  ModelViewStack->PushMatrix();
  ProjectionStack->LoadIdentity();
  ProjectionStack->Ortho(-10, 10, -10, 10, -10, 10);
  ModelViewStack->LoadIdentity();
  ModelViewStack->LookAt(camera.eye[0], camera.eye[1], camera.eye[2], 0, 0, 0, camera.up[0],
                         camera.up[1], camera.up[2]);
  // The first pass overwrites the depth the scene left in this corner; the second then sorts the
  // axes against their own depth. With a single GL_LEQUAL pass, nearer scene parts would hide the
  // indicator.
  glDepthFunc(GL_ALWAYS);
  GLDrawOrientationAxes(camera.eye, highlight);
  glDepthFunc(GL_LEQUAL);
  GLDrawOrientationAxes(camera.eye, highlight);
  ModelViewStack->PopMatrix();
  ProjectionStack->PopMatrix();
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

TViewDrag ViewDragOf(bool leftOnly, bool middleOnly, bool alt, bool shiftOnly, bool ctrlOnly,
                     bool noKeys)
{
  // Tested first, so Alt with the left button rolls even when Shift or Ctrl is down too.
  if (leftOnly && alt) return TViewDrag::Roll;
  if ((middleOnly && noKeys) || (leftOnly && shiftOnly)) return TViewDrag::Pan;
  if (leftOnly && ctrlOnly) return TViewDrag::Zoom;
  if (leftOnly && noKeys) return TViewDrag::Orbit;
  return TViewDrag::None;
}

void DragViewCamera(TOpenGlCamera& camera, TViewDrag drag, int dx, int dy, int m, float& zoom,
                    float zoomMin, float zoomMax)
{
  switch (drag) {
    case TViewDrag::Roll: camera.OrbitZ(float(dx)); break;
    case TViewDrag::Pan: {
      // World units per pixel: zoom 5 and m 200 give 0.05, so m must not be 0.
      const double s = 2.0 * zoom / m;
      camera.Translate(float(-dx * s), float(dy * s), 0);
      break;
    }
    case TViewDrag::Zoom: zoom = std::clamp(zoom - float(dx) * zoom / 100, zoomMin, zoomMax); break;
    case TViewDrag::Orbit: camera.Orbit(float(-dx), float(dy), m); break;
    case TViewDrag::None: break;
  }
}

vector3 CameraLightDirection(const TGLCameraPos& pos, float h, float v)
{
  const vector3 back{-pos.eye[0], -pos.eye[1], -pos.eye[2]};
  const vector3 turned = RotateAboutAxis(back, pos.up, float(h * kDegrees));
  return RotateAboutAxis(turned, pos.side, float(-v * kDegrees));
}

TCameraLightScope::TCameraLightScope(const TGLCameraPos& camera)
    : key_(KeyLightVector), fill_(FillLightVector), shadows_(ShadowMapMade)
{
  // The members already hold the main view's values here, so the globals can be overwritten.
  KeyLightVector = WithW(CameraLightDirection(camera, LightSettings.lightHorizontalAngle,
                                              LightSettings.lightVerticalAngle));
  FillLightVector = WithW(CameraLightDirection(camera, LightSettings.fillLightHorizontalAngle,
                                               LightSettings.fillLightVerticalAngle));
  ShadowMapMade = false;
}

TCameraLightScope::~TCameraLightScope()
{
  KeyLightVector = key_;
  FillLightVector = fill_;
  ShadowMapMade = shadows_;
}

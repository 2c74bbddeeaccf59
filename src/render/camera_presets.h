#pragma once
// What the small 3D views of the program's windows share with the main view: the preset
// camera positions by tag, the orientation indicator, the light directions taken from a
// camera, and a scope that gives the main view's lights back after a window's own pass.

#include "framework/vector_types.h"
#include "render/opengl_camera.h"

// A preset view: 1 "Superior", 2 "Anterior", 3 "Left", 4 "Right", 5 "Posterior",
// 6 "Inferior", 7 "XY - 2D".
struct TPresetView {
  const char* caption;
  vector3 eye, up, side;
};
inline constexpr int PresetViewCount = 7;
// The view of tag 1..PresetViewCount.
const TPresetView& PresetView(int tag);
// A fresh camera from the view of tag. For "XY - 2D" the camera is then moved so that the
// origin lies at the upper left corner of a w x h pixel view whose shorter side spans
// 2 zoom (y downwards, as in a 2D drawing).
void SetPresetView(TOpenGlCamera& camera, int tag, int w, int h, double zoom);

// How a drag over a small 3D view moves its camera.
enum class TViewDrag { None, Orbit, Roll, Pan, Zoom };
// The drag the pressed buttons and keys ask for: the left button alone orbits, with Alt
// rolls, with Shift alone pans, with Ctrl alone zooms; the middle button alone without
// keys pans.
TViewDrag ViewDragOf(bool leftOnly, bool middleOnly, bool alt, bool shiftOnly, bool ctrlOnly,
                     bool noKeys);
// One step of the drag by (dx, dy) pixels over a view whose shorter side is m pixels and
// spans 2 zoom: the camera orbited, rolled or panned with the mouse, or the zoom changed
// by 1 % a pixel within [zoomMin, zoomMax].
void DragViewCamera(TOpenGlCamera& camera, TViewDrag drag, int dx, int dy, int m, float& zoom,
                    float zoomMin, float zoomMax);

// Minus the camera's eye direction turned about its up axis by h and then about its side
// axis by minus v (degrees): where a light at the angles (h, v) of the light settings is.
vector3 CameraLightDirection(const TGLCameraPos& pos, float h, float v);

// The side of a square corner viewport of a w x h view: the shorter side divided by
// divisor, rounded to the nearest pixel with halves to even.
int CornerViewportSide(int w, int h, int divisor);

// The orientation indicator in the f x f square at the bottom right of a w x h viewport
// (f a sixth of the shorter side), seen from the camera's direction; the face picked by
// highlight drawn grey (-1: none). Needs a current context; the viewport and the matrix
// stacks come back as they were.
void DrawOrientationIndicator(const TGLCameraPos& camera, int w, int h, int32_t highlight);

// Sets the key and fill lights (and no shadow map) for a pass from camera; the values
// the main view's pass left are restored when the scope ends.
class TCameraLightScope {
public:
  explicit TCameraLightScope(const TGLCameraPos& camera);
  ~TCameraLightScope();
  TCameraLightScope(const TCameraLightScope&) = delete;
  TCameraLightScope& operator=(const TCameraLightScope&) = delete;

private:
  vector4 key_, fill_;
  bool shadows_;
};

// Preset views of the 3D view and aiming the camera at a record.

#include <algorithm>
#include <array>

#include "app/display3d/view3d.h"
#include "document/patient/rad_child.h"
#include "document/tracing/radiograph.h"
#include "math/geometry/matrix_ops.h"
#include "render/opengl_camera.h"
#include "render/primitives/draw_settings.h"

namespace {

struct TPresetBasis {
  vector3 eye, up, side;
};

// By tag 1..7: Superior, Anterior, Left, Right, Posterior, Inferior, "XY - 2D".
constexpr std::array<TPresetBasis, 7> PresetBases{{
    {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}},
    {{0, 1, 0}, {0, 0, 1}, {-1, 0, 0}},
    {{-1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
    {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{0, -1, 0}, {0, 0, 1}, {1, 0, 0}},
    {{0, 0, -1}, {0, 1, 0}, {-1, 0, 0}},
    {{0, 0, -1}, {0, -1, 0}, {1, 0, 0}},
}};

}  // namespace

bool TView3D::SetPresetView(int32_t tag)
{
  if (tag < 1 || tag > int32_t(PresetBases.size())) return false;
  const TPresetBasis& basis = PresetBases[size_t(tag - 1)];
  // The camera object stays (MainCamera points at it); its state is that of a new one.
  *camera_ = TOpenGlCamera();
  camera_->cameraPos.eye = basis.eye;
  camera_->cameraPos.up = basis.up;
  camera_->cameraPos.side = basis.side;
  if (tag == 7) {
    const int32_t w = ViewWidth(), h = ViewHeight();
    const double e = 2.0 * Zoom3D / std::max(1, std::min(w, h));
    camera_->Translate(float(w * e / 2), float(-h * e / 2), 0.0f);
  }
  return true;
}

void TView3D::LookAtObject(TRadChild* anObject)
{
  if (!anObject) return;
  if (dynamic_cast<TRadiograph*>(anObject)) anObject->CalculateBoundingCoords();
  const TClipAr& box = anObject->boundingCoords;
  TVector4f centre{};
  for (int k = 0; k < 3; ++k) centre[size_t(k)] = float((box[0][k] + box[1][k]) / 2);
  centre[3] = 1.0f;
  const TVector4f c = MatrixProjectVector4S(centre, anObject->theMatrix);
  camera_->LookAt(c[0], c[1], c[2]);
  links_.reactions.DrawDisplay();
}

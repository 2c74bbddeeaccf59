// The shadow map of a full scene pass: the casters (meshes and point clouds with opaque
// parts) seen from the key light into ShadowMapTexture, and ShadowMatrix for the lit programs.

#include <algorithm>
#include <cmath>

#include "app/display3d/shadow_target.h"
#include "app/display3d/view3d.h"
#include "app/display3d/view3d_globals.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "math/geometry/matrix_ops.h"
#include "math/geometry/vector_ops.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/pointcloud/point_cloud.h"
#include "render/draw_pass.h"
#include "render/gl_entry_points.h"
#include "render/gl_framebuffer_calls.h"
#include "render/matrix_stack.h"
#include "render/opengl_camera.h"
#include "render/primitives/draw_settings.h"
#include "render/shader_programs.h"
#include "render/primitives/scene_furniture.h"

namespace {

constexpr double kDegrees = M_PI / 180.0;
constexpr int32_t kVarianceMethod = 4;

std::vector<TRadChild*> ShadowCasters(const TOpenPatients& open)
{
  std::vector<TRadChild*> casters;
  if (!(ScenePassOptions & spoSurfaces)) return casters;
  for (TQXPatient* patient : OpenPatientsInOrder(open))
    if (patient->Visible)
      for (int32_t i = 0; i < patient->ChildCount(); ++i)
        if (TRadChild* record = patient->Child(i);
            (dynamic_cast<TMeshSurface*>(record) || dynamic_cast<TPointCloud*>(record)) &&
            record->visible() && record->HasOpaqueness())
          casters.push_back(record);
  return casters;
}

// The world corners of the casters' bounding boxes.
std::vector<vectord3> CasterCorners(const std::vector<TRadChild*>& casters)
{
  std::vector<vectord3> corners;
  for (const TRadChild* record : casters)
    for (int32_t k = 0; k < 8; ++k) {
      const auto& b = record->boundingCoords;
      const vectord3 corner{b[k & 1][0], b[(k >> 1) & 1][1], b[(k >> 2) & 1][2]};
      corners.push_back(MatrixTransformPoint3D(corner, record->theMatrix));
    }
  return corners;
}

}  // namespace

bool TView3D::RenderShadowMap()
{
  const TFramebufferCalls gl;
  const int32_t method = ShadowSettings.shadowMethod;
  if (!gl.Complete() || !ShadowMapTexture || method < 0 || method > kVarianceMethod)
    return false;
  bool made = false;
  const int32_t size = std::clamp(ShadowSettings.shadowMapSize, 512, 4096);
  GLint previous = 0;
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
  glGetIntegerv(GL_VIEWPORT, viewport);
  const GLuint shadowMap = ShadowMapTexture.Name();
  if (shadowTarget_->Bind(shadowMap, size, method == kVarianceMethod)) {
    glViewport(0, 0, size, size);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    const std::vector<TRadChild*> casters = ShadowCasters(open_);
    std::vector<vectord3> corners = CasterCorners(casters);
    if (!corners.empty()) {
      vectord3 centre{0, 0, 0};
      for (const vectord3& c : corners) centre = VectorAdd3D(centre, c);
      centre = VectorScale3D(centre, 1.0 / double(corners.size()));
      const TGLCameraPos& pos = camera_->cameraPos;
      const vector3 back{-pos.eye[0], -pos.eye[1], -pos.eye[2]};
      const vector3 turned =
          RotateAboutAxis(back, pos.up, float(LightSettings.lightHorizontalAngle * kDegrees));
      const vector3 l3 =
          RotateAboutAxis(turned, pos.side, float(-LightSettings.lightVerticalAngle * kDegrees));
      const vectord3 L{l3[0], l3[1], l3[2]};
      vectord3 e{0, 0, 1};
      if (std::abs(L[0]) <= std::abs(L[1]) && std::abs(L[0]) <= std::abs(L[2]))
        e = {1, 0, 0};
      else if (std::abs(L[1]) <= std::abs(L[0]) && std::abs(L[1]) <= std::abs(L[2]))
        e = {0, 1, 0};
      const vectord3 a = VectorNormalize3D(VectorCross3D(L, e));
      const vectord3 b = VectorNormalize3D(VectorCross3D(a, L));
      vectord3 lo{1e300, 1e300, 1e300}, hi{-1e300, -1e300, -1e300};
      for (vectord3& c : corners) {
        c = VectorSub3D(c, centre);
        const vectord3 l{VectorDot3D(c, b), VectorDot3D(c, a), VectorDot3D(c, L)};
        for (int k = 0; k < 3; ++k) {
          lo[k] = std::min(lo[k], l[k]);
          hi[k] = std::max(hi[k], l[k]);
        }
      }
      const double D = 1.05 * VectorLength3D(VectorSub3D(hi, lo));
      if (hi[0] - lo[0] != 0 && hi[1] - lo[1] != 0 && D != 0) {
        ProjectionStack->PushMatrix();
        ModelViewStack->PushMatrix();
        ProjectionStack->LoadIdentity();
        ProjectionStack->Ortho(lo[0], hi[0], lo[1], hi[1], 0, D);
        ModelViewStack->LoadIdentity();
        const vectord3 eyePoint = VectorAdd3D(centre, VectorScale3D(L, D / 2));
        ModelViewStack->LookAt(eyePoint[0], eyePoint[1], eyePoint[2], centre[0], centre[1],
                               centre[2], a[0], a[1], a[2]);
        ShadowMatrix = MatrixToSingle4x4D(
            MatrixMultiply4x4D(ModelViewStack->GetMatrix(), ProjectionStack->GetMatrix()));
        {
          TDrawPassScope pass;
          pass->ShadowPass = true;
          for (TRadChild* record : casters) DrawRecord(*record, false);
          made = true;
        }
        ModelViewStack->PopMatrix();
        ProjectionStack->PopMatrix();
      }
    }
    if (method == kVarianceMethod) {
      const TGLTexture temp = TGLTexture::Generate();
      for (int32_t i = 0; i < 8; ++i) {
        GLBlurTexturePass(0, shadowMap, temp.Name(), size, size, ProgBlurH);
        GLBlurTexturePass(0, temp.Name(), shadowMap, size, size, ProgBlurV);
      }
    }
  }
  gl.bindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
  glViewport(0, 0, viewport[2], viewport[3]);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  return made;
}

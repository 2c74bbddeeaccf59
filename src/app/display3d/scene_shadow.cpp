// The shadow map of a full scene pass: the casters (meshes and point clouds with opaque
// parts) seen from the key light into ShadowMapTexture, and ShadowMatrix for the lit programs.
// The map is kept while neither the light nor any caster moves relative to the other.

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "app/display3d/shadow_target.h"
#include "app/display3d/view3d.h"
#include "app/display3d/view3d_globals.h"
#include "app/state/open_patients.h"
#include "document/patient/display_defaults.h"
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
// It is also the highest method RenderShadowMap accepts, so 0 to 4 pass its check and only 4 gets
// the blur.
constexpr int32_t kVarianceMethod = 4;

std::vector<TRadChild*> ShadowCasters(const TOpenPatients& open)
{
  // An empty list, as when the pass draws no surfaces, gives no light box later: the map is then
  // cleared but RenderShadowMap returns false.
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
      // Bits 0, 1 and 2 of k pick the bound for x, y and z: k = 5 takes row 1 for x, row 0 for y
      // and row 1 for z.
      const vectord3 corner{b[k & 1][0], b[(k >> 1) & 1][1], b[(k >> 2) & 1][2]};
      // All eight corners are transformed, since once a record is rotated any of them can be the
      // outermost one.
      corners.push_back(MatrixTransformPoint3D(corner, record->theMatrix));
    }
  return corners;
}

// The light's frame over the casters: an orthographic box along the key light (turned
// from the view's direction by the light's angles) that holds every caster's bounds.
struct TLightBox {
  vectord3 centre, toLight, up;
  // Offsets from centre, not world positions, along the side axis, up and toLight in that order.
  vectord3 lo, hi;
  double depth = 0;
};

// The corners come by value because they are recentred in place below. The centre is their mean,
// so a region with many casters pulls it closer.
std::optional<TLightBox> LightBoxOver(std::vector<vectord3> corners, const TGLCameraPos& pos)
{
  if (corners.empty()) return std::nullopt;
  TLightBox box;
  box.centre = {0, 0, 0};
  for (const vectord3& c : corners) box.centre = VectorAdd3D(box.centre, c);
  box.centre = VectorScale3D(box.centre, 1.0 / double(corners.size()));
  const vector3 back{-pos.eye[0], -pos.eye[1], -pos.eye[2]};
  const vector3 turned =
      RotateAboutAxis(back, pos.up, float(LightSettings.lightHorizontalAngle * kDegrees));
  const vector3 l3 =
      RotateAboutAxis(turned, pos.side, float(-LightSettings.lightVerticalAngle * kDegrees));
  const vectord3 L{l3[0], l3[1], l3[2]};
  // Takes the world axis along which L is smallest, so the cross product below cannot vanish for a
  // nonzero L: L = (0.1, 0.2, 0.97) picks x. On a tie x goes before y, and y before z.
  vectord3 e{0, 0, 1};
  if (std::abs(L[0]) <= std::abs(L[1]) && std::abs(L[0]) <= std::abs(L[2]))
    e = {1, 0, 0};
  else if (std::abs(L[1]) <= std::abs(L[0]) && std::abs(L[1]) <= std::abs(L[2]))
    e = {0, 1, 0};
  const vectord3 a = VectorNormalize3D(VectorCross3D(L, e));
  // With up = a, a view looking against L has a x L as its side axis, which is b. The extents
  // measured along b and a are therefore the view's own x and y and can go to Ortho as they are.
  const vectord3 b = VectorNormalize3D(VectorCross3D(a, L));
  // Starts inside out, so the first corner sets both bounds.
  box.lo = {1e300, 1e300, 1e300};
  box.hi = {-1e300, -1e300, -1e300};
  for (vectord3& c : corners) {
    c = VectorSub3D(c, box.centre);
    const vectord3 l{VectorDot3D(c, b), VectorDot3D(c, a), VectorDot3D(c, L)};
    for (int k = 0; k < 3; ++k) {
      box.lo[k] = std::min(box.lo[k], l[k]);
      box.hi[k] = std::max(box.hi[k], l[k]);
    }
  }
  // The box's diagonal plus five percent: extents of 3, 4 and 12 give 13 and a depth of 13.65.
  // Casters flat along the light still get a depth above zero.
  box.depth = 1.05 * VectorLength3D(VectorSub3D(box.hi, box.lo));
  // A zero width or height would make the orthographic projection divide by zero.
  if (box.hi[0] - box.lo[0] == 0 || box.hi[1] - box.lo[1] == 0 || box.depth == 0) return std::nullopt;
  box.toLight = L;
  box.up = a;
  return box;
}

// The casters as the map depends on them, or none when the map must be drawn in any case:
// a caster other than a mesh, a mesh with updates or position buffers still to make, or one
// that draws overlays of its own into the map.
std::optional<std::vector<TShadowCasterState>> CasterStates(const std::vector<TRadChild*>& casters)
{
  std::vector<TShadowCasterState> states;
  for (const TRadChild* record : casters) {
    const auto* mesh = dynamic_cast<const TMeshSurface*>(record);
    if (!mesh || mesh->needRenderUpdate() != 0 || mesh->oglPositionBuffers.stale ||
        !mesh->oglPositionBuffers.positions || mesh->cutLinePtsN > 0 || mesh->showIsolines ||
        TPSGridsShown)
      return std::nullopt;
    TShadowCasterState state;
    state.record = mesh;
    state.placement = mesh->theMatrix;
    for (size_t k = 0; k < 6; ++k) {
      // Row k / 3, column k % 3: k = 4 reads row 1, column 1 and fills places 4 and 10.
      state.boundsAndClip[k] = mesh->boundingCoords[k / 3][k % 3];
      state.boundsAndClip[6 + k] = mesh->clip[k / 3][k % 3];
    }
    state.fillMode = mesh->fillMode();
    state.pointSize = mesh->ptSize;
    state.geometry = mesh->oglPositionBuffers.making;
    states.push_back(state);
  }
  return states;
}

}  // namespace

// True means the map and ShadowMatrix belong together, whether drawn now or kept. On false
// ShadowMatrix stays the identity FullRepaint3D set before the call.
bool TView3D::RenderShadowMap()
{
  const TFramebufferCalls gl;
  const int32_t method = ShadowSettings.shadowMethod;
  if (!gl.Complete() || !ShadowMapTexture || method < 0 || method > kVarianceMethod)
    return false;
  const std::vector<TRadChild*> casters = ShadowCasters(open_);
  const std::optional<TLightBox> box = LightBoxOver(CasterCorners(casters), camera_->cameraPos);
  // A setting of 300 becomes 512 and one of 8192 becomes 4096.
  const int32_t size = std::clamp(ShadowSettings.shadowMapSize, 512, 4096);
  const GLuint shadowMap = ShadowMapTexture.Name();

  // Both exits below must pop these two, or the scene would be drawn with the light's matrices.
  ProjectionStack->PushMatrix();
  ModelViewStack->PushMatrix();
  TMatrix4f lightMatrix = MatrixToSingle4x4D(MatrixIdentity4x4D());
  if (box) {
    ProjectionStack->LoadIdentity();
    // The bounds are relative to the centre, which fits because LookAt aims at that centre.
    ProjectionStack->Ortho(box->lo[0], box->hi[0], box->lo[1], box->hi[1], 0, box->depth);
    ModelViewStack->LoadIdentity();
    const vectord3 eye = VectorAdd3D(box->centre, VectorScale3D(box->toLight, box->depth / 2));
    ModelViewStack->LookAt(eye[0], eye[1], eye[2], box->centre[0], box->centre[1],
                           box->centre[2], box->up[0], box->up[1], box->up[2]);
    lightMatrix = MatrixToSingle4x4D(
        MatrixMultiply4x4D(ModelViewStack->GetMatrix(), ProjectionStack->GetMatrix()));
  }
  const auto contentsNow = [&]() -> std::optional<TShadowMapContents> {
    std::optional<std::vector<TShadowCasterState>> states = CasterStates(casters);
    if (!box || !states) return std::nullopt;
    // A turn of the camera or of the light's angles shows up here through lightMatrix.
    return TShadowMapContents{shadowMap, size, method, lightMatrix, std::move(*states)};
  };
  // Neither the light nor a caster moved since this target drew the map: it stands.
  if (const auto before = contentsNow(); before && shadowTarget_->Holds(*before)) {
    // No framebuffer or viewport has been touched yet, so only the stacks need restoring.
    ModelViewStack->PopMatrix();
    ProjectionStack->PopMatrix();
    ShadowMatrix = lightMatrix;
    return true;
  }

  bool made = false;
  GLint previous = 0;
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
  glGetIntegerv(GL_VIEWPORT, viewport);
  if (shadowTarget_->Bind(shadowMap, size, method == kVarianceMethod)) {
    glViewport(0, 0, size, size);
    // Must come before the colour mask, which would also stop the clear from writing colour.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    if (box) {
      ShadowMatrix = lightMatrix;
      TDrawPassScope pass;
      pass->ShadowPass = true;
      // The casters are meshes and point clouds, for which DrawRecord ignores its list argument.
      for (TRadChild* record : casters) DrawRecord(*record, false);
      made = true;
      ++shadowMapsDrawn_;
    }
    if (method == kVarianceMethod) {
      const TGLTexture temp = TGLTexture::Generate();
      for (int32_t i = 0; i < 8; ++i) {
        // Each round blurs across into temp and then down back into the map, so after any number
        // of rounds the result is in shadowMap.
        GLBlurTexturePass(0, shadowMap, temp.Name(), size, size, ProgBlurH);
        GLBlurTexturePass(0, temp.Name(), shadowMap, size, size, ProgBlurV);
      }
    }
    // Asked again after drawing, since a mesh whose buffers were still to make beforehand may have
    // them now, and the next pass can then keep the map.
    if (std::optional<TShadowMapContents> after = contentsNow())
      shadowTarget_->Drew(std::move(*after));
    else
      shadowTarget_->Forget();
  }
  ModelViewStack->PopMatrix();
  ProjectionStack->PopMatrix();
  gl.bindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
  glViewport(0, 0, viewport[2], viewport[3]);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  return made;
}

// Clicks on the hole outlines of the selected mesh: outside hole edit mode a click selects
// or deselects the hole; in edit mode the first click picks the hole's vertex nearest to
// the viewing ray under the mouse, a second click on the same hole divides it there and
// one on another hole bridges the two (an undo step is taken when that can happen).

#include <cmath>

#include "app/display3d/view3d.h"
#include "app/display3d/view3d_globals.h"
#include "math/geometry/matrix_ops.h"
#include "mesh/model/mesh_surface.h"

void TView3D::HoleClickUp(int32_t hole, int32_t x, int32_t y)
{
  TMeshSurface* mesh = SelectedMesh();
  if (!mesh || int32_t(SelectPaint3D(x, y)) != hole + 40000) return;
  if (!mesh->meshHolesEditMode) {
    mesh->ToggleSelectHole(hole);
    links_.reactions.HolesChanged();
    return;
  }
  // The point of the viewing ray nearest to the hole's vertices: the outline is drawn over
  // the surface, so the depth under the mouse does not tell where it lies.
  vectord3 origin{}, dir{};
  if (!EyeRay(x, y, origin, dir) || hole >= int32_t(mesh->meshHoles.size())) return;
  const double length = std::sqrt(dir[0] * dir[0] + dir[1] * dir[1] + dir[2] * dir[2]);
  if (length == 0) return;
  for (double& c : dir) c /= length;
  vectord3 onRay = origin;
  double nearest = -1;
  for (int32_t v : mesh->meshHoles[size_t(hole)]) {
    if (v < 0 || size_t(v) >= mesh->vertices.size()) continue;
    const TMeshVertex& p = mesh->vertices[size_t(v)];
    const TVector4f w = MatrixProjectVector4S({p.x, p.y, p.z, 1}, mesh->theMatrix);
    const double t = (w[0] - origin[0]) * dir[0] + (w[1] - origin[1]) * dir[1] + (w[2] - origin[2]) * dir[2];
    const vectord3 q{origin[0] + t * dir[0], origin[1] + t * dir[1], origin[2] + t * dir[2]};
    const double d = (w[0] - q[0]) * (w[0] - q[0]) + (w[1] - q[1]) * (w[1] - q[1]) + (w[2] - q[2]) * (w[2] - q[2]);
    if (nearest < 0 || d < nearest) {
      nearest = d;
      onRay = q;
    }
  }
  const double wx = onRay[0], wy = onRay[1], wz = onRay[2];
  const int32_t dividing = mesh->meshHolesDividingInfo[0];
  const bool mayBridge = dividing >= 0 && dividing != hole && mesh->IsHoleSelected(hole);
  const size_t steps = mesh->undoStack.size();
  if (mayBridge && !links_.reactions.MeshUndoStep(*mesh, "Bridge Holes")) return;
  const int32_t triangles = mesh->TriangleCount();
  const TErrorCode result = mesh->ProcessHoleClick(wx, wy, wz, hole);
  if (mesh->TriangleCount() == triangles && mesh->undoStack.size() > steps) {
    // Nothing was bridged: the undo step would undo nothing.
    mesh->DropNewestUndo();
  }
  if (mesh->TriangleCount() != triangles) mesh->SetDirty(true, d_MeshHoleFilled, "");
  mesh->SetRenderUpdate(nruFull);
  if (result == EC_VertexNotValid) links_.feedback.PostToConsole("Cannot select this vertex", 1);
  links_.reactions.HolesChanged();
}

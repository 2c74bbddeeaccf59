// The outline of the Area Select tool: right clicks and right drags add points to it, a
// Ctrl- or Shift-click (or a selection command) applies it, on the side of the outline
// under the click, to the selected volume's current label as one label undo step, or to
// the selected mesh's active selection group.

#include "app/commands/tracing/tracing_state.h"
#include "app/display3d/view3d.h"
#include "app/display3d/view3d_globals.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "framework/widgets/control_helpers.h"
#include "mesh/draw/outline_selection.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"
#include "render/gl_contexts.h"
#include "render/matrix_stack.h"
#include "render/opengl_camera.h"
#include "volume/record/raw_volume.h"

namespace {

// The window point in view coordinates, 0..10000 across the view, y upwards.
vector3 NormalisedPoint(int32_t x, int32_t y, int32_t w, int32_t h)
{
  return {float(double(x * 10000) / w), float(double((h - y) * 10000) / h), 0.0f};
}

}  // namespace

void TView3D::SegmentOutlineAreaDown(Qt::KeyboardModifiers keys, int32_t x, int32_t y)
{
  if (keys.testFlag(Qt::ControlModifier) || keys.testFlag(Qt::ShiftModifier)) {
    SegmentOutlineAreaSelect(keys, x, y, 0);
    return;
  }
  SegmentOutlineAreaMove(x, y);
  links_.reactions.DrawDisplay();
}

void TView3D::SegmentOutlineAreaMove(int32_t x, int32_t y)
{
  const vector3 p = NormalisedPoint(x, y, ViewWidth(), ViewHeight());
  if (AreaOutline.empty() || AreaOutline.back() != p) AreaOutline.push_back(p);
}

void TView3D::SegmentOutlineAreaSelect(Qt::KeyboardModifiers keys, int32_t x, int32_t y,
                                       int32_t inOut)
{
  TRadChild* selected = open_.CurrentPatient ? open_.CurrentPatient->SelectedChild : nullptr;
  auto* volume = dynamic_cast<TRawVolume*>(selected);
  auto* mesh = dynamic_cast<TMeshSurface*>(selected);
  if (AreaOutline.size() < 3 || !(volume || mesh) || !Usable()) return;
  const TWaitCursor wait;
  const bool select = !keys.testFlag(Qt::ShiftModifier);
  if (volume) {
    volume->SelectVoxelsByPolygon(x, ViewHeight() - y, AreaOutline, select, inOut, SceneModelView,
                                  ProjectionStack->GetMatrix(), passViewport_);
    volume->PushLabels();
  } else {
    ActivateRenderingContextMain();
    Set3DOrthoProjection();
    camera_->UpdateMatrix();
    SelectMeshByViewOutline(*mesh, AreaOutline, x, ViewHeight() - y, select, OutlineSelectsVertices,
                            inOut, MeshOutlineFacingOnly);
    GLDeactivateContext();
  }
  PreviousAreaOutline = std::move(AreaOutline);
  AreaOutline.clear();
  links_.reactions.MeshSelectionChanged();
  links_.reactions.PropertiesChanged();
  links_.reactions.DrawDisplay();
}

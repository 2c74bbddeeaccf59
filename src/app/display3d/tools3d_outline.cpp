// The outline of the Area Select tool: right clicks and right drags add points to it, a
// Ctrl- or Shift-click (or a selection command) applies it to the selected volume's
// current label, on the side of the outline under the click, as one label undo step.

#include "app/commands/tracing/tracing_state.h"
#include "app/display3d/view3d.h"
#include "app/display3d/view3d_globals.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "framework/widgets/control_helpers.h"
#include "render/matrix_stack.h"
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
  links_.drawDisplay();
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
  if (AreaOutline.size() < 3 || !volume || !Usable()) return;
  const TWaitCursor wait;
  volume->SelectVoxelsByPolygon(x, ViewHeight() - y, AreaOutline, !keys.testFlag(Qt::ShiftModifier),
                                inOut, SceneModelView, ProjectionStack->GetMatrix(), passViewport_);
  volume->PushLabels();
  PreviousAreaOutline = std::move(AreaOutline);
  AreaOutline.clear();
  if (links_.propertiesChanged) links_.propertiesChanged();
  links_.drawDisplay();
}

// The small commands of the 3D view: light presets, clip reset and target, the ruler
// crossings switch and the zoom steps.

#include <cmath>

#include "app/display3d/ruler_intersections.h"
#include "app/display3d/view3d.h"
#include "app/display3d/view3d_globals.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "framework/text/format_settings.h"
#include "framework/translation/resource_string.h"
#include "mesh/model/mesh_settings.h"
#include "render/opengl_camera.h"
#include "render/primitives/draw_settings.h"

// Tags 0 to 3 set the key light's angles and tag 4 the fill light's, so tag 4 gives the fill light
// 135 and -20 and leaves the key light alone. Another tag changes no angle, yet the view is still
// redrawn.
void TView3D::ActionLightDirExecute(int32_t tag)
{
  struct TPreset {
    bool fill;
    float h, v;
  };
  static constexpr TPreset presets[] = {
      {false, 180, 0}, {false, 180, 90}, {false, 270, 0}, {false, 190, 15}, {true, 135, -20}};
  if (tag >= 0 && tag < int32_t(std::size(presets))) {
    const TPreset& p = presets[tag];
    (p.fill ? LightSettings.fillLightHorizontalAngle : LightSettings.lightHorizontalAngle) = p.h;
    (p.fill ? LightSettings.fillLightVerticalAngle : LightSettings.lightVerticalAngle) = p.v;
  }
  links_.reactions.DrawDisplay();
}

namespace {

const ResourceString SIntersections{"view_commands.SIntersections", "Intersections (mm): "};
const ResourceString SClipSize{"view_commands.SClipSize",
                               "Clip size: x: %.3f y: %.3f z: %.3f (mm)"};

// Takes the absolute difference on each axis, so the two corners may stand in either order: x
// corners of 30 and -50 give 80, which is then divided by LengthUnitFactor.
void ShowClipSize(TView3DFeedback& feedback, const TRadChild& record)
{
  const auto& c = record.clip;
  feedback.StatusText(Format(SClipSize.str(),
                             {std::abs(c[1][0] - c[0][0]) / LengthUnitFactor,
                              std::abs(c[1][1] - c[0][1]) / LengthUnitFactor,
                              std::abs(c[1][2] - c[0][2]) / LengthUnitFactor}));
}

}  // namespace

// The clip changes first, because the size text and the shown ruler crossings are worked out after
// it. Without a patient or a selected record nothing happens, not even a redraw.
void TView3D::ActionClipResetExecute(int32_t tag)
{
  TRadChild* record = open_.CurrentPatient ? open_.CurrentPatient->SelectedChild : nullptr;
  if (!record) return;
  record->ClipReset(tag);
  ShowClipSize(links_.feedback, *record);
  if (RulerIntersectionsShown) CalcRuler3DIntersections();
  links_.reactions.DrawDisplay();
}

void TView3D::ActionClipTargetExecute()
{
  TRadChild* record = open_.CurrentPatient ? open_.CurrentPatient->SelectedChild : nullptr;
  if (!record) return;
  const vector3& target = camera_->cameraPos.pos;
  record->ClipSetTarget(target[0], target[1], target[2]);
  ShowClipSize(links_.feedback, *record);
  if (RulerIntersectionsShown) CalcRuler3DIntersections();
  links_.reactions.DrawDisplay();
}

void TView3D::ShowRotationLock()
{
  // In both strips the pan frames start 6 after the orbit frames, so a wheel at frame 2 shows
  // frame 8 while the rotation is locked.
  const int32_t pan = Rotation3DLocked ? 6 : 0;
  links_.feedback.RotationLockImage(Rotation3DLocked);
  links_.feedback.WheelFrame(TWheelImage::LeftRight, WheelFrameHorz + pan);
  links_.feedback.WheelFrame(TWheelImage::UpDown, WheelFrameVert + pan);
}

// The leading :: picks the free function; the bare name would find this member, which takes no
// argument.
void TView3D::CalcRuler3DIntersections()
{
  ::CalcRuler3DIntersections(open_);
}

void TView3D::PostRulerIntersections()
{
  if (RulerIntersections.empty()) return;
  std::string text = SIntersections.str();
  for (const TRulerIntersection& hit : RulerIntersections)
    text += RulerCrossingText(hit.distance) + " ";
  links_.feedback.PostToConsole(text, 0);
}

// Switching on also makes the ruler visible and posts the distances. Switching off empties the
// list but leaves the ruler's visibility as it is.
void TView3D::ActionToggleRulerIntersectExecute()
{
  RulerIntersectionsShown = !RulerIntersectionsShown;
  if (RulerIntersectionsShown) {
    Ruler3DVisible = true;
    CalcRuler3DIntersections();
    PostRulerIntersections();
  } else {
    RulerIntersections.clear();
  }
  links_.reactions.DrawDisplay();
}

void TView3D::ActionZoomInOutExecute(bool zoomIn)
{
  // Zooming in passes -120 / 800 = -0.15 and zooming out passes +0.15.
  ZoomIn3DMode(-(zoomIn ? 120.0 : -120.0) / 800.0);
  links_.reactions.DrawDisplay();
}

// The scene volume of a pass and the program settings the record drawing reads, copied
// from the settings file's values at the start of every pass so that the settings file,
// the options dialog, the light window and the volume page all take effect on the next
// picture.

#include "app/display3d/view3d.h"
#include "app/settings/settings_values.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "mesh/model/mesh_settings.h"
#include "render/primitives/draw_settings.h"
#include "volume/record/raw_volume.h"
#include "volume/render/volume_render_settings.h"

namespace {

TRawVolume* FirstVisibleVolume(const TQXPatient& patient)
{
  for (int32_t i = 0; i < patient.ChildCount(); ++i)
    if (auto* volume = dynamic_cast<TRawVolume*>(patient.Child(i)))
      if (volume->visible()) return volume;
  return nullptr;
}

}  // namespace

TRawVolume* ChooseSceneVolume(const TOpenPatients& open)
{
  if (TQXPatient* current = open.CurrentPatient) {
    if (auto* selected = dynamic_cast<TRawVolume*>(current->SelectedChild))
      if (current->Visible && selected->visible()) return selected;
    if (TRawVolume* volume = FirstVisibleVolume(*current)) return volume;
  }
  for (TQXPatient* patient : OpenPatientsInOrder(open))
    if (patient != open.CurrentPatient && patient->Visible)
      if (TRawVolume* volume = FirstVisibleVolume(*patient)) return volume;
  return nullptr;
}

void CopyRenderSettings()
{
  const TGeneralSettings& g = GeneralSettings;
  ShadowSettings = {.showShadows = g.showShadows,
                    .shadowMethod = g.shadowMethod,
                    .shadowMapSize = std::clamp(g.shadowMapSize, 512, 4096),
                    .shadowPCFfilterSize = g.shadowPCFfilterSize};
  MeshBackStyle = g.meshBackStyle;
  MeshBackColor = g.meshBackColor;
  TransparencyFactor = g.meshTransparentBrightness;
  const TView3DSettings& v = View3DSettings;
  AmbientOcclusionGamma = v.ambientOcclusionGamma;
  VoxelSampling = v.voxelSampling;
  RayJitter = v.rayJitter;
  AdaptiveRayStep = v.adaptiveRayStep;
  DraftRenderVolume = v.draftRenderVolume;
  RenderSteps = v.renderSteps;
}

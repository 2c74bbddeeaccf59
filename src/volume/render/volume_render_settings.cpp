/*
 * Holds the volume rendering settings as plain globals, restores their start values, and turns the
 * two index settings, VoxelSampling and RenderSteps, into table values with the index clamped
 * first.
 */
#include "volume/render/volume_render_settings.h"

#include <algorithm>

int32_t VoxelSampling = 2;
bool RayJitter = true;
bool AdaptiveRayStep = true;
bool DraftRenderVolume = false;
int32_t RenderSteps = 0;
float MIPDetailBright = 0.0f;
float MIPDepthCue = 400.0f;
bool MIPDepthCueOn = false;
bool ShowVolumeLabels = true;
float VolumeLabelsOpacity = 0.5f;
bool SliceGradientsShow = false;
bool IsolinesShow = true;
bool AdaptiveThresholdToolActive = false;
int32_t Max3DTextureSize = 0;

namespace {

constexpr int32_t StartVoxelSampling = 2;
constexpr int32_t StartRenderSteps = 0;

}  // namespace

// The initialisers above hold the same values and must change together with these.
// Max3DTextureSize is left out, as it belongs to the rendering context.
void ResetVolumeRenderSettings()
{
  VoxelSampling = StartVoxelSampling;
  RayJitter = true;
  AdaptiveRayStep = true;
  DraftRenderVolume = false;
  RenderSteps = StartRenderSteps;
  MIPDetailBright = 0.0f;
  MIPDepthCue = 400.0f;
  MIPDepthCueOn = false;
  ShowVolumeLabels = true;
  VolumeLabelsOpacity = 0.5f;
  SliceGradientsShow = false;
  IsolinesShow = true;
  AdaptiveThresholdToolActive = false;
}

// An index of 9 is held at 6 and gives 5.0 samples per voxel.
float CurrentRaySamplingFactor()
{
  return RaySamplingFactors[static_cast<size_t>(
      std::clamp(VoxelSampling, 0, int32_t(RaySamplingFactors.size()) - 1))];
}

int32_t CurrentRenderStepBudget()
{
  return RenderStepBudgets[static_cast<size_t>(
      std::clamp(RenderSteps, 0, int32_t(RenderStepBudgets.size()) - 1))];
}

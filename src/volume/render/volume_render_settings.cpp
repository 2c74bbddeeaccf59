#include "volume/render/volume_render_settings.h"

#include <algorithm>

#include "platform/ini_file.h"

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

namespace {

constexpr const char* Section = "3D View";
constexpr int32_t StartVoxelSampling = 2;
constexpr int32_t StartRenderSteps = 0;

int32_t InRangeOr(int32_t v, int32_t lo, int32_t hi, int32_t fallback)
{
  return v >= lo && v <= hi ? v : fallback;
}

}  // namespace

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

void ReadVolumeRenderSettings(const IniFile& ini)
{
  VoxelSampling = InRangeOr(ini.ReadInteger(Section, "Voxel Sampling", VoxelSampling), 0,
                            int32_t(RaySamplingFactors.size()) - 1, StartVoxelSampling);
  RayJitter = ini.ReadBool(Section, "Ray Jitter", RayJitter);
  AdaptiveRayStep = ini.ReadBool(Section, "Adaptive Ray Step", AdaptiveRayStep);
  DraftRenderVolume = ini.ReadBool(Section, "Draft Render Volume", DraftRenderVolume);
  RenderSteps = InRangeOr(ini.ReadInteger(Section, "Render Steps", RenderSteps), 0,
                          int32_t(RenderStepBudgets.size()) - 1, StartRenderSteps);
}

void WriteVolumeRenderSettings(IniFile& ini)
{
  ini.WriteInteger(Section, "Voxel Sampling", VoxelSampling);
  ini.WriteBool(Section, "Ray Jitter", RayJitter);
  ini.WriteBool(Section, "Adaptive Ray Step", AdaptiveRayStep);
  ini.WriteBool(Section, "Draft Render Volume", DraftRenderVolume);
  ini.WriteInteger(Section, "Render Steps", RenderSteps);
}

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

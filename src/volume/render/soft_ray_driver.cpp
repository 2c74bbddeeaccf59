// The progressive stage driver of the software renderer.
#include <chrono>

#include "volume/record/raw_volume.h"
#include "volume/render/soft_ray.h"
#include "volume/render/soft_ray_present.h"
#include "volume/render/volume_render_settings.h"

// Casts the volume picture stage by stage and stops when time is short. RunSoftRayStages prepares
// the buffers when a sequence starts, then calls DrawSoftRayStage, which picks the ray caster for
// renderingMode, until the budget or the stages run out. On return stagesRemaining still counts
// the stage drawn last.
void DrawSoftRayStage(TRawVolume& v, int32_t stage)
{
  switch (v.renderingMode) {
    case vrmIso: v.Draw3DRayCast_Isosurface16(stage, v.isoRender + 1); break;
    case vrmTransfer: v.Draw3DRayCast_TransferFunction16Stencil(stage); break;
    case vrmMIP: v.Draw3DRayCast_MIP16(stage); break;
    case vrmXRay: v.Draw3DRayCast_Average16(stage); break;
  }
}

void RunSoftRayStages(TRawVolume& v, int32_t& stagesRemaining, bool viewMoving)
{
  using Clock = std::chrono::steady_clock;
  if (stagesRemaining < 1 || stagesRemaining > ProgressiveStageCount) return;
  if (stagesRemaining == ProgressiveStageCount) v.InitializeRendering(vreSoftRay);
  const int32_t budget = CurrentRenderStepBudget();
  double total = 0;
  for (;;) {
    const auto start = Clock::now();
    const int32_t saved = VoxelSampling;
    if (DraftRenderVolume && viewMoving) VoxelSampling = 0;
    DrawSoftRayStage(v, ProgressiveStageCount - stagesRemaining + 1);
    VoxelSampling = saved;
    if (stagesRemaining == 1) break;
    const double dt = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    total += dt;
    // The next stage is assumed to take as long as this one: with a budget of 50 and stages of 20
    // ms, a second stage runs but a third does not.
    if (total + dt > budget) break;
    --stagesRemaining;
  }
}

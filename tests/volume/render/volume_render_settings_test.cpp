// The sampling factor and step budget that the rendering settings choose.
#include "volume/render/volume_render_settings.h"

#include <gtest/gtest.h>

TEST(VolumeRenderSettings, FactorAndBudgetFollowTheSettingsHeldInRange)
{
  // The settings are globals, so they are reset before and after to keep the tests independent.
  // Values out of range are held at the nearest end: 99 still gives factor 5, and -1 gives budget
  // 1.
  ResetVolumeRenderSettings();
  EXPECT_FLOAT_EQ(CurrentRaySamplingFactor(), 1.0f);
  EXPECT_EQ(CurrentRenderStepBudget(), 1);
  VoxelSampling = 6;
  RenderSteps = 3;
  EXPECT_FLOAT_EQ(CurrentRaySamplingFactor(), 5.0f);
  EXPECT_EQ(CurrentRenderStepBudget(), 1000000);
  VoxelSampling = 99;
  RenderSteps = -1;
  EXPECT_FLOAT_EQ(CurrentRaySamplingFactor(), 5.0f);
  EXPECT_EQ(CurrentRenderStepBudget(), 1);
  ResetVolumeRenderSettings();
}

// Stored rendering settings: defaults for missing keys, out-of-range numbers refused.
#include "volume/render/volume_render_settings.h"

#include <gtest/gtest.h>

#include "platform/ini_file.h"
#include "support/temp_folder.h"

TEST(VolumeRenderSettings, ReadKeepsDefaultsAndRangeChecks)
{
  TempFolder folder;
  ResetVolumeRenderSettings();
  IniFile empty(folder.File("empty.ini"));
  ReadVolumeRenderSettings(empty);
  EXPECT_EQ(VoxelSampling, 2);
  EXPECT_TRUE(RayJitter);
  EXPECT_TRUE(AdaptiveRayStep);
  EXPECT_FALSE(DraftRenderVolume);
  EXPECT_EQ(RenderSteps, 0);

  IniFile ini(folder.File("s.ini"));
  ini.WriteInteger("3D View", "Voxel Sampling", 6);
  ini.WriteInteger("3D View", "Render Steps", 3);
  ini.WriteBool("3D View", "Ray Jitter", false);
  ReadVolumeRenderSettings(ini);
  EXPECT_EQ(VoxelSampling, 6);
  EXPECT_EQ(RenderSteps, 3);
  EXPECT_FALSE(RayJitter);
  EXPECT_FLOAT_EQ(CurrentRaySamplingFactor(), 5.0f);
  EXPECT_EQ(CurrentRenderStepBudget(), 1000000);

  ini.WriteInteger("3D View", "Voxel Sampling", 7);
  ini.WriteInteger("3D View", "Render Steps", -1);
  ReadVolumeRenderSettings(ini);
  EXPECT_EQ(VoxelSampling, 2) << "out of range: the start value";
  EXPECT_EQ(RenderSteps, 0);

  IniFile out(folder.File("out.ini"));
  VoxelSampling = 4;
  DraftRenderVolume = true;
  WriteVolumeRenderSettings(out);
  ResetVolumeRenderSettings();
  ReadVolumeRenderSettings(out);
  EXPECT_EQ(VoxelSampling, 4);
  EXPECT_TRUE(DraftRenderVolume);
  VoxelSampling = 99;  // set around the reader
  EXPECT_FLOAT_EQ(CurrentRaySamplingFactor(), 5.0f);
  ResetVolumeRenderSettings();
}

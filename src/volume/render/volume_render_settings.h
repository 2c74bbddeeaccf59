#pragma once
// Program-wide settings of volume rendering. The settings file keeps the first five
// (section "3D View") and the options dialog edits them; the others start with their
// start values every run.

#include <array>
#include <cstdint>

// Ray samples per voxel for VoxelSampling 0..6 ("1/4" .. "5").
inline constexpr std::array<float, 7> RaySamplingFactors{0.25f, 0.5f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f};
// Time budget in ms of one progressive scene pass for RenderSteps 0..3.
inline constexpr std::array<int32_t, 4> RenderStepBudgets{1, 200, 500, 1000000};

extern int32_t VoxelSampling;  // 0..6, start 2
extern bool RayJitter;
extern bool AdaptiveRayStep;
extern bool DraftRenderVolume;
extern int32_t RenderSteps;  // 0..3
extern float MIPDetailBright;
extern float MIPDepthCue;
extern bool MIPDepthCueOn;
extern bool ShowVolumeLabels;
extern float VolumeLabelsOpacity;  // 0..1
// Slices in the 3D view: gradient magnitudes in place of the windowed values ("Slice
// Gradients Show"), the threshold isolines ("Isolines Show"; the main window keeps both
// keys), and the adaptive-threshold isolines while that tool is in use.
extern bool SliceGradientsShow;
extern bool IsolinesShow;
extern bool AdaptiveThresholdToolActive;
// The largest side of a 3D texture of the program's rendering context, read when OpenGL
// is set up (0 before); a volume larger along an axis cannot be held in one texture.
extern int32_t Max3DTextureSize;

// Sets every setting to its start value.
void ResetVolumeRenderSettings();
// The sampling factor and step budget with the settings held in range.
float CurrentRaySamplingFactor();
int32_t CurrentRenderStepBudget();

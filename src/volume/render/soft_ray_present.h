#pragma once
// Showing the software renderer's picture and driving its progressive stages.

#include <cstdint>

class TRawVolume;

// Draws the scene read back at the start of the sequence and, blended over it, the
// volume picture (interpolated where not yet cast before the last stage).
void PresentSoftStage(TRawVolume& v, int32_t stage);
// Frees the GL objects of the presentation (with the context current, at shutdown).
void DeleteSoftRayPresenter();

// Renders stages of the volume's mode in one scene pass: starts a sequence when
// stagesRemaining is 16, then renders stage 16 - stagesRemaining + 1 and further ones
// while the time budget of RenderSteps allows, decreasing stagesRemaining for each
// stage after the first. With DraftRenderVolume a moving view renders with the coarsest
// sampling (the setting itself is restored).
void RunSoftRayStages(TRawVolume& v, int32_t& stagesRemaining, bool viewMoving);
// The stage routine of the volume's rendering mode.
void DrawSoftRayStage(TRawVolume& v, int32_t stage);

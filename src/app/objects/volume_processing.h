#pragma once

#include <cstdint>
#include <functional>
#include <string>

class TRawVolume;

// The processing commands of a volume. ask puts a Yes/No question (true for Yes); tell
// shows a message box. Each marks the volume changed when its voxels changed, reports on
// the console and leaves the redraw to the caller.
struct TVolumeQuestions {
  std::function<bool(const std::string& question)> ask;
  std::function<void(const std::string& message)> tell;
};

// The neighbourhood filters: 0 "De-noise", 1 "3D Mean", 2 "3D Median", 3 "3D Sharpen",
// 4 "Edges", over boxes of radius r (1 to 5) voxels, after a confirmation. True when applied.
bool VolumeNeighbourhoodFilter(TRawVolume& aVol, int32_t filter, int32_t r,
                               const TVolumeQuestions& ask);
// "Invert": the values mirrored within the volume's range.
void VolumeInvert(TRawVolume& aVol);
// "Transform Voxel Values to Range" (toEightBits false) and "Convert Voxel Values to 8
// Bits".
void VolumeMapValues(TRawVolume& aVol, bool toEightBits);
// "1/2 Size": halved in each dimension after a confirmation (none without ask.ask); true
// when it was.
bool VolumeDownsample(TRawVolume& aVol, const TVolumeQuestions& ask);
// "Crop": to the clip box after a confirmation; true when cropped.
bool VolumeCrop(TRawVolume& aVol, const TVolumeQuestions& ask);
// The histograms and the transfer lookup computed again after the voxels or the window
// changed; a failure is told on the console.
void RefreshVolumeRendering(TRawVolume& aVol);

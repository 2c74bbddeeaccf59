#pragma once

#include <cstdint>
#include <functional>
#include <string>

class TCommandContext;
class TCommandRegistry;
class TRawVolume;

// The processing commands of a volume. ask puts a Yes/No question (true for Yes); tell
// shows a message box. Each marks the volume changed when its voxels changed, reports on
// the console and leaves the redraw to the caller. The long ones run under the cancel
// window; stopped, they leave the volume as it was and report nothing.
struct TVolumeQuestions {
  // A Yes/No question: its title and a text under it (empty for none).
  std::function<bool(const std::string& question, const std::string& text)> ask;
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
// "NLM De-noise" (edges false) and "Enhance on Edges" (edges true): slice by slice along
// z under the cancel window, which the user may stop (the slices done stay filtered);
// the volume is marked changed, its rendering computed again.
void VolumeSliceFilter(TRawVolume& aVol, bool edges);
// "CLAHE by Z": adaptive levels of each z slice with the tile size and cut-off of the
// settings; a failure is told on the console. The volume is marked changed.
void VolumeClaheByZ(TRawVolume& aVol);
// "1/2 Size": halved in each dimension after a confirmation (none without ask.ask); true
// when it was.
bool VolumeDownsample(TRawVolume& aVol, const TVolumeQuestions& ask);
// "Crop": to the clip box after a confirmation; true when cropped.
bool VolumeCrop(TRawVolume& aVol, const TVolumeQuestions& ask);
// The histograms and the transfer lookup computed again after the voxels or the window
// changed; a failure is told on the console. Without transfer widgets the lookup is
// cleared only with fillEmptyLUT.
void RefreshVolumeRendering(TRawVolume& aVol, bool fillEmptyLUT = false);

// The volume filters, "Invert", the value mappings, "CLAHE by Z", "1/2 Size" and "Crop" of
// the selected volume with the Volume page's filter menu and buttons, its label commands
// and "Colourize..." of its colour table (the slices, MIP and X-ray rendering). The slice-wise filters run where the user can stop them.
void RegisterVolumeProcessingCommands(TCommandRegistry& commands, TCommandContext& window);

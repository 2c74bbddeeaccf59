#pragma once

#include <string>

class TCommandContext;
class TCommandRegistry;
class TFileQuestions;
class TRawVolume;

// Segmentation labels of a volume read from and written to files of their own, one byte a
// voxel: NIfTI-1 (".nii", ".nii.gz") or an Analyze 7.5 pair (".hdr" with ".img").
extern const char* const SegmentationFileFilter;

// "Load Segmentation Data": the labels of the file the user chooses; a file that cannot be
// used is told with its reason and leaves the labels as they were. True when loaded.
bool LoadVolumeSegmentation(TRawVolume& aVol, TFileQuestions& ask);

// The name proposed for saving the labels of a volume read from volumeFile: its folder and
// base name (a ".nii.gz" loses both extensions) followed by "_seg".
std::string ProposedSegmentationName(const std::string& volumeFile);

// "Save Segmentation Data": the labels under the name the user chooses (".nii" when it has
// no extension; an ".hdr" or ".img" name writes the pair under the ".hdr" name), after
// asking before files are replaced. A failed write is told. True when written.
bool SaveVolumeSegmentation(TRawVolume& aVol, TFileQuestions& ask);

// "Load Segmentation Data", "Save Segmentation Data" and "Undo" of the selected volume's
// labels.
void RegisterVolumeSegmentationCommands(TCommandRegistry& commands, TCommandContext& window);

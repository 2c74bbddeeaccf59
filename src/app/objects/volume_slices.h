#pragma once

#include <string>

#include "framework/return_struct.h"

class TRawVolume;

// Volumes assembled in the volume-open window (ui/volume_open): from one file of a slice
// series, a single image or a DICOMDIR, or from the DICOM files of a folder.

// Files read whole by the volume itself: ".hdr", ".img", ".dat", ".raw", ".gipl", ".nrrd",
// ".vol", ".nii" and ".gz" (case ignored). Any other file goes through the window.
bool IsWholeVolumeFile(const std::string& fileName);

// Runs the window on the file (userMode: the user works it; otherwise it builds the first
// series as a command) and places the built volume about its centre, scaled by the
// slices' voxel sizes. EC_UserCancelled when the window closed without a volume, which is
// then as it was.
TErrorCode LoadFromSlices(TRawVolume& volume, const std::string& aFileName, bool userMode);
// The same over the DICOM files of a folder, worked by the user.
TErrorCode LoadFromDICOMFolder(TRawVolume& volume, const std::string& aFolderName);

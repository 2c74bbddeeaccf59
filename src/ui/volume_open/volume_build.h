#pragma once
// Building a volume from the slices of a series: each slice file is read, cropped and
// written into the volume along the axes its edges face; the volume is replaced only
// when every slice was read.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/return_struct.h"

class TRawVolume;

struct TSliceSource {
  std::string fileName;
  int32_t frame = 0;  // of a multi-frame file
};

// The grey samples of one slice (1 or 2 bytes each, little-endian, row after row), with
// the grey levels its file allows (2 to the power bitsPerSample) and the window the file
// gives for it (its whole range when the file gives none). A sample stands for the value
// sample + valueOffset (signed DICOM samples come shifted up, and a DICOM rescale
// intercept adds to that). A volume takes its first slice's offset.
struct TSliceImage {
  int32_t width = 0, height = 0;
  int32_t bytesPerSample = 1;
  int32_t bitsPerSample = 8;
  int32_t winMin = 0, winMax = 255;
  std::string samples;
  int32_t valueOffset = 0;
  // The file gives a slice thickness (DICOM, TIFF, VIFF, BMP, JPEG); a DICOM file names
  // the directions of both the top and the right edge.
  bool thicknessKnown = false;
  bool orientationKnown = false;

  // The largest sample value of the file's depth: the grey levels less one.
  int32_t MaxValue() const { return int32_t((int64_t(1) << std::min(bitsPerSample, 16)) - 1); }
};

// Reads one slice: TIFF, VIFF, PGM, PNG, BMP and JPEG files by their extension, any
// other as DICOM, or as NNT when it is no DICOM image. Colour pixels give their green
// sample. DICOM samples have the bits stored rounded up to whole bytes, and the file's
// window centre and width give the window. False with the reason when no reader takes
// the file or its pixels are neither grey nor colour of 8 to 16 bits; an error raised
// while reading (the file cannot be opened, say) is also posted to the console.
// The file is read whole into memory unless slowStreaming is set; when that read fails,
// slowStreaming is set (with a warning on the console) and the file is read from its
// own pages instead, as every later slice of a build then is.
bool ReadSliceImage(const TSliceSource& source, TSliceImage& image, std::string& reason,
                    bool& slowStreaming);

struct TSliceBuild {
  std::vector<TSliceSource> slices;  // in slice order, range and step applied
  // Inclusive crop of every slice: top row, right column, bottom row, left column.
  int32_t cropTop = 0, cropRight = 0, cropBottom = 0, cropLeft = 0;
  int32_t orientTop = 1, orientRight = 3;  // the directions the top and right edges face
  bool reversed = false;  // the last slice first
  double pixelSizeX = 1, pixelSizeY = 1, spacing = 1;  // millimetres
};

// Fills volume with the slices, its voxel sizes from the build and its window from the
// windows of the slices read (from the lowest to the highest, within the voxels' range).
// progress receives the number of slices read and the last one, and returns false to
// cancel;
// keepPartial, asked then, may keep the slices read so far (the rest zero). On any
// failure (a slice that cannot be read or has other sizes, named in message; unusable
// orientation; a cancel not kept; memory) the volume is left as it was.
TErrorCode BuildVolumeFromSlices(TRawVolume& volume, const TSliceBuild& build,
                                 const std::function<bool(int32_t, const TSliceImage&)>& progress,
                                 std::string& message,
                                 const std::function<bool()>& keepPartial = nullptr);

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/return_struct.h"
#include "framework/vector_types.h"

enum TAnalType { aftAnalyze, aftNifti1 };

// Analyze 7.5 pairs (".hdr" beside ".img") and single-file NIfTI-1 volumes (".nii", or
// gzip-compressed ".nii.gz"), read and written. One object serves one load or one save.
// After a load theStream holds bytesPerSample (1 or 2) bytes per voxel, x fastest,
// little-endian; theMatrix maps voxel indices (row vector on the left) to tenths of a
// millimetre.
class TAnalyze {
public:
  TAnalType fileType = aftNifti1;
  int16_t xnum = 0, ynum = 0, znum = 0;
  float xsize = 0, ysize = 0, zsize = 0;
  uint16_t dataType = 0;
  std::string theStream;
  uint8_t bytesPerSample = 0;
  bool byteOrder = true;  // true when the file read was little-endian
  TMatrix4d theMatrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  // An Analyze pair named by either of its files or, by the extension ".nii" or ".gz", a
  // NIfTI file. A blank name loads nothing and returns EC_NoError.
  TErrorCode LoadFromFile(const std::string& aFileName);
  TErrorCode LoadFromFileNii(const std::string& aFileName);
  // The NIfTI header at the front of file (at least its first 352 bytes): sizes, voxel
  // sizes, orientation, sample type, byte order and scaling; dataOffset receives where
  // the samples begin.
  TErrorCode ParseNiftiHeader(std::string_view file, size_t& dataOffset);
  // count samples of the header's type, in place, to the volume's unsigned little-endian
  // ones: byte order, signed values and scaling (values below 0 become 0). Not for RGB.
  void ConvertSamples(uint8_t* samples, size_t count) const;
  bool IsRGB() const { return dataType == 128; }
  // The header's scaling; 1 and 0 when absent.
  double slope = 1, intercept = 0;
  // Writes the voxels (theVoxels16 through AddrLUT, or theStream when theVoxels16 is
  // empty) with the sizes, voxel sizes and, for NIfTI, theMatrix as the affine. 0 on
  // success, -1 when writing failed, -2 for a blank name or an extension other than
  // ".nii", ".gz", ".hdr" and ".img". Each file is written whole or not at all.
  int32_t SaveToFileVoxels(const T3D16bitArray& theVoxels16, const TAddrLUT& AddrLUT,
                           const std::string& aFileName);
};

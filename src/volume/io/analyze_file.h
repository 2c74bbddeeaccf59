#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/return_struct.h"
#include "framework/status.h"
#include "framework/vector_types.h"

enum TAnalType { aftAnalyze, aftNifti1 };

// How 16-bit stored values with a value offset go into a file: as they are (no offset),
// as signed 16-bit real values (when every one fits), or as they are with the offset as
// the NIfTI intercept.
enum class TSampleCoding { asStored, signedReal, storedWithIntercept };
TSampleCoding CodingFor(uint16_t lowest, uint16_t highest, int32_t valueOffset);
// Turns the stored little-endian words of samples into the signed 16-bit little-endian
// real values (word + valueOffset); every one must fit.
void StoredToSignedReal(std::string& samples, int32_t valueOffset);

// Analyze 7.5 pairs (".hdr" beside ".img") and single-file NIfTI-1 volumes (".nii", or
// gzip-compressed ".nii.gz"), read and written. One object serves one load or one save.
// After a load theStream holds bytesPerSample (1 or 2) bytes per voxel, x fastest,
// little-endian, and valueOffset says what they stand for; theMatrix maps voxel indices
// (row vector on the left) to tenths of a millimetre.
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
  // sizes, orientation, sample type, byte order, scaling and the value offset; dataOffset
  // receives where the samples begin.
  TErrorCode ParseNiftiHeader(std::string_view file, size_t& dataOffset);
  // count samples of the header's type (fileSampleBytes each) at in to the volume's
  // unsigned little-endian ones (bytesPerSample each) at out, which may be in when the
  // two widths agree: byte order, scaling, and the real value less valueOffset, held in
  // 0..255 or 0..65535. Not for RGB.
  void ConvertSamples(const uint8_t* in, uint8_t* out, size_t count) const;
  // Bytes of a sample in a NIfTI file (3 for RGB); bytesPerSample is 2 for bytes scaled
  // beyond 0..255.
  uint8_t fileSampleBytes = 1;
  bool IsRGB() const { return dataType == 128; }
  // The header's scaling; 1 and 0 when absent.
  double slope = 1, intercept = 0;
  // A stored sample stands for the real value sample + valueOffset. A load sets it: 0
  // where no real value of the sample type lies below 0; for signed types and scalings
  // that reach below 0, the lowest real value of the type when its whole range fits, else
  // the offset that keeps the real values around the raw sample 0 (the far ends are
  // held). Signed 16-bit samples thus get -32768, as DICOM and VOL volumes do.
  int32_t valueOffset = 0;
  // Writes the voxels (theVoxels16 through AddrLUT, or theStream when theVoxels16 is
  // empty) with the sizes, voxel sizes and, for NIfTI, theMatrix as the affine. With a
  // valueOffset, 16-bit samples go out as signed 16-bit real values, or (NIfTI, when they
  // do not fit) as stored with the offset as intercept; an Analyze pair cannot hold them
  // then, and 8-bit samples never. 0 on success, -1 when writing failed or cannot keep
  // the values, -2 for a blank name or an extension other than ".nii", ".gz", ".hdr" and
  // ".img". Each file is written whole or not at all.
  int32_t SaveToFileVoxels(const T3D16bitArray& theVoxels16, const TAddrLUT& AddrLUT,
                           const std::string& aFileName);
  // How the last of these writes ended: what the volume could not hold, or the system's cause.
  TStatus lastWriteStatus;

private:
  TStatus WriteVoxels(const T3D16bitArray& theVoxels16, const TAddrLUT& AddrLUT,
                      const std::string& aFileName) const;
};

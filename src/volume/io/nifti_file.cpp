/*
 * Builds a complete NIfTI-1 file in memory, header first and samples after it, then compresses it
 * if the name asks for that and writes it in one go. Header fields are put at fixed byte offsets
 * into a zero-filled string, so fields not set stay zero.
 */
#include "volume/io/nifti_file.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "framework/files/file_io.h"
#include "framework/return_struct.h"
#include "volume/io/gzip_stream.h"
#include "volume/io/voxel_file.h"

namespace {

constexpr int32_t kNiftiHeaderSize = 348;
constexpr int32_t DataOffset = 352;  // the header and an empty extension block
constexpr int16_t NIFTI_DT_UINT8 = 2, NIFTI_DT_INT16 = 4, NIFTI_DT_UINT16 = 512;

// Copies the value in the host's byte order, at any alignment; at + sizeof value must stay within
// h.
template <class T>
void Put(std::string& h, size_t at, T value)
{
  std::memcpy(h.data() + at, &value, sizeof value);
}

}  // namespace

bool IsGzipNiftiName(const std::string& fileName)
{
  return fileName.size() >= 7 && AsciiLower(fileName.substr(fileName.size() - 7)) == ".nii.gz";
}

int32_t WriteNiftiFile(const std::string& fileName, const TNiftiVolume& volume, TStatus* why)
{
  std::string h(DataOffset, '\0');
  Put<int32_t>(h, 0, kNiftiHeaderSize);
  // The header stores sizes as int16_t, so each must be at most 32767.
  const int16_t dim[8] = {
      3, int16_t(volume.sizes[0]), int16_t(volume.sizes[1]), int16_t(volume.sizes[2]), 1, 1, 1, 1};
  for (int i = 0; i < 8; ++i) Put<int16_t>(h, 40 + 2 * i, dim[i]);
  // signedSamples counts only for 16-bit samples; one-byte samples are written as unsigned.
  Put<int16_t>(h, 70, volume.bytesPerSample == 1 ? NIFTI_DT_UINT8 : volume.signedSamples ? NIFTI_DT_INT16 : NIFTI_DT_UINT16);
  Put<int16_t>(h, 72, int16_t(8 * volume.bytesPerSample));
  const float pixdim[8] = {
      1, volume.voxelSizes[0], volume.voxelSizes[1], volume.voxelSizes[2], 0, 0, 0, 0};
  for (int i = 0; i < 8; ++i) Put<float>(h, 76 + 4 * i, pixdim[i]);
  Put<float>(h, 108, float(DataOffset));
  Put<float>(h, 112, 1.0f);  // scl_slope: samples are the values, less the intercept
  Put<float>(h, 116, volume.intercept);
  h[123] = 2;  // xyzt_units: millimetres
  Put<int16_t>(h, 254, 2);  // sform_code: aligned to an anatomical space
  // Each row takes four floats, 16 bytes: row 2, column 3 lands at 280 + 32 + 12 = 324.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) Put<float>(h, 280 + 16 * r + 4 * c, volume.srow[r][c]);
  std::memcpy(h.data() + 344, "n+1\0", 4);
  // Samples are copied as they are, so the caller supplies them little-endian; samplesOffset must
  // not exceed their length.
  std::string file = h + volume.samples.substr(volume.samplesOffset);
  if (IsGzipNiftiName(fileName)) {
    std::string packed;
    if (!GzipBytes(file, packed, Z_DEFAULT_COMPRESSION)) {
      if (why) *why = TStatus::Failure("The volume could not be compressed.");
      return EC_ObjectSaveError;
    }
    file.swap(packed);
  }
  try {
    WriteFileAtomically(fileName, file);
  } catch (const std::exception& e) {
    if (why) *why = TStatus::FromException(e);
    return EC_ObjectSaveError;
  }
  if (why) *why = {};
  return 0;
}

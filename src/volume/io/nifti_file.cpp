#include "volume/io/nifti_file.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "framework/files/file_io.h"
#include "framework/return_struct.h"
#include "volume/io/gzip_stream.h"
#include "volume/io/voxel_file.h"

namespace {

constexpr int32_t HeaderSize = 348;
constexpr int32_t DataOffset = 352;  // the header and an empty extension block
constexpr int16_t DT_UINT8 = 2, DT_INT16 = 4, DT_UINT16 = 512;

template <class T>
void Put(std::string& h, size_t at, T value)
{
  std::memcpy(h.data() + at, &value, sizeof value);
}

template <class T>
T Get(const std::string& h, size_t at)
{
  T value;
  std::memcpy(&value, h.data() + at, sizeof value);
  return value;
}

}  // namespace

bool IsGzipNiftiName(const std::string& fileName)
{
  return fileName.size() >= 7 && AsciiLower(fileName.substr(fileName.size() - 7)) == ".nii.gz";
}

int32_t WriteNiftiFile(const std::string& fileName, const TNiftiVolume& volume)
{
  std::string h(DataOffset, '\0');
  Put<int32_t>(h, 0, HeaderSize);
  const int16_t dim[8] = {
      3, int16_t(volume.sizes[0]), int16_t(volume.sizes[1]), int16_t(volume.sizes[2]), 1, 1, 1, 1};
  for (int i = 0; i < 8; ++i) Put<int16_t>(h, 40 + 2 * i, dim[i]);
  Put<int16_t>(h, 70, volume.bytesPerSample == 1 ? DT_UINT8 : volume.signedSamples ? DT_INT16 : DT_UINT16);
  Put<int16_t>(h, 72, int16_t(8 * volume.bytesPerSample));
  const float pixdim[8] = {
      1, volume.voxelSizes[0], volume.voxelSizes[1], volume.voxelSizes[2], 0, 0, 0, 0};
  for (int i = 0; i < 8; ++i) Put<float>(h, 76 + 4 * i, pixdim[i]);
  Put<float>(h, 108, float(DataOffset));
  Put<float>(h, 112, 1.0f);  // scl_slope: samples are the values, less the intercept
  Put<float>(h, 116, volume.intercept);
  h[123] = 2;  // xyzt_units: millimetres
  Put<int16_t>(h, 254, 2);  // sform_code: aligned to an anatomical space
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) Put<float>(h, 280 + 16 * r + 4 * c, volume.srow[r][c]);
  std::memcpy(h.data() + 344, "n+1\0", 4);
  std::string file = h + volume.samples.substr(volume.samplesOffset);
  if (IsGzipNiftiName(fileName)) {
    std::string packed;
    if (!GzipBytes(file, packed, Z_DEFAULT_COMPRESSION)) return EC_ObjectSaveError;
    file.swap(packed);
  }
  try {
    WriteFileAtomically(fileName, file);
  } catch (const std::exception&) {
    return EC_ObjectSaveError;
  }
  return 0;
}

namespace {

bool IsGzip(std::string_view data)
{
  return data.size() >= 2 && uint8_t(data[0]) == 0x1F && uint8_t(data[1]) == 0x8B;
}

// Checks the header at the front of head and fills volume's description (no samples);
// start receives where the samples begin. available: the bytes the file holds, when known.
bool ParseHeader(std::string_view head, uint64_t available, TNiftiVolume& volume, size_t& start,
                 std::string& reason)
{
  const std::string h(head.substr(0, DataOffset));
  if (h.size() < DataOffset || Get<int32_t>(h, 0) != HeaderSize ||
      std::memcmp(h.data() + 344, "n+1", 4) != 0) {
    reason = "not a little-endian single-file NIfTI-1 volume";
    return false;
  }
  const int16_t type = Get<int16_t>(h, 70);
  if (Get<int16_t>(h, 40) != 3 || (type != DT_UINT8 && type != DT_UINT16 && type != DT_INT16)) {
    reason = "not a 3D volume of 8-bit unsigned or 16-bit samples";
    return false;
  }
  const float slope = Get<float>(h, 112);
  if (slope != 0 && slope != 1) {
    reason = "scaled samples";
    return false;
  }
  TNiftiVolume v;
  for (int a = 0; a < 3; ++a) {
    v.sizes[a] = Get<int16_t>(h, 42 + 2 * a);
    v.voxelSizes[a] = Get<float>(h, 80 + 4 * a);
  }
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) v.srow[r][c] = Get<float>(h, 280 + 16 * r + 4 * c);
  v.bytesPerSample = type == DT_UINT8 ? 1 : 2;
  v.signedSamples = type == DT_INT16;
  v.intercept = Get<float>(h, 116);
  const float offset = Get<float>(h, 108);
  if (!ValidVolumeSizes(v.sizes) || !(offset >= HeaderSize) || offset > float(available)) {
    reason = "bad sizes or data offset";
    return false;
  }
  start = static_cast<size_t>(offset);
  volume = std::move(v);
  return true;
}

uint64_t SampleBytes(const TNiftiVolume& v)
{
  return VoxelCount(v.sizes) * v.bytesPerSample;
}

constexpr char kShort[] = "data shorter than its sizes";

}  // namespace

bool ReadNiftiFile(const std::string& fileName, TNiftiVolume& volume, std::string& reason)
{
  std::string file;
  try {
    file = ReadWholeFile(fileName);
  } catch (const std::exception&) {
    reason = "cannot be read";
    return false;
  }
  if (IsGzip(file)) {
    std::string inflated;
    if (!GunzipBytes(file, inflated)) {
      reason = "damaged gzip data";
      return false;
    }
    file.swap(inflated);
  }
  TNiftiVolume v;
  size_t start = 0;
  if (!ParseHeader(file, file.size(), v, start, reason)) return false;
  if (file.size() - start < SampleBytes(v)) {
    reason = kShort;
    return false;
  }
  v.samples = std::move(file);
  v.samplesOffset = start;
  volume = std::move(v);
  return true;
}

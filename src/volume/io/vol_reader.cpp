// VOL volumes: three skipped length-prefixed blocks, six inclusive bounds (z, y, x) and
// signed 16-bit little-endian voxels, shifted by 32768 into the unsigned range (the
// volume's value offset says so).
#include <filesystem>

#include "framework/files/file_io.h"
#include "math/text/text_helpers.h"
#include "volume/io/voxel_file.h"
#include "volume/record/raw_volume.h"

namespace {

// Reads a signed 32-bit little-endian integer at pos; false past the end.
bool ReadInt32(const std::string& file, uint64_t& pos, int32_t& value)
{
  if (pos > file.size() || file.size() - pos < 4) return false;
  uint32_t u = 0;
  for (int i = 3; i >= 0; --i) u = (u << 8) | static_cast<uint8_t>(file[pos + i]);
  value = static_cast<int32_t>(u);
  pos += 4;
  return true;
}

}  // namespace

TErrorCode TRawVolume::LoadVolFile(const std::string& aFileName, TProgressGauge* aGauge)
{
  if (Trim(aFileName).empty()) return EC_NoError;
  if (!std::filesystem::is_regular_file(aFileName)) return EC_FileNotFound;
  try {
    const std::string file = ReadWholeFile(aFileName);
    uint64_t pos = 0;
    for (int block = 0; block < 3; ++block) {
      int32_t length;
      if (!ReadInt32(file, pos, length) || length < 0) return EC_Unknown;
      pos += static_cast<uint32_t>(length);
    }
    int32_t bounds[6];
    for (int32_t& b : bounds)
      if (!ReadInt32(file, pos, b)) return EC_Unknown;
    TVoxelFileData data;
    for (int a = 0; a < 3; ++a) {
      const int64_t n = int64_t{bounds[5 - 2 * a]} - bounds[4 - 2 * a] + 1;
      data.sizes[a] = n < 1 || n > 65535 ? 0 : static_cast<int32_t>(n);
    }
    if (!ValidVolumeSizes(data.sizes)) return EC_Unknown;
    const uint64_t needed = VoxelCount(data.sizes) * 2;
    if (file.size() - pos < needed) return EC_Unknown;
    data.bytesPerVoxel = 2;
    data.valueOffset = -32768;
    data.voxels = file.substr(pos, needed);
    // Flipping the sign bit of each little-endian value adds 32768.
    for (size_t i = 1; i < data.voxels.size(); i += 2) data.voxels[i] ^= static_cast<char>(0x80);
    return TakeVoxelFile(*this, data, false, aGauge);
  } catch (const std::exception&) {
    return EC_Unknown;
  }
}

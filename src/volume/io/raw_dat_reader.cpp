// RAW volumes described by a DAT text file of the same name: "Resolution" gives the
// sizes, "SliceThickness" the voxel sizes; the RAW file holds only the voxels.
#include <charconv>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "framework/files/file_io.h"
#include "math/geometry/matrix_ops.h"
#include "math/text/text_helpers.h"
#include "volume/io/voxel_file.h"
#include "volume/record/raw_volume.h"

namespace {

bool ParseNumber(const std::string& item, double& value)
{
  const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), value);
  return ec == std::errc() && end == item.data() + item.size() && std::isfinite(value);
}

// The three numbers after the key of the first line starting with key (case ignored).
bool KeyNumbers(const std::string& text, const std::string& key, double values[3])
{
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (AsciiLower(line.substr(0, key.size())) != AsciiLower(key)) continue;
    const std::vector<std::string> items = SplitQuoted(Trim(line), ' ');
    if (items.size() < 4) return false;
    for (int i = 0; i < 3; ++i)
      if (!ParseNumber(Trim(items[i + 1]), values[i])) return false;
    return true;
  }
  return false;
}

// The file beside `given` with the same stem and the extension ext, whatever the case of
// the extension on disk (".raw", ".RAW"); ext as written when none is there.
std::string Partner(const std::filesystem::path& given, const std::string& ext)
{
  std::filesystem::path wanted = given;
  wanted.replace_extension(ext);
  std::error_code ec;
  const std::filesystem::path folder = given.has_parent_path() ? given.parent_path() : ".";
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::filesystem::path& p = entry.path();
    if (p.stem() == given.stem() && AsciiLower(p.extension().string()) == AsciiLower(ext))
      return (given.parent_path() / p.filename()).string();
  }
  return wanted.string();
}

}  // namespace

TErrorCode TRawVolume::LoadRawDat(const std::string& aFileName)
{
  if (Trim(aFileName).empty()) return EC_NoError;
  const std::filesystem::path given(aFileName);
  const bool rawGiven = AsciiLower(given.extension().string()) == ".raw";
  const std::string rawName = rawGiven ? aFileName : Partner(given, ".RAW");
  const std::string datName = rawGiven ? Partner(given, ".DAT") : aFileName;
  if (!std::filesystem::is_regular_file(rawName) || !std::filesystem::is_regular_file(datName))
    return EC_FileNotFound;
  try {
    const std::string description = ReadWholeFile(datName);
    double sizes[3], thickness[3];
    if (!KeyNumbers(description, "Resolution", sizes) ||
        !KeyNumbers(description, "SliceThickness", thickness))
      return EC_UnrecognizedFormat;
    TVoxelFileData data;
    for (int a = 0; a < 3; ++a) {
      if (sizes[a] != std::floor(sizes[a]) || sizes[a] < 0 || sizes[a] > 32767 || thickness[a] < 0)
        return EC_UnrecognizedFormat;
      data.sizes[a] = static_cast<int32_t>(sizes[a]);
      data.voxelSizes[a] = thickness[a];
    }
    if (!ValidVolumeSizes(data.sizes)) return EC_Unknown;
    const uint64_t count = VoxelCount(data.sizes);
    const auto fileSize = static_cast<uint64_t>(std::filesystem::file_size(rawName));
    if (fileSize % count != 0 || fileSize / count < 1 || fileSize / count > 2) return EC_Unknown;
    data.bytesPerVoxel = static_cast<uint8_t>(fileSize / count);
    data.voxels = ReadWholeFile(rawName);
    if (data.voxels.size() != fileSize) return EC_Unknown;

    const TMatrix4d oldMatrix = theMatrix;
    theMatrix = MatrixIdentity4x4D();
    theMatrix[12] = -data.sizes[0] / 2.0;
    theMatrix[13] = -data.sizes[1] / 2.0;
    theMatrix[14] = -data.sizes[2] / 2.0;
    const TErrorCode result = TakeVoxelFile(*this, data, true, nullptr);
    if (result != EC_NoError) theMatrix = oldMatrix;
    return result;
  } catch (const std::exception&) {
    return EC_Unknown;
  }
}

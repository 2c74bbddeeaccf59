// Volumes from Analyze, NIfTI and GIPL files.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>

#include "math/geometry/matrix_ops.h"
#include "volume/io/analyze_file.h"
#include "volume/io/gipl_file.h"
#include "volume/io/gzip_stream.h"
#include "volume/io/voxel_file.h"
#include "volume/record/raw_volume.h"

namespace {

// The most deflate can expand its input.
constexpr uint64_t MaxDeflateRatio = 1032;

template <class TReader>
TVoxelFileData VoxelData(TReader& reader)
{
  TVoxelFileData data;
  data.sizes[0] = reader.xnum;
  data.sizes[1] = reader.ynum;
  data.sizes[2] = reader.znum;
  data.voxelSizes[0] = reader.xsize;
  data.voxelSizes[1] = reader.ysize;
  data.voxelSizes[2] = reader.zsize;
  data.bytesPerVoxel = reader.bytesPerSample;
  data.valueOffset = reader.valueOffset;
  data.voxels.swap(reader.theStream);
  return data;
}

// Whether a file of fileBytes bytes can hold `needed` bytes of header and samples: a
// plain file by its length, a compressed one by the most deflate expands its length.
bool CanHold(uint64_t fileBytes, bool zipped, uint64_t needed)
{
  return needed <= (zipped ? fileBytes * MaxDeflateRatio : fileBytes);
}

// A NIfTI file (plain or gzip) read a megabyte at a time: rows are converted and handed
// to the bricks while they are still in the cache, so the file is never held whole, and
// the bricks take memory only as rows arrive. A compressed file is read to the end of
// its stream, so that a damaged one (its CRC-32 or length not matching) is refused even
// when it holds more than the samples. Nothing for RGB files, which go through the
// whole-file reader.
std::optional<TErrorCode> StreamNiftiVolume(TRawVolume& volume, const std::string& aFileName, TProgressGauge* aGauge)
{
  std::error_code error;
  const uint64_t fileBytes = std::filesystem::file_size(aFileName, error);
  TFileByteStream source;
  if (error || !source.Open(aFileName)) return EC_FileOpenReadError;
  std::string buffer(size_t{1} << 20, '\0');
  size_t have = 0;
  auto fill = [&] {
    size_t got = 0;
    if (!source.Read(buffer.data() + have, buffer.size() - have, got)) return false;
    have += got;
    return true;
  };
  if (!fill()) return EC_Unknown;
  TAnalyze header;
  size_t start = 0;
  const TErrorCode parsed = header.ParseNiftiHeader(std::string_view(buffer.data(), have), start);
  if (parsed != EC_NoError) return parsed;
  if (header.IsRGB()) return std::nullopt;
  const int32_t sizes[3] = {header.xnum, header.ynum, header.znum};
  if (!CanHold(fileBytes, source.Zipped(), start + VoxelCount(sizes) * header.fileSampleBytes))
    return EC_Unknown;
  TVoxelBricksBuilder builder;
  if (!builder.Start(uint16_t(header.xnum), uint16_t(header.ynum), uint16_t(header.znum), header.bytesPerSample,
                     aGauge))
    return EC_Unknown;
  // Rows as the file holds them; converted in place unless bytes widen to 16 bits.
  const size_t rowBytes = size_t(header.xnum) * header.fileSampleBytes;
  const bool widened = header.bytesPerSample != header.fileSampleBytes;
  std::string wide;
  uint64_t rowsLeft = uint64_t(header.ynum) * uint64_t(header.znum);
  buffer.resize(std::max(buffer.size(), 2 * rowBytes));
  if (widened) wide.resize(buffer.size() / header.fileSampleBytes * header.bytesPerSample);
  // Past the header and any extensions.
  while (start > 0) {
    const size_t skip = std::min(start, have);
    std::memmove(buffer.data(), buffer.data() + skip, have - skip);
    have -= skip;
    start -= skip;
    if (start > 0 && (!fill() || have == 0)) return EC_Unknown;
  }
  while (rowsLeft > 0) {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(have / rowBytes, rowsLeft));
    auto* rows = reinterpret_cast<uint8_t*>(buffer.data());
    auto* converted = widened ? reinterpret_cast<uint8_t*>(wide.data()) : rows;
    header.ConvertSamples(rows, converted, n * size_t(header.xnum));
    if (n > 0) builder.AddRows(converted, n);
    rowsLeft -= n;
    std::memmove(buffer.data(), buffer.data() + n * rowBytes, have - n * rowBytes);
    have -= n * rowBytes;
    if (rowsLeft == 0) break;
    const size_t before = have;
    if (!fill() || have == before) return EC_Unknown;  // damaged, or shorter than its sizes
  }
  if (!source.ReadToEnd()) return EC_Unknown;
  const double voxelSizes[3] = {header.xsize, header.ysize, header.zsize};
  const TMatrix4d oldMatrix = volume.theMatrix;
  if (volume.theMatrix == MatrixIdentity4x4D()) volume.theMatrix = header.theMatrix;
  const TErrorCode result = TakeVoxelBricks(volume, builder, voxelSizes, false, header.valueOffset);
  if (result != EC_NoError) volume.theMatrix = oldMatrix;
  return result;
}

}  // namespace

TErrorCode LoadAnalyzeVolume(TRawVolume& volume, const std::string& aFileName,
                             TProgressGauge* aGauge)
{
  if (!std::filesystem::is_regular_file(aFileName)) return EC_FileNotFound;
  const std::string ext = AsciiLower(std::filesystem::path(aFileName).extension().string());
  if (ext == ".nii" || ext == ".gz") {
    if (const auto streamed = StreamNiftiVolume(volume, aFileName, aGauge)) return *streamed;
  }
  TAnalyze file;
  const TErrorCode read = file.LoadFromFile(aFileName);
  if (read != EC_NoError) return read;
  const TVoxelFileData data = VoxelData(file);
  const TMatrix4d oldMatrix = volume.theMatrix;
  if (volume.theMatrix == MatrixIdentity4x4D()) volume.theMatrix = file.theMatrix;
  const TErrorCode result = TakeVoxelFile(volume, data, false, aGauge);
  if (result != EC_NoError) volume.theMatrix = oldMatrix;
  return result;
}

TErrorCode LoadGiplVolume(TRawVolume& volume, const std::string& aFileName,
                          TProgressGauge* aGauge)
{
  TGiplImageFile file;
  const TErrorCode read = file.LoadFromFile(aFileName);
  if (read != EC_NoError) return read;
  const TVoxelFileData data = VoxelData(file);
  const TMatrix4d oldMatrix = volume.theMatrix;
  if (volume.theMatrix == MatrixIdentity4x4D()) {
    // Voxel sizes in tenths of a millimetre, the grid's centre on the origin.
    for (int a = 0; a < 3; ++a) {
      const double size = data.voxelSizes[a] * VolumeUnitsPerMM;
      volume.theMatrix[size_t(5 * a)] = size;
      volume.theMatrix[size_t(12 + a)] = -data.sizes[a] / 2.0 * size;
    }
  }
  const TErrorCode result = TakeVoxelFile(volume, data, false, aGauge);
  if (result != EC_NoError) volume.theMatrix = oldMatrix;
  return result;
}
